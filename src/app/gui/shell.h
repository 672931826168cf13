#pragma once

#include <QObject>

#include "app/gui/pane_host.h"

class QComboBox;
class QWidget;

namespace quenda {

class CommandRegistry;

// What a subsystem sees of the main window: the command registry, the pane host, the class
// and port filters of the toolbar, the window as parent of dialogs, and the requests that
// pass between the lower pane's views.
class Shell final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Shell)

public:
    Shell(CommandRegistry& commands, PaneHost& panes, QWidget* window, QComboBox* classFilter, QComboBox* portFilter);

    CommandRegistry& commands() const { return m_commands; }
    PaneHost& panes() const { return m_panes; }
    QWidget* window() const { return m_window; }
    QComboBox* classFilter() const { return m_classFilter; }
    QComboBox* portFilter() const { return m_portFilter; }

    void showConfigurationView() { m_panes.showLowerView(LowerPane::Configuration); }
    void showMonitorPane() { m_panes.showLowerView(LowerPane::Monitor); }

signals:
    // The configuration view should refresh for the selected device.
    void configurationRefreshRequested();
    // The monitor button was clicked.
    void monitorRequested();
    // An entry of the class filter (or of the port filter) was chosen.
    void classChosen(int index);
    void portChosen(int index);

private:
    CommandRegistry& m_commands;
    PaneHost& m_panes;
    QWidget* m_window;
    QComboBox* m_classFilter;
    QComboBox* m_portFilter;
};

}  // namespace quenda
