#pragma once

#include <QAbstractTableModel>

namespace quenda {

class SweepSession;

// The devices a sweep found, under the Probe list's headers "Device", "IP", "Mac",
// "ProductID", "Version" and "ProtocolVer" (the search type is always "Quick", the port count
// known for few products: neither is shown).
class SweepListModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SweepListModel)

public:
    static constexpr int kColumnCount = 6;

    explicit SweepListModel(SweepSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SweepSession& m_session;
};

}  // namespace quenda
