/*
 * Keeps the credentials store in memory as a vector of entries, a counted prefix and a cursor, and
 * ties it to the file through a size-and-time stamp. load compares the file's current stamp with
 * the one taken at the last read or write; when they match it restores the cached parse instead of
 * reading again, otherwise it reads and parses the file. put, get and remove work through
 * setPosition and the cursor. save formats the counted entries followed by the unread text, and
 * rewriteFile refreshes the cache and the stamp only after a successful write.
 */
#include "inventory/credential_store.h"

#include "common/prompter.h"

namespace quenda {

namespace {
constexpr auto kOutOfRangeCaption = "Fatal Error";
constexpr auto kOutOfRangeText = "Out of range of the database !";
constexpr auto kWrongDataCaption = "Error";
constexpr auto kWrongDataText = "Wrong data type!!";
// The capacity as an int, so it compares directly with the int indexes used below.
constexpr int kCapacity = static_cast<int>(kMaxCredentialEntries);
}  // namespace

CredentialStore::CredentialStore(std::string path, Prompter& prompter)
    : m_file(std::move(path), FileAccess::OwnerOnly), m_prompter(prompter)
{
}

// Size and last-write time of the file, or nullopt when either cannot be read; a missing file
// gives nullopt, so it never matches a stored stamp.
std::optional<CredentialStore::FileStamp> CredentialStore::currentStamp() const
{
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(m_file.path(), error);
    if (error)
        return std::nullopt;
    stamp.modified = std::filesystem::last_write_time(m_file.path(), error);
    if (error)
        return std::nullopt;
    return stamp;
}

// Count and position both become the number of entries, so the next put at the current position
// lands after the last entry.
void CredentialStore::takeContents(const CredentialFileContents& contents)
{
    m_entries = contents.entries;
    m_unreadText = contents.unreadText;
    m_count = static_cast<int>(m_entries.size());
    m_position = m_count;
}

bool CredentialStore::load()
{
    const auto stamp = currentStamp();
    // Both stamps must exist and be equal; a file changed since the last read or write, or never
    // stamped, is read again.
    if (stamp && m_stamp && *stamp == *m_stamp) {
        m_readable = true;
        takeContents(m_loaded);
        return true;
    }
    m_entries.clear();
    m_unreadText.clear();
    m_count = 0;
    m_position = 0;
    // Dropped before reading, so that a failed read leaves no stamp for the next call to reuse.
    m_stamp.reset();
    // A missing file is an empty store. It is not created here: a run killed before its first
    // save would leave an empty file behind; the first save creates it whole.
    FileRead read = readUserFile(m_file.path());
    if (read.status == FileReadStatus::Missing)
        read.status = FileReadStatus::Read;
    // Any status other than a good read, such as a read failure or something other than a file in
    // its place, marks the store unreadable, and save then refuses to write.
    m_readable = read.status == FileReadStatus::Read;
    if (!m_readable) {
        // Told once, not at every selection; the file is never replaced. (Something other
        // than a file in its place is told when a write is refused.)
        if (read.status == FileReadStatus::Failed && !m_unreadableReported) {
            m_prompter.reportUnreadableFile(kWriteFailedCaption, unreadableFileText(m_file.path(), read.reason()));
            m_unreadableReported = true;
        }
        return false;
    }
    // A good read rearms the one-time report, so a later failure is told again.
    m_unreadableReported = false;
    m_loaded = parseCredentialFile(read.content);
    // Stamped after parsing, so the next load of an unchanged file reuses m_loaded instead of
    // reading.
    m_stamp = currentStamp();
    takeContents(m_loaded);
    return true;
}

bool CredentialStore::save()
{
    // Only entries 0 to count-1 are written; an uncounted entry at index count (left there by put)
    // stays out of the file.
    const std::vector<CredentialEntry> counted(m_entries.begin(), m_entries.begin() + m_count);
    const FormattedCredentials formatted = formatCredentialFile(counted, m_unreadText);
    // Shown once per save, however many entries were left out.
    if (formatted.skippedIncomplete > 0)
        m_prompter.showMessage(kWrongDataCaption, kWrongDataText, MessageIcon::Error);
    // The cursor goes back to 0 whether or not the write goes ahead.
    m_position = 0;
    // An unreadable file is never overwritten: the entries stay in memory only and the failure is
    // shown.
    if (!m_readable) {
        m_prompter.showMessage(kWriteFailedCaption, kWriteFailedText, MessageIcon::Error);
        return false;
    }
    return rewriteFile(formatted.text);
}

bool CredentialStore::rewriteFile(std::string_view text)
{
    // Dropped first, so that after a failed write the next load reads the file again instead of
    // reusing the cache.
    m_stamp.reset();
    const FileWriteResult written = m_file.rewrite(text);
    if (written) {
        // The written text is parsed back, so m_loaded matches the file as a fresh load would read
        // it, unread text included.
        m_loaded = parseCredentialFile(text);
        m_stamp = currentStamp();
        return true;
    }
    m_prompter.showFailure(kWriteFailedCaption, kWriteFailedText, MessageIcon::Error,
                           m_file.path() + ": " + written.reason());
    return false;
}

bool CredentialStore::clearFile()
{
    m_entries.clear();
    m_unreadText.clear();
    m_count = 0;
    m_position = 0;
    // Marked readable so the empty rewrite goes ahead even after a failed load.
    m_readable = true;
    return rewriteFile({});
}

// Exact, case-sensitive comparison; the device list passes MACs already put through
// macForCredentials.
int CredentialStore::find(std::string_view mac) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_entries[static_cast<size_t>(i)].mac == mac)
            return i;
    return -1;
}

