#pragma once

#include <QObject>
#include <QStringList>

#include <optional>
#include <string>

#include "common/working_directory.h"
#include "inventory/credential_slot_table.h"
#include "inventory/credential_store.h"
#include "inventory/device_list_format.h"
#include "inventory/device_table.h"
#include "inventory/moved_device_marks.h"

namespace quenda {

class DeviceListHost;
class Prompter;

// The flows of the device list: reading and writing "Registration.txt", selecting a row and
// checking its credentials, sorting, Delete, Delete All and Clear. What these flows ask of
// other panes (the configuration view, the monitor, the memo, the port filter) goes out as
// signals; the window connects them.
class DeviceList final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceList)

public:
    static constexpr auto kFileName = "Registration.txt";
    static constexpr auto kRejectedFileName = "Registration.rejected.txt";
    static constexpr auto kErrorCaption = "Error";
    static constexpr auto kTableFullText =
        "The device list is full (700 devices). Delete a device before adding another one.";
    static constexpr auto kWriteFailedText = "Fail to write Registration.txt! The device list is not saved.";

    DeviceList(DeviceTable& table, CredentialSlotTable& credentialSlots, Prompter& prompter, WorkingDirectory directory,
               DeviceListHost& host, QObject* parent = nullptr);

    DeviceTable& table() { return m_table; }
    const DeviceTable& table() const { return m_table; }

    // Fills the table from "Registration.txt" (a missing file gives an empty table). Lines
    // that hold no whole device are moved to "Registration.rejected.txt", with a message
    // naming them. False, with a message, when a folder, FIFO or device is in the file's place,
    // or when the file exists but cannot be read: such a file is then never written.
    bool readDeviceList();
    // Writes the table to "Registration.txt", each row's status from the credentials store;
    // tells the user when the file cannot be written.
    bool writeDeviceList();
    // What the console does at exit: writes the file only when the table changed since it
    // was read or written and the text to write differs from the file's (a status shown only
    // in the table, such as "STATUS_GET_SUCCESS", does not count).
    bool writeDeviceListIfChanged();

    // A location report says the device of the row is at address: the row takes it, and the
    // device is marked as moved by a report, so that its stored credentials are not sent
    // there before the operator agreed (see checkCredentials). A move that cannot be marked
    // is not made. True when the row's address changed.
    bool moveByReport(int row, const std::string& address);
    static constexpr auto kMovedCaption = "Warning";

    // Adds a device found by probe or quick connect; a full table refuses it with a message.
    // Returns the new row's index or -1.
    int addDevice(DeviceRow row);

    // The list reports that a row became selected and focused.
    void select(int row);
    // A click in the list: row is the row hit, or -1 for empty space.
    void click(int row);
    // Any other change notification of the list (rows going away, selection lost).
    void listChanged();

    enum class CredentialCheck { Ready, Cancelled };
    // Runs the credentials check for the selected row: Ready when credentials are in place,
    // Cancelled when the prompt was cancelled (or nothing is selected). Stored credentials of
    // a device that a location report moved go to its new address only when the operator
    // answers the question (QuestionId::TrustMovedDevice) with Yes; No cancels.
    CredentialCheck checkCredentials();
    // Set when the device refused the credentials: the next check prompts, saying so.
    void setAuthenticationFailed(bool failed) { m_authenticationFailed = failed; }
    bool authenticationFailed() const { return m_authenticationFailed; }

    // A click on a column header: sorts by it, ascending and descending in turn (one toggle
    // for all columns); the selected device stays selected.
    void sortByColumn(int column);
    bool nextSortAscending() const { return m_sortAscending; }
    bool isSorting() const { return m_sorting; }
    bool isHandlingSelection() const { return m_handlingSelection; }

    void deleteSelected();
    void deleteAll();
    void clearAllCredentials();

    std::string credentialStorePath() const;
    // The one credentials store of the run; load() it before use (it reads the file again
    // only when the file changed since it was last read or written).
    CredentialStore& credentialStore() { return m_credentials; }

signals:
    // Hooks for the panes that later parts of the console fill in; each is only a request.
    void monitoringStopRequested();
    void monitorPortSelectionReset();
    // The configuration view is in the lower pane and should refresh for the selected device.
    void configurationRefreshRequested();
    // The monitor is in the lower pane and should refresh for the selected device.
    void monitorRefreshRequested();
    // The lower pane should switch back to the configuration view, which then refreshes.
    void configurationViewRequested();
    // Delete: the configuration view's list should be emptied.
    void configurationListCleared();
    // Clear: the value column of every configuration row should be emptied.
    void configurationValuesCleared();
    void memoCleared();
    // The selected row changed (or was selected again): the main window shows its memo.
    void selectionChanged(int row);
    // New entries of the toolbar's port filter: choose the first and disable the filter.
    void portFilterRefilled(const QStringList& entries);
    // The list should mark the selected row as selected again.
    void selectionRemarkRequested();

private:
    bool trustsPresentAddress(int row);
    void refreshOrSwitchConfiguration();
    void refillPortFilter();
    void leaveMonitorForNewSelection();
    void removeRowWithFiles(int row);
    void keepRejectedLines(const std::vector<RejectedLine>& rejected);
    std::string deviceListText() const;
    bool writeText(std::string text);
    void readInterfaceFile();
    bool writeInterfaceFileIfChanged();

    DeviceTable& m_table;
    CredentialSlotTable& m_slots;
    Prompter& m_prompter;
    WorkingDirectory m_directory;
    DeviceListHost& m_host;
    mutable CredentialStore m_credentials;  // reads the file again only when it changed
    MovedDeviceMarks m_movedMarks;
    bool m_movedMarksReported = false;
    std::string m_unreadFileText;
    // Lines were moved out of the file on reading: the next write-back leaves them out.
    bool m_rejectedLinesMoved = false;
    // The file is there but could not be read: writing would replace what it holds.
    bool m_fileUnreadable = false;
    // The file's text as last read or written; nullopt when there was no file.
    std::optional<std::string> m_fileText;
    // The same for the interfaces file beside it; it is never written when it could not be read.
    std::optional<std::string> m_interfaceFileText;
    bool m_interfaceFileUnreadable = false;
    bool m_sortAscending = true;
    bool m_sorting = false;
    bool m_handlingSelection = false;
    bool m_authenticationFailed = false;
};

}  // namespace quenda
