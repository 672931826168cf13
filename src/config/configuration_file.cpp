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

// A key is one token: it must not be empty nor split by white space.
bool isKey(std::string_view key)
{
    return !key.empty() && std::none_of(key.begin(), key.end(), isTokenSpace);
}

// The "row key" lines after the section line; stops with a problem at the first that is not one.
void readKeySection(std::string_view rest, SavedConfiguration& saved)
{
    TokenReader reader(rest);
    if (!reader.matchLiteral(" ") || !reader.matchLiteral(kSavedKeySection))
        return;
    saved.hasKeySection = true;
    reader.skipWhitespace();
    while (!reader.atEnd()) {
        const auto row = reader.nextInt();
        auto key = row ? reader.nextToken() : std::nullopt;
        if (!row || !key) {
            saved.keyProblem = "a line of its parameter keys cannot be read";
            return;
        }
        saved.keys.push_back({static_cast<int>(*row), std::move(*key)});
        reader.skipWhitespace();
    }
}

}  // namespace

std::string writeSavedConfiguration(int deviceIndex, std::string_view productId, std::string_view version,
                                    const std::vector<SavedRow>& rows)
{
    std::string text = std::to_string(deviceIndex) + " \t " + std::string(productId) + " \t " +
                       std::string(version) + " \n";
    size_t written = 0;
    for (; written < rows.size(); ++written) {
        if (rows[written].parameter.empty())
            break;
        text += "[" + std::to_string(written) + "]\t " + savedValueText(rows[written].value) + "\n";
    }
    const bool everyRowKeyed = std::all_of(rows.begin(), rows.begin() + static_cast<long>(written),
                                           [](const SavedRow& row) { return isKey(row.key); });
    if (written == 0 || !everyRowKeyed)
        return text;
    text += std::string(kSavedKeySection) + "\n";
    for (size_t i = 0; i < written; ++i)
        text += std::to_string(i) + " " + rows[i].key + "\n";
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
    size_t rowsEnd = reader.position();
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
        rowsEnd = reader.position();
    }
    readKeySection(text.substr(rowsEnd), saved);
    return saved;
}

}  // namespace quenda
