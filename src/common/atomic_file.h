#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenda {

enum class FileAccess { Default, OwnerOnly };

// Replaces the file at path with content: writes "<path>.new" beside it, flushes it to disk,
// then renames it over the old file, so a crash leaves either the old or the new file whole.
// OwnerOnly creates the file readable and writable by its owner only.
bool writeFileAtomically(const std::string& path, std::string_view content,
                         FileAccess access = FileAccess::Default);

// The whole file as bytes; nullopt when it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace quenda
