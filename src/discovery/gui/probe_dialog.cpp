/*
 * Builds the Probe dialog around a ProbeSession and a ProbeListModel that reads the session's
 * rows. The constructor lays out the widgets, sizes the list, wires the session's signals to
 * labels and buttons, then starts the first probe at once. The interface box decides whether a
 * probe goes through every interface or one. While the session probes, updateButtons disables the
 * controls and runs a timer whose ticks, like each appended or reset row, redraw the window bar
 * and answer count. reject refuses to close until the window ends.
 */
#include "discovery/gui/probe_dialog.h"

#include "ui/gui/screen_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/gui/column_widths.h"

namespace quenda {

namespace {

constexpr int kProgressTickMs = 100;
// Columns from this index on are hidden, except the interface column, which stays visible.
constexpr int kFirstHiddenColumn = 3;
constexpr int kInterfaceColumn = ProbeListModel::kInterfaceColumn;
constexpr int kIpColumn = 1;
constexpr int kMacColumn = 2;
constexpr int kRowsInSight = 8;
// Rows the list keeps in sight on a screen too small for kRowsInSight: it scrolls.
constexpr int kLeastRowsInSight = 3;
// Height of the status label, in text lines.
constexpr int kStatusLines = 2;

}  // namespace

// m_model is declared after m_session, so the session already exists when the model is built over
// it.
ProbeDialog::ProbeDialog(Prompter& prompter, ProbeRunningHook probeRunning, DeviceRowSink& table, ProbeTimings timings,
                         QWidget* parent)
    : QDialog(parent), m_session(prompter, std::move(probeRunning), timings), m_model(m_session), m_table(table)
{
    setWindowTitle("Probe");
    buildLayout();
    setUpList();

    connect(m_selectAll, &QCheckBox::toggled, this, [this](bool checked) { m_session.setAllChecked(checked); });
    connect(m_start, &QPushButton::clicked, this, &ProbeDialog::startProbe);
    connect(m_add, &QPushButton::clicked, this, [this] { m_session.addChecked(m_table); });
    connect(m_close, &QPushButton::clicked, this, &ProbeDialog::reject);
    connect(&m_session, &ProbeSession::probingChanged, this, &ProbeDialog::updateButtons);
    connect(&m_session, &ProbeSession::statusChanged, this, &ProbeDialog::showStatus);
    connect(&m_session, &ProbeSession::rowAppended, this, &ProbeDialog::showProgress);
    connect(&m_session, &ProbeSession::rowsReset, this, &ProbeDialog::showProgress);
    m_progressTimer.setInterval(kProgressTickMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &ProbeDialog::showProgress);

    // The probe starts only after every connection is made, so the controls and timer already
    // follow this first window.
    startProbe();
}

void ProbeDialog::startProbe()
{
    // "All interfaces" carries an empty QString as its data. An empty choice therefore means
    // start() with no interface named.
    const QString chosen = m_interface->currentData().toString();
    if (chosen.isEmpty()) {
        m_session.start();
        return;
    }
    const std::string name = chosen.toStdString();
    // A span of exactly one name, viewing the local string.
    m_session.start(std::span<const std::string>(&name, 1));
}

void ProbeDialog::buildLayout()
{
    m_selectAll = new QCheckBox("Select All", this);
    m_interface = new QComboBox(this);
    m_interface->addItem("All interfaces", QString());
    // One item per interface that probeInterfaces returns; its name is both the item's text and
    // its data.
    for (const NetworkInterfaceInfo& interface : probeInterfaces(m_session.interfaces())) {
        const QString name = QString::fromStdString(interface.name);
        m_interface->addItem(name, name);
    }
    m_interface->setToolTip("The network interfaces the probe goes out through");
    m_list = new QTableView(this);
    m_start = new QPushButton("Start", this);
    m_add = new QPushButton("Add", this);
    m_close = new QPushButton("Close", this);
    m_status = new QLabel(this);
    m_answers = new QLabel(this);
    m_windowBar = new QProgressBar(this);
    // The range is the whole window in ms. showProgress sets the value to the time left, so the
    // bar empties as the window runs.
    m_windowBar->setRange(0, m_session.windowMs());
    m_windowBar->setTextVisible(false);

    auto* progress = new QHBoxLayout;
    progress->addWidget(m_windowBar, 1);
    progress->addWidget(m_answers);
    // The status line has a row of its own: with a count of bad answers it outgrows the
    // space beside the buttons. Its height is fixed, so that a longer text never makes the
    // dialog grow.
    m_status->setWordWrap(true);
    m_status->setFixedHeight(kStatusLines * m_status->fontMetrics().lineSpacing());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_add);
    buttons->addWidget(m_close);
    auto* top = new QHBoxLayout;
    top->addWidget(m_selectAll);
    top->addStretch(1);
    auto* interfaceLabel = new QLabel("&Interface:", this);
    interfaceLabel->setBuddy(m_interface);
    top->addWidget(interfaceLabel);
    top->addWidget(m_interface);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(progress);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
}

