#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/prompter.h"

namespace quenda {

// The product catalogue "prodid.ini": maps the product id a device reports to the product
// name that names its definition files. Read afresh for every lookup.
class ProductCatalogue final {
public:
    static constexpr int kCapacity = 5000;
    static constexpr size_t kMaxFieldLength = 75;
    static constexpr std::string_view kFileName = "prodid.ini";

    struct Entry {
        std::string name;
        std::string id;
    };

    explicit ProductCatalogue(std::string path) : m_path(std::move(path)) {}

    enum class ReadResult { Read, Unavailable };
    // Reads every entry of the file. Unavailable when it is missing or cannot be read; reading
    // never creates it (an empty file left behind would hide the shipped catalogue).
    ReadResult read();
    // Why no product can be found: the file is missing, cannot be read or holds no entry,
    // naming the file; empty when the last read found entries.
    const std::string& problem() const { return m_problem; }
    // Reads the entries of a catalogue text; entries beyond the capacity are not kept.
    void parse(std::string_view text);

    // Index of the first entry whose ID equals the text exactly; -1 if none.
    int findById(std::string_view id) const;
    // Selects the index; past the last entry "Out of range of the database !" is shown first.
    void select(int index, Prompter& prompter);
    // Name of the selected entry; empty when the index holds no entry.
    std::string selectedName() const;

    int entryCount() const { return static_cast<int>(m_entries.size()); }
    int selectedIndex() const { return m_selected; }
    const std::vector<Entry>& entries() const { return m_entries; }
    const std::string& path() const { return m_path; }
    // True when the last read met more entries than the catalogue holds.
    bool overflowed() const { return m_overflowed; }

private:
    std::string m_path;
    std::vector<Entry> m_entries;
    int m_selected = 0;
    bool m_overflowed = false;
    std::string m_problem;
};

}  // namespace quenda
