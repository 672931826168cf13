#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

#include "management/configuration_load.h"

class QTableWidget;

namespace quenda {

// How a command on several devices ended, one row per device: the device and its result.
class FleetResultDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FleetResultDialog)

public:
    using Results = std::vector<std::pair<std::string, DeviceWriteResult>>;

    // resultText names a result ("written", "rebooted"...).
    FleetResultDialog(const QString& title, const Results& results, QString (*resultText)(DeviceWriteResult),
                      QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table;
};

}  // namespace quenda
