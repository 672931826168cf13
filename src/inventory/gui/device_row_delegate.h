#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

namespace quenda {

// Draws the device icon in front of every row of the device list.
class DeviceRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceRowDelegate)

public:
    explicit DeviceRowDelegate(QObject* parent = nullptr);

    static QIcon deviceIcon();

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QIcon m_icon;
};

}  // namespace quenda
