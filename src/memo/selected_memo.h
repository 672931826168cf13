#pragma once

#include <QObject>
#include <QString>

namespace quenda {

class DeviceTable;
class MemoStore;

// The note the memo pane shows: the selected device's memo, followed through every change of
// the selection (another row, the selected row deleted, the table emptied or sorted); empty
// when no row is selected or the device has no note. Line breaks as LF.
class SelectedMemo final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectedMemo)

public:
    SelectedMemo(const DeviceTable& table, const MemoStore& store, QObject* parent = nullptr);

    const QString& text() const { return m_text; }
    // Reads the selected device's note again (after the Memo dialog saved it).
    void reload();

signals:
    void textChanged(const QString& text);

private:
    const DeviceTable& m_table;
    const MemoStore& m_store;
    QString m_text;
};

}  // namespace quenda
