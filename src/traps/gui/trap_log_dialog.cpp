/*
 * Lets the user pick a device and a day, loads that day's trap log through the log browser and
 * shows it in the log view. Searches run in the browser, and their match becomes the view's
 * selection. F3 searches again from the end of the current selection. Delete removes the file
 * shown and clears the view.
 */
#include "traps/gui/trap_log_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "common/prompter.h"
#include "common/working_directory.h"
#include "inventory/device_table.h"
#include "traps/gui/trap_log_view.h"

namespace quenda {

TrapLogDialog::TrapLogDialog(const WorkingDirectory& directory, Prompter& prompter, const DeviceTable& devices,
                             QWidget* parent)
    : QDialog(parent)
    , m_browser(directory.path(), prompter)
    , m_device(new QComboBox(this))
    , m_date(new QDateEdit(QDate::currentDate(), this))
    , m_search(new QLineEdit(this))
    , m_content(new TrapLogView(this))
{
    setWindowTitle("SNMP Trap");
    setObjectName("TrapLogDialog");
    // The first two entries are fixed, so device MAC addresses start at index 2, in the table's
    // row order.
    m_device->addItem("All of the probed Device");
    m_device->addItem("Others");
    for (const DeviceRow& row : devices.rows())
        m_device->addItem(QString::fromStdString(row.field(ColMac)));
    // Set before the signals are connected, so no load runs until the explicit one at the end of
    // the constructor.
    m_device->setCurrentIndex(0);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat("yyyy-MM-dd");

    auto* find = new QPushButton("Find", this);
    auto* remove = new QPushButton("Delete", this);
    auto* close = new QPushButton("Close", this);
    // With auto-default off, Enter in the search field triggers only the search, not Delete or
    // Close.
    find->setAutoDefault(false);
    remove->setAutoDefault(false);
    close->setAutoDefault(false);

    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel("Device", this));
    choices->addWidget(m_device, 1);
    choices->addWidget(new QLabel("Date", this));
    choices->addWidget(m_date);
    auto* search = new QHBoxLayout;
    search->addWidget(m_search, 1);
    search->addWidget(find);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(remove);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(search);
    layout->addWidget(m_content, 1);
    layout->addLayout(buttons);
    resize(640, 520);

    connect(m_device, &QComboBox::currentIndexChanged, this, &TrapLogDialog::load);
    connect(m_date, &QDateEdit::dateChanged, this, &TrapLogDialog::load);
    connect(find, &QPushButton::clicked, this, &TrapLogDialog::find);
    connect(m_search, &QLineEdit::returnPressed, this, &TrapLogDialog::find);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, &TrapLogDialog::findNext);
    connect(remove, &QPushButton::clicked, this, &TrapLogDialog::deleteFile);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

TrapLogChoice TrapLogDialog::currentChoice() const
{
    const int index = m_device->currentIndex();
    // An empty combo box, at index -1, is treated like the first entry.
    if (index <= 0)
        return {TrapLogChoice::Kind::AllDevices, {}};
    if (index == 1)
        return {TrapLogChoice::Kind::Others, {}};
    // For example, index 2 is the first device of the table, and its MAC text is passed on as the
    // device.
    return {TrapLogChoice::Kind::Device, m_device->itemText(index).toStdString()};
}

void TrapLogDialog::load()
{
    const QDate date = m_date->date();
    // The browser takes the date as year, month and day.
    m_browser.load(currentChoice(), {date.year(), date.month(), date.day()});
    m_content->setText(m_browser.text());
}

void TrapLogDialog::find()
{
    const auto match = m_browser.search(m_search->text().toStdString());
    // No match clears the selection, which scrolls the view back to the top; focus moves to the
    // view only on a match.
    m_content->select(match ? std::optional(TrapLogView::Selection{match->position, match->length}) : std::nullopt);
    if (match)
        m_content->setFocus(Qt::OtherFocusReason);
}

void TrapLogDialog::findNext()
{
    // The browser is told where the current selection ends before searching again: 125 for a match
    // at 120 of length 5, or 0 with nothing selected.
    m_browser.continueFrom(m_content->selectionEnd());
    find();
}

void TrapLogDialog::deleteFile()
{
    // The view is cleared only when the browser reports that the deletion worked; otherwise the
    // text stays.
    if (m_browser.deleteCurrent())
        m_content->setText({});
}

}  // namespace quenda
