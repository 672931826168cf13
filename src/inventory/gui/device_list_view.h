#pragma once

#include <QStringList>
#include <QTableView>

#include <functional>

namespace quenda {

// The list of the device list pane: full-row selection of one or more rows; columns "Device",
// "IP" and "MAC" visible (the IP and MAC columns wide enough for any address, the last column
// in sight stretched to the edge), the other columns present with zero width and locked unless
// chosen to be shown. While a request is
// outstanding it takes no mouse buttons and no keys; left double-clicks are never taken.
class DeviceListView final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceListView)

public:
    static constexpr int kNameWidth = 110;
    static constexpr int kIpWidth = 100;
    static constexpr int kMacWidth = 100;

    explicit DeviceListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // The width that shows every visible column whole, with room for a vertical scroll bar.
    int fittingWidth() const;
    // The optional columns in sight, by key (see deviceListColumns()); the others are hidden.
    void setShownColumns(const QStringList& keys);
    const QStringList& shownColumns() const { return m_shownKeys; }
    bool isColumnShown(int tableColumn) const;
    void setBusyCheck(std::function<bool()> isBusy) { m_isBusy = std::move(isBusy); }
    // A left button press is being handled (until its click is reported).
    bool isPressing() const { return m_pressing; }
    // A key press is being handled: a selection change now comes from the keyboard.
    bool isMovingByKeyboard() const { return m_keyMoving; }

signals:
    // A left button press begins (its click, if any, follows as rowClicked).
    void leftPressed();
    // A left click: the row hit, or -1 for empty space.
    void rowClicked(int row);
    // A right click on a row, at the global position.
    void rowRightClicked(QPoint globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layOutColumns();
    int chosenColumnWidth(int tableColumn) const;
    bool isBusy() const { return m_isBusy && m_isBusy(); }

    std::function<bool()> m_isBusy;
    QStringList m_shownKeys;
    bool m_pressing = false;
    bool m_keyMoving = false;
};

}  // namespace quenda
