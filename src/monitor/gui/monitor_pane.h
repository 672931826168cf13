#pragma once

#include <QTableView>

namespace quenda {

// The monitor pane: one row per serial port of the monitored device, one column per status
// item the device names.
class CFVMonitor final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFVMonitor)

public:
    explicit CFVMonitor(QWidget* parent = nullptr);
};

}  // namespace quenda
