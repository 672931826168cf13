/*
 * Builds definition-file text for tests. definitionEntry writes one parameter entry, plainEntries
 * repeats it for numbered char items, and definitionText wraps a block of entries in the version
 * header, ten class lines, the parameters marker and the end marker. Callers concatenate entries
 * and pass the result to definitionText.
 */
#include "definition_text.h"

namespace quenda::test {

std::string definitionEntry(const std::string& identifier, const std::string& type, const std::string& classPath,
                            const std::string& label, const std::string& access, int size, const std::string& unit,
                            const Names& defined, const Names& enumeration)
{
    // The first line holds seven tab-separated tokens and then the count of defined values, so an
    // entry with two defined values ends its first line with "2\t".
    std::string text = identifier + "\t" + type + "\t" + classPath + "\t" + label + "\t" + access + "\t" +
                       std::to_string(size) + "\t" + unit + "\t" + std::to_string(defined.size()) + "\t\n";
    if (!defined.empty()) {
        text += "\t===== Defined Values =====  \n";
        for (const auto& [number, name] : defined)
            text += "\t[" + std::to_string(number) + "]\t" + name + " \n";
    }
    // Only the "FLAG" type gets an enumeration block, and it gets one even when the enumeration is
    // empty; the header then reads size 0.
    if (type == "FLAG") {
        text += "\t===== Enumeration =====  size :\t " + std::to_string(enumeration.size()) + "\n";
        for (const auto& [number, name] : enumeration) {
            // Enumeration numbers below 10 get a leading zero, so 3 is written "[03]" and 12 stays
            // "[12]". Defined values above are written without padding.
            const std::string digits = number < 10 ? "0" + std::to_string(number) : std::to_string(number);
            text += "\t[" + digits + "]\t" + name + " \n";
        }
    }
    return text;
}

std::string definitionText(const std::vector<ClassLineText>& classes, const std::string& entries)
{
    std::string text = "\n<version>\n1.0\tTest\t1.0\n<common>\n";
    // Exactly ten class lines are written. Indices past classes.size() take the default
    // ClassLineText, which writes instance 0, start 0 and end -1.
    for (size_t i = 0; i < 10; ++i) {
        const ClassLineText line = i < classes.size() ? classes[i] : ClassLineText{};
        text += "Class \t" + std::to_string(i) + " \tinstance = " + std::to_string(line.instances) +
                " \tstart = " + std::to_string(line.start) + " \tend = " + std::to_string(line.end) + "\n";
    }
    return text + "<parameters>\n" + entries + "<END>\n";
}

std::string plainEntries(int count, const std::string& classPath, int firstNumber)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += definitionEntry("1.0." + std::to_string(firstNumber + i), "char", classPath,
                                "Item_" + std::to_string(firstNumber + i));
    return text;
}

}  // namespace quenda::test
