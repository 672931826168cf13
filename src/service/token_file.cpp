/*
 * Reads a bearer token from a file and returns either its first line with surrounding blanks
 * trimmed, or no token and a message naming the file and the reason it was refused.
 */
#include "service/token_file.h"

#include <sys/stat.h>

#include <fstream>

namespace quenda {

TokenFileResult readTokenFile(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {std::nullopt, "cannot read the token file " + path};
    // 0077 covers every group and other permission bit, so modes 0600 and 0400 pass while 0640 or
    // 0604 are refused before the file is opened.
    if ((status.st_mode & 0077) != 0)
        return {std::nullopt, "the token file " + path + " must be readable by its owner only (mode 0600)"};
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line))
        return {std::nullopt, "cannot read the token file " + path};
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    if (first == std::string::npos)
        return {std::nullopt, "the token file " + path + " is empty"};
    return {line.substr(first, last - first + 1), {}};
}

}  // namespace quenda
