#include "config/configuration_file.h"

#include <filesystem>

#include "common/token_reader.h"

#include <algorithm>

namespace quenda {

std::string withConfigurationExtension(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return name.find('.') == std::string::npos ? path + std::string(kConfigurationExtension) : path;
}


namespace {

// Any white space would split the value into several tokens; blanks, tabs and line breaks
// alike become "_" so every row stays one line of two tokens.
std::string savedValueText(const std::string& value)
{
    std::string text = emptyToNone(value);
    for (char& c : text)
        if (isTokenSpace(c))
            c = '_';
    return text;
}

}  // namespace

std::string writeSavedConfiguration(int deviceIndex, std::string_view productId, std::string_view version,
                                    const std::vector<SavedRow>& rows)
{
    std::string text = std::to_string(deviceIndex) + " \t " + std::string(productId) + " \t " +
                       std::string(version) + " \n";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].parameter.empty())
            break;
        text += "[" + std::to_string(i) + "]\t " + savedValueText(rows[i].value) + "\n";
    }
    return text;
}

std::optional<SavedConfiguration> readSavedConfiguration(std::string_view text)
{
    TokenReader reader(text);
    SavedConfiguration saved;
    if (!reader.nextInt())
        return std::nullopt;
    auto productId = reader.nextToken(kSavedHeaderTokenLength);
    auto version = reader.nextToken(kSavedHeaderTokenLength);
    if (!productId || !version)
        return std::nullopt;
    saved.productId = std::move(*productId);
    saved.version = std::move(*version);
    while (reader.matchLiteral(" [")) {
        const auto row = reader.nextInt();
        if (!row || !reader.matchLiteral("] "))
            break;
        // One character more than kept tells a cut value from one of exactly the limit.
        auto value = reader.nextToken(kSavedValueLength + 1);
        if (!value)
            break;
        const bool cut = value->size() > kSavedValueLength;
        value->resize(std::min(value->size(), kSavedValueLength));
        const bool none = *value == kNoneToken;
        saved.values.push_back(
            {static_cast<int>(*row), none ? std::string() : underscoresToBlanks(*value), none, cut});
    }
    return saved;
}

}  // namespace quenda