void ProbeDialog::setUpList()
{
    m_list->setModel(&m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = m_list->horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(true);
    for (int column = 0; column < ProbeListModel::kColumnCount; ++column) {
        m_list->setColumnWidth(column, columnWidth(column));
        // Hidden columns are fixed in size, so they cannot be resized.
        if (column >= kFirstHiddenColumn && column != kInterfaceColumn) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->setSectionHidden(column, true);
        }
    }
    // Opens with kRowsInSight rows where the screen has room for them.
    m_list->setMinimumSize(listSize(kRowsInSight));
    // sizeHint is taken while the list demands kRowsInSight rows. The minimum then drops to
    // kLeastRowsInSight, so only the opening size asks for the larger list.
    const QSize wanted = sizeHint();
    m_list->setMinimumSize(listSize(kLeastRowsInSight));
    resize(sizeWithinScreen(*this, wanted));
}

int ProbeDialog::columnWidth(int column) const
{
    // IP and MAC widths are computed by ipColumnWidth and macColumnWidth from the list and the
    // stated width; other columns keep the stated width.
    const int stated = ProbeListModel::kWidths[static_cast<size_t>(column)];
    if (column == kIpColumn)
        return ipColumnWidth(*m_list, stated);
    if (column == kMacColumn)
        return macColumnWidth(*m_list, stated);
    return stated;
}

// The list's size with every visible column whole and ROWS rows in sight; the width keeps
// room for the vertical scroll bar that more rows bring, so that it never hides a column.
QSize ProbeDialog::listSize(int rows) const
{
    // The frame is counted on both sides.
    const int frame = 2 * m_list->frameWidth();
    int width = frame + m_list->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < kFirstHiddenColumn; ++column)
        width += m_list->columnWidth(column);
    // The interface column is the only visible column past kFirstHiddenColumn, so it is added on
    // its own.
    width += m_list->columnWidth(kInterfaceColumn);
    const int height =
        frame + m_list->horizontalHeader()->sizeHint().height() + rows * m_list->verticalHeader()->defaultSectionSize();
    return {width, height};
}

void ProbeDialog::reject()
{
    // Escape and the window's close button also end here, so none of them closes the dialog while
    // the window runs.
    if (!m_session.isProbing())
        QDialog::reject();
}

void ProbeDialog::updateButtons(bool probing)
{
    // Select All and the interface box are locked too, so neither the ticks nor the interface
    // change while answers arrive.
    for (QWidget* control : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_add),
                             static_cast<QWidget*>(m_close), static_cast<QWidget*>(m_selectAll),
                             static_cast<QWidget*>(m_interface)})
        control->setEnabled(!probing);
    // The timer runs only while probing. Between probes the display changes only on row signals.
    if (probing)
        m_progressTimer.start();
    else
        m_progressTimer.stop();
    // A last redraw when probing ends leaves the bar at the time left that the session then
    // reports.
    showProgress();
}

void ProbeDialog::showStatus()
{
    m_status->setText(QString::fromStdString(m_session.statusText()));
    // An empty style sheet restores the default look after a failure.
    m_status->setStyleSheet(m_session.failed() ? "color: red; background: transparent;" : QString());
}

void ProbeDialog::showProgress()
{
    m_windowBar->setValue(m_session.remainingMs());
    const int answers = static_cast<int>(m_session.rows().size());
    // Reads "1 answer" for exactly one, otherwise "N answers", for example "0 answers".
    m_answers->setText(QString("%1 %2").arg(answers).arg(answers == 1 ? "answer" : "answers"));
}

}  // namespace quenda
