/*
 * Reads the product catalogue into name and id entries through a token reader. When the file is
 * missing, unreadable or empty, it records a problem text for the user. It also looks entries up
 * by id and selects one. read always goes through parse, and parse resets the entries, the
 * selection, the overflow flag and the problem, so all of them describe only the last read.
 */
#include "config/product_catalogue.h"

#include <cerrno>
#include <cstring>

#include "common/atomic_file.h"
#include "common/token_reader.h"

namespace quenda {

namespace {

// One entry as the patterns "\n[%d]\nName : %s \n" and "ID : %s\n" read it. A literal that
// does not match ends that pattern and leaves the fields not yet read empty.
ProductCatalogue::Entry readEntry(TokenReader& reader)
{
    ProductCatalogue::Entry entry;
    // A mismatch anywhere in the "[n]" header returns an entry with an empty name, which parse
    // takes as the end of the catalogue.
    if (!reader.matchLiteral("\n[") || !reader.nextInt() || !reader.matchLiteral("]\nName :"))
        return entry;
    entry.name = reader.nextToken(ProductCatalogue::kMaxFieldLength).value_or("");
    reader.matchLiteral(" \n");
    // The ID line is optional; without it the entry keeps an empty id, which findById matches only
    // for an empty search text.
    if (reader.matchLiteral("ID :"))
        entry.id = reader.nextToken(ProductCatalogue::kMaxFieldLength).value_or("");
    reader.matchLiteral("\n");
    return entry;
}

}  // namespace

ProductCatalogue::ReadResult ProductCatalogue::read()
{
    // errno is cleared before the read and captured right after it, so a stale value is never
    // reported and string building cannot change it first.
    errno = 0;
    const FileRead file = readUserFile(m_path);
    const int readError = errno;
    // When the file cannot be read, parse runs on empty text, so entries from an earlier read
    // never remain.
    parse(file.status == FileReadStatus::Read ? file.content : std::string());
    const std::string named = "The product catalogue " + m_path;
    switch (file.status) {
    case FileReadStatus::Read:
        // A readable file with no entries still returns Read; only the problem text says that
        // nothing was found.
        if (m_entries.empty())
            m_problem = named + " holds no product.";
        return ReadResult::Read;
    case FileReadStatus::Missing:
        m_problem = named + " is missing.";
        break;
    case FileReadStatus::NotRegular:
        m_problem = named + " is not a regular file.";
        break;
    case FileReadStatus::Failed:
        m_problem = named + " cannot be read" + (readError ? ": " + std::string(std::strerror(readError)) : "") + ".";
        break;
    }
    return ReadResult::Unavailable;
}

void ProductCatalogue::parse(std::string_view text)
{
    m_problem.clear();
    m_entries.clear();
    // m_selected is counted up with each kept entry, so after parsing it equals the entry count
    // and selectedName returns empty until select is called.
    m_selected = 0;
    m_overflowed = false;
    TokenReader reader(text);
    while (!reader.atEnd()) {
        Entry entry = readEntry(reader);
        // Reading ends at the first entry without a name, and later text is ignored.
        if (entry.name.empty())
            break;
        // The check comes before the push, so at most kCapacity entries are kept, and the flag
        // marks that a further entry was met.
        if (entryCount() >= kCapacity) {
            m_overflowed = true;
            break;
        }
        m_entries.push_back(std::move(entry));
        ++m_selected;
    }
}

int ProductCatalogue::findById(std::string_view id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return static_cast<int>(i);
    return -1;
}

void ProductCatalogue::select(int index, Prompter& prompter)
{
    // Only an index above the entry count shows the message; the index is stored either way.
    if (index != 0 && entryCount() < index)
        prompter.showMessage("Fatal Error", "Out of range of the database !", MessageIcon::None);
    m_selected = index;
}

std::string ProductCatalogue::selectedName() const
{
    if (m_selected < 0 || m_selected >= entryCount())
        return {};
    return m_entries[static_cast<size_t>(m_selected)].name;
}

}  // namespace quenda
