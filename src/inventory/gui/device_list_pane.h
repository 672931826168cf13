#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

#include "inventory/delayed_context_menu.h"

class QLineEdit;
class QMenu;

namespace quenda {

class DeviceFilterModel;
class DeviceList;
class StateFlag;
class DeviceListView;

// The docked device list pane: shows the console's device table below a filter box, reads
// "Registration.txt" when created, passes selections, clicks and header clicks to the device
// list's flows, and opens the "Device" menu a moment after a right-click on a row. Several
// rows can be chosen with Shift and Ctrl: the current one is the selected device of the
// single-device views, all of them are what the fleet commands act on. The header's context
// menu chooses the optional columns.
class DeviceListPane final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceListPane)

public:
    // Space left free between the list and the pane's right and bottom edges.
    static constexpr int kListMargin = 20;
    // Space between the filter box and the list below it.
    static constexpr int kFilterGap = 4;
    // How long the keyboard's selection must rest on a row before the row is selected (and
    // its password asked for): moving through the list with the arrow keys asks only once.
    static constexpr std::chrono::milliseconds kKeyboardRestDelay{300};

    // Right-clicks, key presses and clicks are ignored while busy.
    DeviceListPane(DeviceList& list, const StateFlag& busy, QWidget* parent = nullptr,
                   std::chrono::milliseconds menuDelay = DelayedContextMenu::kDefaultDelay,
                   std::chrono::milliseconds keyboardRestDelay = kKeyboardRestDelay);
    // Asked before another device is selected; false keeps the selection where it is.
    void setSelectionGuard(std::function<bool()> guard) { m_selectionGuard = std::move(guard); }
    // The keyboard's selection waiting to rest.
    const QTimer& keyboardRestTimer() const { return m_restTimer; }

    DeviceListView* view() const { return m_view; }
    QLineEdit* filterBox() const { return m_filter; }
    DeviceFilterModel& filterModel() const { return *m_filterModel; }
    // The table rows of the devices chosen in the list, in table order; the selected device
    // alone when no row is chosen (a click on empty space, or the device filtered out).
    QList<int> chosenTableRows() const;
    // The header's context menu of optional columns (built when first asked for).
    QMenu* columnMenu();
    // Shows the optional columns with these keys and hides the others.
    void setShownColumns(const QStringList& keys);
    QStringList shownColumns() const;
    // The pane's width that shows the list's columns whole.
    int fittingWidth() const;
    // As wide as fittingWidth(), so that a dock can open the pane with whole columns.
    QSize sizeHint() const override;
    // The height for the header and kLeastRowsInSight rows, kept as the widget's property
    // kLeastDockedHeight: docked in a side column the pane is not made lower.
    int leastHeight() const;
    static constexpr int kLeastRowsInSight = 5;
    static constexpr auto kLeastDockedHeight = "leastDockedHeight";
    DelayedContextMenu& contextMenuTimer() { return m_menuTimer; }
    // The "Device" popup menu; the pane does not own the actions in it.
    void setContextMenu(QMenu* menu) { m_menu = menu; }
    QMenu* contextMenu() const { return m_menu; }

signals:
    // The chosen rows changed (what the fleet commands act on).
    void chosenRowsChanged();
    // The person showed or hid an optional column.
    void shownColumnsChanged(const QStringList& keys);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onViewSelectionChanged();
    void onRowClicked(int row);
    void selectRestingRow();
    // Whether the row may become the selected one (see setSelectionGuard()); when not, the
    // list goes back to the selected row.
    bool mayMoveSelectionTo(int row);
    void markSelectedRow();
    void layOutChildren();
    int filterHeight() const;
    // The table row of a row of the view, or -1.
    int tableRowOf(int viewRow) const;
    // The device the chosen rows make the selected one: the current row when it is chosen,
    // else the selected device while it stays chosen, else the first chosen row; -1 for none.
    int currentChoice() const;

    DeviceList& m_list;
    const StateFlag& m_busy;
    DeviceListView* m_view;
    QLineEdit* m_filter;
    DeviceFilterModel* m_filterModel;
    QMenu* m_columnMenu = nullptr;
    DelayedContextMenu m_menuTimer;
    QMenu* m_menu = nullptr;
    bool m_markingSelection = false;
    QTimer m_restTimer;
    int m_restingRow = -1;
    // The selection was changed by the press whose click comes next.
    bool m_selectedByPress = false;
    // The selection of the press whose click comes next was refused.
    bool m_pressRefused = false;
    std::function<bool()> m_selectionGuard;
};

}  // namespace quenda
