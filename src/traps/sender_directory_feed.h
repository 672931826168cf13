#pragma once

#include <QObject>

#include "traps/sender_directory.h"

namespace quenda {

class DeviceTable;

// Keeps a sender directory equal to the device table's IP and MAC columns: filled at once
// and again after every change of the table.
class SenderDirectoryFeed final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SenderDirectoryFeed)

public:
    SenderDirectoryFeed(const DeviceTable& table, SenderDirectory& directory, QObject* parent = nullptr);

    void refresh();

private:
    const DeviceTable& m_table;
    SenderDirectory& m_directory;
};

}  // namespace quenda
