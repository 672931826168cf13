#pragma once

#include <QDialog>

#include "traps/trap_log_browser.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace quenda {

class DeviceTable;
class Prompter;
class WorkingDirectory;
class TrapLogView;

// The "SNMP Trap" dialog: one daily trap log at a time, chosen by device and date, with a
// search and the deletion of the file shown.
class TrapLogDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrapLogDialog)

public:
    // The device choice lists the devices of the table.
    TrapLogDialog(const WorkingDirectory& directory, Prompter& prompter, const DeviceTable& devices,
                  QWidget* parent = nullptr);

    QComboBox* deviceChoice() const { return m_device; }
    QDateEdit* datePicker() const { return m_date; }
    QLineEdit* searchText() const { return m_search; }
    TrapLogView* content() const { return m_content; }
    const TrapLogBrowser& browser() const { return m_browser; }

    void load();
    void find();
    void findNext();
    void deleteFile();

private:
    TrapLogChoice currentChoice() const;

    TrapLogBrowser m_browser;
    QComboBox* m_device = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_search = nullptr;
    TrapLogView* m_content = nullptr;
};

}  // namespace quenda
