#pragma once

#include <QObject>

#include "common/lower_pane.h"

namespace quenda {

// One yes/no state shared by the console's parts (busy, probe running, deleting...), with a
// signal for those whose enabling or behaviour follows it.
class StateFlag final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StateFlag)

public:
    explicit StateFlag(QObject* parent = nullptr) : QObject(parent) {}

    bool value() const { return m_value; }
    // Emits changed() only when the value really changes.
    void set(bool value);

signals:
    void changed(bool value);

private:
    bool m_value = false;
};

// Which view the lower pane shows.
class LowerPaneState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LowerPaneState)

public:
    explicit LowerPaneState(QObject* parent = nullptr) : QObject(parent) {}

    LowerPane value() const { return m_value; }
    bool isMonitorShown() const { return m_value == LowerPane::Monitor; }
    void set(LowerPane pane);

signals:
    void changed(quenda::LowerPane pane);

private:
    LowerPane m_value = LowerPane::Configuration;
};

// The flags of one console run that commands are enabled by and flows wait on.
struct ConsoleState {
    StateFlag busy;
    LowerPaneState lowerPane;
    // The values shown no longer belong to the selected device (a get is pending).
    StateFlag configurationStale;
    StateFlag monitorStale;
    StateFlag monitorPortSelected;
    // The monitor's Diagnosis window is open.
    StateFlag diagnosisOpen;
    // Delete or Delete All is running.
    StateFlag deleting;
    // Set by the Probe and Quick Connect dialogs while they probe; monitor polls wait for it.
    StateFlag probeRunning;
};

}  // namespace quenda
