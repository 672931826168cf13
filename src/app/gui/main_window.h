#pragma once

#include <QMainWindow>

#include <map>

#include "app/command_table.h"
#include "app/gui/command_registry.h"
#include "app/gui/pane_host.h"
#include "app/window_state.h"
#include "app/window_state_store.h"

class QAction;
class QComboBox;
class QDockWidget;
class QStackedWidget;

namespace quenda {

class CommandRegistry;
class LockKeyIndicators;
class LowerPaneState;
class Shell;
class StateFlag;
class ViewSwitcher;

// The main window: menus, toolbar and status bar over the command registry, the view
// switcher over the lower pane, and the four docking panes. It knows no subsystem: they put
// their commands and panes in through shell() (see app/gui/composition.h).
class MainWindow final : public QMainWindow, public PaneHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    static constexpr auto kTitle = "Quenda Manager V2";

    // The lower pane's choice goes to lowerPane; the view buttons do nothing while busy.
    // context feeds the enabling rules of the command table.
    MainWindow(LowerPaneState& lowerPane, const StateFlag& busy, CommandContextSource context,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    Shell& shell() const { return *m_shell; }
    CommandRegistry& commands() const { return *m_commands; }
    QAction* action(CommandId id) const;
    QDockWidget* dock(Pane pane) const { return m_docks.at(pane); }
    QComboBox* classFilter() const { return m_classFilter; }
    QComboBox* portFilter() const { return m_portFilter; }
    ViewSwitcher* viewSwitcher() const { return m_switcher; }
    QWidget* lowerView(LowerPane pane) const;
    QWidget* currentLowerPane() const;
    PaneVisibility paneVisibility() const;
    WindowRect placement() const { return m_placement; }

    // Called once every subsystem has put its panes in: places the window as it was left, gives
    // the panes their caption strips and sizes, and restores their layout.
    void finishLayout();
    // Re-evaluates which commands are enabled and which panes are ticked.
    void refreshCommandStates();
    // Selects the configuration button and shows the configuration view (as a click does).
    void showConfigurationView() { showLowerView(LowerPane::Configuration); }
    void showMonitorPane() { showLowerView(LowerPane::Monitor); }

    void setPaneWidget(Pane pane, QWidget* widget) override;
    void setPaneShown(Pane pane, bool shown) override;
    void setLowerView(LowerPane pane, QWidget* view) override;
    void showLowerView(LowerPane pane) override;

signals:
    // The window is closing: the console shuts down before the window state is saved.
    void closing();
    // The window is being destroyed; its panes and commands are still there.
    void destroying();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void buildClientArea();
    void registerWindowCommands();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void createPanes(const PaneVisibility& visibility);
    void placeWindow();
    // Pane sizes and places as they were at the last close; visibility stays that of
    // "LastViewStatus".
    void restoreDockLayout();
    void updateCheckMarks();
    void cycleFocus(int step);
    void showAbout();
    void toggleDock(Pane pane, bool shown);

    LowerPaneState& m_lowerPaneState;
    const StateFlag& m_busy;
    WindowStateStore m_stateStore;
    WindowRect m_placement;
    bool m_placementFitted = false;
    CommandRegistry* m_commands = nullptr;
    Shell* m_shell = nullptr;
    std::map<Pane, QDockWidget*> m_docks;
    std::map<LowerPane, QWidget*> m_lowerViews;
    QComboBox* m_classFilter = nullptr;
    QComboBox* m_portFilter = nullptr;
    ViewSwitcher* m_switcher = nullptr;
    QStackedWidget* m_lowerPane = nullptr;
    QToolBar* m_toolbar = nullptr;
    LockKeyIndicators* m_lockIndicators = nullptr;
};

}  // namespace quenda
