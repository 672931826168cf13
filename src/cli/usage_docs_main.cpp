// Writes the bash completion script and the manual page of `quenda` at build time.
#include <fstream>
#include <iostream>

#include "cli/cli_command.h"
#include "cli/usage_docs.h"

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::cerr << "usage: quenda-usage-docs COMPLETION_FILE MAN_PAGE VERSION\n";
        return 2;
    }
    std::ofstream completion(argv[1], std::ios::binary | std::ios::trunc);
    completion << quenda::bashCompletionScript(quenda::cliCommands());
    std::ofstream man(argv[2], std::ios::binary | std::ios::trunc);
    man << quenda::manPage(quenda::cliCommands(), argv[3]);
    return completion && man ? 0 : 1;
}