bool CredentialStore::setPosition(int index)
{
    // Accepts 0 even on an empty store, and 1 to count while below 5000. With count 3, indexes 0
    // to 3 pass and 4 or -2 are refused; index 3 is the append place.
    if (index == 0 || (index > 0 && index <= m_count && index < kCapacity)) {
        m_position = index;
        return true;
    }
    m_prompter.showMessage(kOutOfRangeCaption, kOutOfRangeText, MessageIcon::Error);
    return false;
}

// Grows the vector with empty entries until the index is addressable; it never shrinks it.
void CredentialStore::ensureSlot(int index)
{
    if (m_entries.size() <= static_cast<size_t>(index))
        m_entries.resize(static_cast<size_t>(index) + 1);
}

// A refused index leaves everything unchanged. Otherwise the slot is overwritten, and at the count
// it is filled without being counted.
bool CredentialStore::put(std::string mac, std::string user, std::string password, int index)
{
    if (index != -1 && !setPosition(index))
        return false;
    ensureSlot(m_position);
    m_entries[static_cast<size_t>(m_position)] = {std::move(mac), std::move(user), std::move(password)};
    return true;
}

std::optional<CredentialEntry> CredentialStore::get(int index)
{
    if (index != -1 && !setPosition(index))
        return std::nullopt;
    // The position may equal the count, the append place, which holds no valid entry.
    if (m_position >= m_count)
        return std::nullopt;
    return m_entries[static_cast<size_t>(m_position)];
}

bool CredentialStore::remove(int index)
{
    // Unlike put and get, an explicit index is not passed through setPosition: an index out of
    // range gives no message and just returns false.
    const int at = index == -1 ? m_position : index;
    if (at < 0 || at >= m_count)
        return false;
    m_entries.erase(m_entries.begin() + at);
    --m_count;
    // Keeps the cursor within 0 to count. With count 3 and position 3, removing entry 1 leaves
    // count 2 and position 2.
    if (m_position > m_count)
        m_position = m_count;
    return true;
}

bool CredentialStore::append(std::string mac, std::string user, std::string password)
{
    // Moves the cursor to the append place; this is refused once the store already holds 5000
    // entries, since setPosition needs an index below 5000.
    if (!setPosition(m_count))
        return false;
    // Counted before the put, so that the save below includes the new entry.
    ++m_count;
    put(std::move(mac), std::move(user), std::move(password));
    return save();
}

}  // namespace quenda
