#pragma once

#include <QTableView>

class QStandardItemModel;

namespace quenda {

// The configuration view: the device's parameters as class, parameter and value rows.
class CFVConfiguration final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFVConfiguration)

public:
    static constexpr auto kEmptyText = "No Device is selected. Select a device.";

    explicit CFVConfiguration(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStandardItemModel* m_emptyModel;
};

}  // namespace quenda
