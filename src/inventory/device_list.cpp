/*
 * Runs the device table's flows against the working directory: reading and writing the device list
 * with its interface file and rejected lines, checking and storing credentials for the selected
 * row, following address changes made by location reports, and deleting rows with their files and
 * credentials. The selection, click and deletion handlers run the credentials check and then emit
 * signals asking for the configuration or monitor view and the port filter to be refreshed. The
 * busy, deleting and monitor flags come through the host. The credentials store is loaded before
 * each use, so changes made to its file by other programs are picked up.
 */
#include "inventory/device_list.h"

#include <algorithm>
#include <unordered_set>

#include "common/atomic_file.h"
#include "common/mac_text.h"
#include "common/prompter.h"
#include "history/device_history.h"
#include "history/history_event.h"
#include "inventory/credential_store.h"
#include "inventory/device_interface_file.h"
#include "inventory/device_files.h"
#include "inventory/device_list_format.h"
#include "inventory/device_list_host.h"
#include "inventory/password_prompt_rules.h"
#include "inventory/port_filter_entries.h"

namespace quenda {

DeviceList::DeviceList(DeviceTable& table, CredentialSlotTable& credentialSlots, Prompter& prompter,
                       WorkingDirectory directory, DeviceListHost& host, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_slots(credentialSlots)
    , m_prompter(prompter)
    , m_directory(std::move(directory))
    , m_host(host)
    , m_credentials(m_directory.filePath(CredentialStore::kFileName), prompter)
    , m_movedMarks(m_directory.filePath(MovedDeviceMarks::kFileName))
{
    // Starts the history's watch on rows added to the table; readDeviceList pauses it while it
    // fills the table from the file.
    DeviceAdditionHistory::watch(m_table, m_directory);
}

bool DeviceList::moveByReport(int row, const std::string& address)
{
    // A row out of range, or an address that already matches, changes nothing.
    if (row < 0 || row >= m_table.count() || m_table.field(row, ColIp) == address)
        return false;
    // The move is applied only once its mark is kept in the marks file, so that
    // trustsPresentAddress can later ask before credentials go to the new address.
    const bool marked = m_movedMarks.read() == MovedDeviceMarks::ReadResult::Read &&
                        m_movedMarks.noteReportedMove(m_table.field(row, ColMac), m_table.field(row, ColIp), address);
    if (!marked) {
        if (!m_movedMarksReported)
            m_prompter.showMessage(kMovedCaption,
                                   "Cannot keep the mark of a device moved by a location report in " +
                                       m_movedMarks.path() + "; the device list keeps its address.",
                                   MessageIcon::Warning);
        // The warning is shown once for this list; the flag is shared with the report of an
        // unreadable marks file.
        m_movedMarksReported = true;
        return false;
    }
    // Recorded before the field changes, so the entry can name both the old and the new address.
    recordHistory(m_directory, m_table.field(row, ColMac), history_kind::kAddress,
                  "Address corrected by a location report: " + m_table.field(row, ColIp) + " -> " + address);
    m_table.setField(row, ColIp, address);
    // Credentials already in place for the selected device are not sent to the new address.
    if (row == m_table.selectedRow())
        m_slots.first().clearCredentials();
    return true;
}

bool DeviceList::trustsPresentAddress(int row)
{
    const std::string mac = m_table.field(row, ColMac);
    const std::string address = m_table.field(row, ColIp);
    std::optional<std::string> trusted;
    // An unreadable marks file counts as a mark with no known earlier address (the empty text), so
    // the user is asked rather than the address trusted.
    if (m_movedMarks.read() == MovedDeviceMarks::ReadResult::Unreadable) {
        if (!m_movedMarksReported)
            m_prompter.reportUnreadableFile(kMovedCaption,
                                            unreadableFileText(m_movedMarks.path(), m_movedMarks.reason()));
        m_movedMarksReported = true;
        trusted = "";
    } else {
        trusted = m_movedMarks.trustedAddress(mac);
    }
    // No mark: the present address did not come from a location report.
    if (!trusted)
        return true;
    // The device is back at the address the mark trusts, so the mark is dropped without asking.
    if (*trusted == address) {
        m_movedMarks.clear(mac);
        return true;
    }
    const std::string text =
        "The address of " + m_table.field(row, ColName) + " (" + mac + ") was changed to " + address +
        " by a location report, which anyone on the network can send" +
        (trusted->empty() ? std::string() : "; it was " + *trusted) +
        ".\nSend the stored user name and password to " + address + "?";
    // Any answer but Yes keeps the mark, so the question comes back at the next check.
    if (m_prompter.ask(QuestionId::TrustMovedDevice, kMovedCaption, text, QuestionButtons::YesNo,
                       MessageIcon::Warning) != Answer::Yes)
        return false;
    // Accepted once, so later checks send the credentials without asking.
    m_movedMarks.clear(mac);
    return true;
}

std::string DeviceList::credentialStorePath() const
{
    return m_directory.filePath(CredentialStore::kFileName);
}

bool DeviceList::readDeviceList()
{
    const std::string path = m_directory.filePath(kFileName);
    FileRead read = readUserFile(path);
    // Something other than a file in its place stops the read without setting m_fileUnreadable.
    if (read.status == FileReadStatus::NotRegular) {
        m_prompter.showMessage(kErrorCaption, notRegularFileText(kFileName), MessageIcon::Error);
        return false;
    }
    if (read.status == FileReadStatus::Failed) {
        // Taken as empty, the file would be replaced by what this run adds at exit.
        m_fileUnreadable = true;
        m_prompter.reportUnreadableFile(kErrorCaption, unreadableFileText(path, read.reason()));
        return false;
    }
    // Any remaining status, such as a missing file, leaves the table empty and counts as success.
    if (read.status != FileReadStatus::Read)
        return true;
    m_fileText = std::move(read.content);
    DeviceListContents contents = parseDeviceList(*m_fileText);
    // Additions to the table are paused in the history for the rows read from the file.
    const auto notAdded = DeviceAdditionHistory::pause(m_table);
    for (DeviceRow& row : contents.rows)
        if (m_table.appendRow(std::move(row)) < 0)
            break;
    // Read after the rows, because interfaces are matched to rows by MAC.
    readInterfaceFile();
    m_unreadFileText = std::move(contents.unreadText);
    // Loading is not a change, so writeDeviceListIfChanged has nothing to write unless rejected
    // lines are moved out below.
    m_table.clearModified();
    // Done after clearModified, so that moving the lines sets m_rejectedLinesMoved and forces a
    // rewrite without them.
    if (!contents.rejected.empty())
        keepRejectedLines(contents.rejected);
    return true;
}

void DeviceList::keepRejectedLines(const std::vector<RejectedLine>& rejected)
{
    // Kept before anything else happens, so nothing typed is lost whatever follows.
    const std::string rejectedPath = m_directory.filePath(kRejectedFileName);
    // Appended rather than replaced, so lines moved out by earlier runs stay in the rejected file.
    if (const FileWriteResult written = appendToFile(rejectedPath, rejectedLinesText(rejected)); !written) {
        m_prompter.showFailure(kErrorCaption, std::string("Fail to write ") + kRejectedFileName +
                               "! Registration.txt keeps the lines that hold no device.", MessageIcon::Error,
                               rejectedPath + ": " + written.reason());
        // When they cannot be moved out, the rejected lines go back in front of the unread text,
        // so the next write of the device list keeps them.
        m_unreadFileText = rejectedLinesText(rejected) + m_unreadFileText;
        return;
    }
    // Forces the next writeDeviceListIfChanged to rewrite the list, now without these lines.
    m_rejectedLinesMoved = true;
    m_prompter.showMessage("Warning", rejectedLinesMessage(rejected, kRejectedFileName), MessageIcon::Warning);
}

void DeviceList::readInterfaceFile()
{
    const FileRead read = readUserFile(m_directory.filePath(DeviceInterfaceFile::kFileName));
    // A file that is there but cannot be read is never replaced later; a missing one is simply not
    // read.
    m_interfaceFileUnreadable = read.status == FileReadStatus::Failed || read.status == FileReadStatus::NotRegular;
    if (read.status != FileReadStatus::Read)
        return;
    // The text as read is kept, to tell later whether a rewrite is needed.
    m_interfaceFileText = read.content;
    const auto interfaces = DeviceInterfaceFile::parse(read.content);
    for (int row = 0; row < m_table.count(); ++row) {
        const std::string& mac = m_table.field(row, ColMac);
        if (!isWellFormedMac(mac))
            continue;
        // A row whose MAC is not in the file keeps whatever interface it already had.
        if (const auto found = interfaces.find(macForCredentials(mac)); found != interfaces.end())
            m_table.setInterfaceName(row, found->second);
    }
}

bool DeviceList::writeInterfaceFileIfChanged()
{
    // Nothing is written while either file could not be read; the interface text comes from the
    // rows, so rows missing from an unread list would drop their interfaces.
    if (m_fileUnreadable || m_interfaceFileUnreadable)
        return false;
    std::string text = DeviceInterfaceFile::format(m_table.rows());
    // Compared with the text last read or written; with no file yet, an empty text needs no file,
    // so none is created.
    if (m_interfaceFileText ? *m_interfaceFileText == text : text.empty())
        return true;
    const std::string path = m_directory.filePath(DeviceInterfaceFile::kFileName);
    if (const FileWriteResult written = writeFileAtomically(path, text); !written) {
        m_prompter.showFailure(kErrorCaption,
                               std::string("Fail to write ") + DeviceInterfaceFile::kFileName +
                                   "! The interfaces the devices were found through are not saved.",
                               MessageIcon::Error, path + ": " + written.reason());
        return false;
    }
    // Kept only after a successful write, so a failed write is tried again next time.
    m_interfaceFileText = std::move(text);
    return true;
}

bool DeviceList::writeDeviceListIfChanged()
{
    // With no edits and no rejected lines moved out, neither file is touched.
    if (!m_table.isModified() && !m_rejectedLinesMoved)
        return true;
    // Its result is ignored: a failure there is reported but does not stop the device list from
    // being written.
    writeInterfaceFileIfChanged();
    std::string text = deviceListText();
    // Edits that end where they began give the same text, which is not rewritten; the table then
    // counts as unchanged.
    if (m_fileText == text) {
        m_table.clearModified();
        return true;
    }
    return writeText(std::move(text));
}

bool DeviceList::writeDeviceList()
{
    // Unlike writeDeviceListIfChanged, this writes even when nothing changed.
    writeInterfaceFileIfChanged();
    return writeText(deviceListText());
}

bool DeviceList::writeText(std::string text)
{
    const std::string path = m_directory.filePath(kFileName);
    // A list that failed to read is never replaced, since it would lose every device that was not
    // loaded.
    if (m_fileUnreadable) {
        m_prompter.showMessage(kErrorCaption, std::string(kWriteFailedText) + "\n" + path +
                               " could not be read; it is left as it is.", MessageIcon::Error);
        return false;
    }
    if (const FileWriteResult written = writeFileAtomically(path, text); !written) {
        m_prompter.showFailure(kErrorCaption, kWriteFailedText, MessageIcon::Error, path + ": " + written.reason());
        return false;
    }
    // The written text becomes the base that the next writeDeviceListIfChanged compares with.
    m_fileText = std::move(text);
    m_table.clearModified();
    m_rejectedLinesMoved = false;
    return true;
}

std::string DeviceList::deviceListText() const
{
    // The store is read once for the whole table, not once per row.
    CredentialStore& store = m_credentials;
    // load reuses the cached parse when the file is unchanged since the last read or write.
    store.load();
    std::unordered_set<std::string> storedMacs;
    for (int i = 0; i < store.count(); ++i)
        if (const auto entry = store.get(i))
            storedMacs.insert(entry->mac);
    // Rows are matched in the macForCredentials form, the form the store is keyed by.
    const auto hasCredentials = [&storedMacs](const DeviceRow& row) {
        return storedMacs.contains(macForCredentials(row.field(ColMac)));
    };
    return formatDeviceList(m_table.rows(), hasCredentials, m_unreadFileText);
}

int DeviceList::addDevice(DeviceRow row)
{
    // A negative index means the table is full; the row is dropped after the warning.
    const int index = m_table.appendRow(std::move(row));
    if (index < 0)
        m_prompter.showMessage(kErrorCaption, kTableFullText, MessageIcon::Warning);
    return index;
}

void DeviceList::leaveMonitorForNewSelection()
{
    // A new selection takes the monitor away from the previous device.
    if (m_host.isMonitorShown())
        emit monitoringStopRequested();
}

void DeviceList::select(int row)
{
    // While sortByColumn reorders rows, selection events are handled as a list change, not as a
    // choice by the user.
    if (m_sorting) {
        listChanged();
        return;
    }
    if (row < 0 || row >= m_table.count())
        return;
    // Set so that the click following this selection does not check credentials a second time; it
    // stays set unless the check is cancelled, and click clears it.
    m_handlingSelection = true;
    // Selecting the same row again skips leaving the monitor and resetting its port selection, but
    // still checks credentials.
    if (row != m_table.selectedRow()) {
        leaveMonitorForNewSelection();
        m_table.setSelectedRow(row);
        emit monitorPortSelectionReset();
    }
    // After a cancelled check, the next click checks again.
    if (checkCredentials() == CredentialCheck::Cancelled)
        m_handlingSelection = false;
    refreshOrSwitchConfiguration();
    emit selectionChanged(row);
    refillPortFilter();
}

void DeviceList::click(int row)
{
    // A click with a selection that select has not already handled checks credentials again and
    // refreshes whichever view is shown.
    if (row >= 0 && m_table.selectedRow() >= 0 && !m_handlingSelection) {
        checkCredentials();
        if (m_host.isMonitorShown())
            emit monitorRefreshRequested();
        else
            emit configurationRefreshRequested();
        refillPortFilter();
    } else if (row < 0) {
        listChanged();
    }
    m_handlingSelection = false;
}

void DeviceList::listChanged()
{
    // Only a deletion in progress needs this; at any other time a list change does nothing here.
    if (!m_host.isDeleting())
        return;
    leaveMonitorForNewSelection();
    emit monitorPortSelectionReset();
    emit selectionRemarkRequested();
}

DeviceList::CredentialCheck DeviceList::checkCredentials()
{
    const int row = m_table.selectedRow();
    // With nothing selected there is nothing to check.
    if (row < 0)
        return CredentialCheck::Cancelled;
    CredentialStore& store = m_credentials;
    store.load();
    const std::string mac = macForCredentials(m_table.field(row, ColMac));
    const int entry = store.find(mac);
    CredentialSlot& slot = m_slots.first();
    // After a refusal the prompt keeps the user name that was tried.
    std::string lastUser = slot.mac == mac ? slot.user : std::string();
    // Cleared before any outcome, so a cancelled check leaves no credentials to send.
    slot.clearCredentials();

    CredentialCheck result = CredentialCheck::Ready;
    // After an authentication failure the stored pair is ignored and the user is prompted instead,
    // with the refused user name filled in.
    const auto stored = entry >= 0 && !m_authenticationFailed ? store.get(entry) : std::nullopt;
    // A stored pair for a device whose new address the user did not accept is not used: the row
    // shows the empty status and the busy flag is cleared.
    if (stored && !trustsPresentAddress(row)) {
        m_table.setField(row, ColStatus, std::string(kStatusEmptyId));
        m_host.clearBusy();
        result = CredentialCheck::Cancelled;
    } else if (stored) {
        slot.mac = mac;
        slot.user = stored->user;
        slot.password = stored->password;
        m_table.setField(row, ColStatus, std::string(kStatusCorrectId));
    } else {
        // When the slot held no earlier user for this MAC, the user name from the store is offered
        // instead.
        if (lastUser.empty() && entry >= 0)
            if (const auto refused = store.get(entry))
                lastUser = refused->user;
        const CredentialPrompt prompt{passwordPromptCaption(m_table.field(row, ColName), m_table.field(row, ColIp)),
                                      m_authenticationFailed, m_authenticationFailed ? lastUser : std::string()};
        if (const auto typed = m_prompter.askCredentials(prompt)) {
            slot.mac = mac;
            slot.user = typed->user;
            slot.password = typed->password;
            // A device without an entry gets one only when it accepts these credentials
            // (the store does not count the position after its last entry until then).
            store.put(mac, typed->user, typed->password, entry >= 0 ? entry : store.count());
            // save writes only counted entries, so for a device without an entry the typed pair
            // stays in memory and not in the file.
            store.save();
            m_table.setField(row, ColStatus, std::string(kStatusCorrectId));
        } else {
            m_table.setField(row, ColStatus, std::string(kStatusEmptyId));
            m_host.clearBusy();
            result = CredentialCheck::Cancelled;
        }
    }
    // The failure flag serves one check only.
    m_authenticationFailed = false;
    return result;
}

void DeviceList::sortByColumn(int column)
{
    // The selection is remembered by MAC, since sorting moves rows.
    const std::string selectedMac = m_table.selectedRow() >= 0 ? m_table.field(m_table.selectedRow(), ColMac) : "";
    const bool hadSelection = m_table.selectedRow() >= 0;
    m_sorting = true;
    m_table.sortRows(column, m_sortAscending);
    // Each call flips the order, so sorting the same column again reverses it.
    m_sortAscending = !m_sortAscending;
    // findByMac gives the same device's row in its new place.
    if (hadSelection)
        m_table.setSelectedRow(m_table.findByMac(selectedMac));
    emit selectionRemarkRequested();
    m_sorting = false;
}

// The store entry goes first, then the device's files and a history entry, and the row last,
// because each step reads the row's MAC or name.
void DeviceList::removeRowWithFiles(int row)
{
    CredentialStore& store = m_credentials;
    store.load();
    const int entry = store.find(macForCredentials(m_table.field(row, ColMac)));
    if (entry >= 0) {
        store.remove(entry);
        // Saved at once: the next load of an unchanged file would restore the cached entries and
        // bring the removed one back.
        store.save();
    }
    deleteDeviceFiles(m_directory, m_table.field(row, ColMac));
    recordHistory(m_directory, m_table.field(row, ColMac), history_kind::kDeleted, "Deleted: " + m_table.field(row, ColName));
    m_table.removeDevice(row);
}

void DeviceList::deleteSelected()
{
    const int row = m_table.selectedRow();
    if (row < 0)
        return;
    // Set for the whole deletion, so listChanged acts on the selection events fired while rows
    // change.
    m_host.setDeleting(true);
    removeRowWithFiles(row);
    // The last row is gone: the configuration list and memo are cleared and nothing stays
    // selected.
    if (m_table.count() == 0) {
        emit configurationListCleared();
        refreshOrSwitchConfiguration();
        emit memoCleared();
        m_table.setSelectedRow(DeviceTable::kNoRow);
    } else {
        // The row that moved into the deleted row's place, or the new last row.
        const int next = std::min(row, m_table.count() - 1);
        m_table.setSelectedRow(next);
        emit selectionRemarkRequested();
        // The new selection gets its credentials checked as a selection by the user would.
        checkCredentials();
        refreshOrSwitchConfiguration();
        emit selectionChanged(next);
        refillPortFilter();
    }
    m_host.setDeleting(false);
}

void DeviceList::deleteAll()
{
    if (m_table.count() == 0)
        return;
    m_host.setDeleting(true);
    // Taken before the loop; if the monitor was shown, the configuration view is asked for
    // afterwards.
    const bool monitorShown = m_host.isMonitorShown();
    // Every row's credentials leave the store; it is read and written once for all of them.
    CredentialStore& store = m_credentials;
    store.load();
    bool storeChanged = false;
    // Always row 0, since each removal moves the remaining rows up.
    while (m_table.count() > 0) {
        const int entry = store.find(macForCredentials(m_table.field(0, ColMac)));
        if (entry >= 0)
            storeChanged = store.remove(entry) || storeChanged;
        deleteDeviceFiles(m_directory, m_table.field(0, ColMac));
        recordHistory(m_directory, m_table.field(0, ColMac), history_kind::kDeleted, "Deleted: " + m_table.field(0, ColName));
        m_table.removeDevice(0);
    }
    // One save for all removals, and none when no device had an entry.
    if (storeChanged)
        store.save();
    emit configurationListCleared();
    if (monitorShown)
        emit configurationViewRequested();
    emit memoCleared();
    m_table.setSelectedRow(DeviceTable::kNoRow);
    m_host.setDeleting(false);
}

void DeviceList::clearAllCredentials()
{
    // A shown monitor is stopped and the configuration view shown in its place; otherwise the
    // configuration values on show are cleared.
    if (m_host.isMonitorShown()) {
        emit monitoringStopRequested();
        emit configurationViewRequested();
    } else {
        emit configurationValuesCleared();
    }
    // Empties the file even after a failed load, since clearFile marks the store readable.
    m_credentials.clearFile();
    recordHistory(m_directory, "", history_kind::kCredentialsCleared, "Stored credentials of every device forgotten");
    // Cleared so the selected device's credentials are not sent again.
    m_slots.first().clearCredentials();
    // Every row now shows the status of a device with no stored credentials.
    for (int row = 0; row < m_table.count(); ++row)
        m_table.setField(row, ColStatus, std::string(kStatusEmptyId));
}

void DeviceList::refreshOrSwitchConfiguration()
{
    if (m_host.isMonitorShown())
        emit configurationViewRequested();
    else
        emit configurationRefreshRequested();
}

void DeviceList::refillPortFilter()
{
    QStringList entries;
    // The filter entries follow from the selected row's port count.
    for (const std::string& entry : portFilterEntries(m_table.field(m_table.selectedRow(), ColPortCount)))
        entries.append(QString::fromStdString(entry));
    emit portFilterRefilled(entries);
}

}  // namespace quenda
