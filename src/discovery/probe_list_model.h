#pragma once

#include <QAbstractTableModel>

#include <array>

namespace quenda {

class ProbeSession;

// The Probe dialog's list: the session's rows under the eight headers and the interface each
// device answered on, with a check box in the first column. Columns 3 to 7 are there for
// "Add" and stay hidden (width 0).
class ProbeListModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProbeListModel)

public:
    static constexpr int kColumnCount = 9;
    static constexpr int kInterfaceColumn = 8;
    static constexpr std::array<const char*, kColumnCount> kHeaders{
        "Device", "IP", "Mac", "ProductID", "Version", "ProtocolVer", "nPort", "searchType", "Interface"};
    static constexpr std::array<int, kColumnCount> kWidths{140, 110, 120, 0, 0, 0, 0, 0, 90};

    explicit ProbeListModel(ProbeSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ProbeSession& m_session;
};

}  // namespace quenda
