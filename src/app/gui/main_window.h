#pragma once

#include <QMainWindow>

#include <map>
#include <memory>

#include "app/command_table.h"
#include "management/management_session.h"
#include "app/window_state.h"
#include "app/window_state_store.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QStackedWidget;

namespace quenda {

class CFVConfiguration;
class CFVMonitor;
class Console;
class LockKeyIndicators;
class ViewSwitcher;

enum class Pane { DeviceList, Trap, Memo, LocatingServer };

class ConfigurationFileChooser;

// How a main window is put together; tests shorten the periods, script the file dialogs, or
// leave the management of devices out to try a pane's own wiring.
struct FrameOptions {
    EngineTimings timings;
    std::shared_ptr<ConfigurationFileChooser> fileChooser;  // file dialogs when empty
    bool manageDevices = true;
};

// The main window (CMainFrame): menus, toolbar, status bar, the view switcher over the lower
// pane, and the four docking panes. Command actions that belong to a subsystem are reported
// through commandTriggered(); the subsystem connects its handler.
class CMainFrame final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMainFrame)

public:
    static constexpr auto kTitle = "Quenda Manager V2";

    explicit CMainFrame(Console& console, QWidget* parent = nullptr, FrameOptions options = {});
    ~CMainFrame() override;

    QAction* action(CommandId id) const { return m_actions.at(id); }
    ManagementSession& session() { return *m_session; }
    QDockWidget* dock(Pane pane) const { return m_docks.at(pane); }
    void setPaneWidget(Pane pane, QWidget* widget);
    QComboBox* classFilter() const { return m_classFilter; }
    QComboBox* portFilter() const { return m_portFilter; }
    ViewSwitcher* viewSwitcher() const { return m_switcher; }
    CFVConfiguration* configurationView() const { return m_configurationView; }
    CFVMonitor* monitorPane() const { return m_monitorPane; }
    QWidget* currentLowerPane() const;
    PaneVisibility paneVisibility() const;
    WindowRect placement() const { return m_placement; }

    // Re-evaluates which commands are enabled and which panes are ticked.
    void refreshCommandStates();
    // Selects the configuration button and shows the configuration view (as a click does).
    void showConfigurationView();
    void showMonitorPane();

signals:
    void commandTriggered(quenda::CommandId id);
    void classChosen(int index);
    void portChosen(int index);
    // The configuration view should refresh for the selected device.
    void configurationRefreshRequested();
    void monitorRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void buildClientArea();
    void createActions();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void createPanes(const PaneVisibility& visibility);
    void placeWindow();
    // Pane sizes and places as they were at the last close; visibility stays that of
    // "LastViewStatus".
    void restoreDockLayout();
    void onCommand(CommandId id);
    void onClassFilterChosen(int index);
    void cycleFocus(int step);
    void showAbout();
    void toggleDock(Pane pane, bool shown);

    Console& m_console;
    WindowStateStore m_stateStore;
    WindowRect m_placement;
    bool m_placementFitted = false;
    std::map<CommandId, QAction*> m_actions;
    std::map<Pane, QDockWidget*> m_docks;
    QComboBox* m_classFilter = nullptr;
    QComboBox* m_portFilter = nullptr;
    ViewSwitcher* m_switcher = nullptr;
    QStackedWidget* m_lowerPane = nullptr;
    CFVConfiguration* m_configurationView = nullptr;
    CFVMonitor* m_monitorPane = nullptr;
    QToolBar* m_toolbar = nullptr;
    LockKeyIndicators* m_lockIndicators = nullptr;
    ManagementSession* m_session = nullptr;
};

}  // namespace quenda
