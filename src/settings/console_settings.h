#pragma once

#include <QObject>
#include <QString>

#include "common/atomic_file.h"
#include "settings/options_form.h"
#include "settings/settings_file.h"

namespace quenda {

class Prompter;

// The nine settings the console keeps from "settings.txt", and the Options dialog's Set:
// one copy of its checks, messages, defaults and file write, used by the dialog and by
// `quenda settings NAME=VALUE`.
//
// Signals emitted by a Set that wrote the file, after the new values are stored (lines()
// already returns them); the parts that use the settings connect to them:
//  - trapReceiverChanged(enabled, community), by every Set. Enabled: (re)start the trap
//    receiver session with that community. Disabled: stop it if it runs and hide the "Trap"
//    pane.
//  - locatingServerChanged(enabled, port). Disabled, by every Set that leaves the server
//    disabled: stop listening if it listens, and hide the "Locating Server" pane. Enabled:
//    start listening on the port; emitted when the server was disabled when the dialog
//    opened, and also when it stays enabled with another port, so that the new port takes
//    effect at once instead of at the next start.
//  - monitorIntervalChanged(seconds), when line 9 changed: the monitor polls with the new
//    period (seconds x 1000 ms) from its next timer start.
//  - changed(): any line may have changed (start-up read included); the command enabling
//    rules read lines 1 and 7.
class ConsoleSettings final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConsoleSettings)

public:
    enum class SetResult { Saved, Refused, NotWritten };
    struct SetOutcome {
        SetResult result = SetResult::Saved;
        OptionsField refusedField = OptionsField::None;  // the field to focus after a refusal
    };

    ConsoleSettings(std::string path, Prompter& prompter, QObject* parent = nullptr);

    const std::string& path() const { return m_file.path(); }
    // Start-up read: the nine lines, all empty when the file cannot be opened; a file that is
    // there but cannot be read is reported, naming it and the reason.
    void read();
    // No "settings.txt" in the working directory.
    bool fileIsMissing() const;
    const SettingsLines& lines() const { return m_lines; }
    // The monitor interval of line 9 in seconds, clamped as monitorIntervalSeconds(line) does.
    int monitorInterval() const { return monitorIntervalSeconds(m_lines[SettingMonitorInterval]); }
    const std::string& line(SettingLine line) const { return m_lines[line]; }

    // Whether the platform can run the trap receiver (TrapServiceState::receiverSupported,
    // decided at start-up). When it cannot, the dialog's list is disabled on "Disable" and Set
    // writes "Disable" whatever the form says.
    void setTrapReceiverSupported(bool supported) { m_trapReceiverSupported = supported; }
    bool isTrapReceiverSupported() const { return m_trapReceiverSupported; }

    // The dialog's starting values, from the file as it is now (the dialog reads the file
    // when it opens, not the lines kept since start-up). Without a file: empty fields and
    // "Disable" in both lists.
    OptionsForm openForm() const;

    // Set: checks the form and shows the first refusal as a message box; writes
    // the nine lines atomically (a file that cannot be written is reported and nothing
    // changes, and a file that is there but cannot be read is reported and kept); stores them as the console's settings and emits the signals above.
    SetOutcome set(OptionsForm form);

signals:
    void changed();
    void trapReceiverChanged(bool enabled, const QString& community);
    void locatingServerChanged(bool enabled, quint16 port);
    void monitorIntervalChanged(int seconds);

private:
    void reportUnreadable(const FileRead& read) const;

    SettingsFile m_file;
    Prompter& m_prompter;
    SettingsLines m_lines;
    bool m_trapReceiverSupported = true;
};

}  // namespace quenda
