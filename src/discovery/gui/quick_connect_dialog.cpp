/*
 * Builds the Quick Connect dialog, which probes either one address through a QuickConnectSession
 * or a whole range through a SweepSession; a SweepListModel lists the sweep's rows. start() picks
 * the mode from the typed text and records it in m_sweeping, which then steers add, showStatus,
 * showProgress and the window bar. Both sessions' probingChanged signals drive updateControls,
 * which locks input while either probes and runs a timer for the progress display. The five
 * read-only fields show the single device's answer.
 */
#include "discovery/gui/quick_connect_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "discovery/address_range.h"
#include "discovery/probe_rows.h"
#include "ui/gui/screen_fit.h"

namespace quenda {

namespace {

constexpr int kProgressTickMs = 100;
constexpr int kAddressMaxLength = 40;
// Labels for the read-only fields, in the order showFields fills them from QuickConnectFields.
constexpr std::array<const char*, 5> kFieldLabels{"Device Name", "Mac Address", "Product ID", "Version",
                                                  "Protocol Version"};
// The widest text each list column is to show in full.
constexpr std::array<const char*, SweepListModel::kColumnCount> kWidestTexts{
    "anonymous device", "255.255.255.255", "00:00:00:00:00:00", "00", "255.255", "2"};
constexpr auto kFailedStyle = "color: red; background: transparent;";

}  // namespace

// Both sessions get the same prompter, hook and timings; only the sweep takes the pacing.
QuickConnectDialog::QuickConnectDialog(Prompter& prompter, ProbeRunningHook probeRunning, DeviceRowSink& table,
                                       ProbeTimings timings, QWidget* parent, SweepPacing pacing)
    : QDialog(parent),
      m_session(prompter, probeRunning, timings),
      m_sweep(prompter, std::move(probeRunning), timings, pacing),
      m_model(m_sweep),
      m_table(table)
{
    setWindowTitle("Quick Connect");
    buildLayout();
    setUpList();
    connect(m_start, &QPushButton::clicked, this, &QuickConnectDialog::start);
    connect(m_add, &QPushButton::clicked, this, &QuickConnectDialog::add);
    connect(m_close, &QPushButton::clicked, this, &QuickConnectDialog::reject);
    connect(&m_session, &QuickConnectSession::probingChanged, this, &QuickConnectDialog::updateControls);
    connect(&m_sweep, &SweepSession::probingChanged, this, &QuickConnectDialog::updateControls);
    connect(&m_session, &QuickConnectSession::fieldsChanged, this, &QuickConnectDialog::showFields);
    connect(&m_session, &QuickConnectSession::statusChanged, this, &QuickConnectDialog::showStatus);
    connect(&m_sweep, &SweepSession::statusChanged, this, &QuickConnectDialog::showStatus);
    connect(&m_sweep, &SweepSession::progressChanged, this, &QuickConnectDialog::showProgress);
    // When the single session clears its address field, the line edit is emptied too.
    connect(&m_session, &QuickConnectSession::addressFieldCleared, m_addressField, &QLineEdit::clear);
    m_progressTimer.setInterval(kProgressTickMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &QuickConnectDialog::showProgress);
    // Fills the status line and address label before anything is probed.
    showStatus();
    // The size that shows every column and kVisibleRows rows, where the screen has room for
    // it; texts that come later (a long status line, a count of thousands) wrap or fit in it,
    // so it stays from run to run. A smaller screen gets fewer rows: the list scrolls.
    const QSize least = m_list->minimumSize();
    // Adds the rows between kLeastRows and kVisibleRows to the list's least height; for example,
    // five more rows of 30 px add 150 px.
    m_list->setMinimumHeight(least.height() + (kVisibleRows - kLeastRows) * m_list->verticalHeader()->defaultSectionSize());
    const QSize wanted = sizeHint();
    // The minimum goes back to kLeastRows rows, so a small screen can still shrink the dialog.
    m_list->setMinimumSize(least);
    resize(sizeWithinScreen(*this, wanted));
}

void QuickConnectDialog::buildLayout()
{
    m_addressLabel = new QLabel("IP Address", this);
    m_addressField = new QLineEdit(this);
    // Addresses and ranges are typed or pasted as a whole; only their characters are taken.
    m_addressField->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9./\\- ]*"), m_addressField));
    m_addressField->setMaxLength(kAddressMaxLength);
    m_addressField->setPlaceholderText("127.0.1.4, 127.0.1.1-127.0.1.254 or 127.0.1.0/24");
    auto* form = new QFormLayout;
    form->addRow(m_addressLabel, m_addressField);
    // Field i gets label i, the same order showFields uses.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setReadOnly(true);
        form->addRow(kFieldLabels[i], m_fields[i]);
    }
    m_list = new QTableView(this);
    m_start = new QPushButton("Start", this);
    m_add = new QPushButton("Add", this);
    // Add stays disabled until updateControls finds a finished probe.
    m_add->setEnabled(false);
    m_close = new QPushButton("Close", this);
    m_windowBar = new QProgressBar(this);
    // A 0-to-1 range at 0 shows an empty bar before any probe.
    m_windowBar->setRange(0, 1);
    m_windowBar->setValue(0);
    m_windowBar->setTextVisible(false);
    m_progress = new QLabel(this);
    m_status = new QLabel(this);
    // Both lines keep their height whatever they say: the dialog does not grow with them.
    for (QLabel* line : {m_progress, m_status}) {
        line->setWordWrap(true);
        // The ignored horizontal policy keeps long text from widening the dialog; wrapped text
        // stays within the fixed height.
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // One line for the sweep progress, two for the status.
    m_progress->setFixedHeight(m_progress->fontMetrics().lineSpacing());
    m_status->setFixedHeight(2 * m_status->fontMetrics().lineSpacing());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_add);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel("Devices found in a range:", this));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_windowBar);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
}

void QuickConnectDialog::setUpList()
{
    m_list->setModel(&m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical scroll bar always shows, so the least width counts its width once and for all.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* header = m_list->horizontalHeader();
    header->setStretchLastSection(true);
    const QFontMetrics metrics = m_list->fontMetrics();
    // Two header margins plus 12 px around each widest text.
    const int padding = 2 * m_list->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
    int width = 0;
    for (int column = 0; column < SweepListModel::kColumnCount; ++column) {
        const int columnWidth = std::max(header->sectionSizeHint(column),
                                         metrics.horizontalAdvance(kWidestTexts[static_cast<size_t>(column)]) + padding);
        m_list->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    const int frame = 2 * m_list->frameWidth();
    const int rows = kLeastRows * m_list->verticalHeader()->defaultSectionSize();
    // The width is the column sum plus frame and scroll bar. The height is the header, kLeastRows
    // rows and the frame.
    m_list->setMinimumSize(width + frame + m_list->verticalScrollBar()->sizeHint().width(),
                           header->sizeHint().height() + rows + frame);
}

void QuickConnectDialog::setAddress(const std::array<uint8_t, 4>& octets)
{
    // Only fills the field; nothing is probed until start().
    m_addressField->setText(QString::fromStdString(ipv4Text(octets)));
}

void QuickConnectDialog::start()
{
    const std::string text = m_addressField->text().trimmed().toStdString();
    // A single address is tried first, since parseAddressRange also accepts one address; anything
    // ipv4Octets takes goes to the single session.
    if (const auto octets = ipv4Octets(text)) {
        m_sweeping = false;
        m_session.start(*octets);
        return;
    }
    const AddressRangeParse range = parseAddressRange(text);
    if (!range.range) {
        // On a parse error only the status line changes; no session starts and m_sweeping keeps
        // its last value.
        m_status->setText(QString::fromStdString(range.error));
        m_status->setStyleSheet(kFailedStyle);
        return;
    }
    // Set before the sweep starts, so the status and progress signals it emits at once already
    // read the sweep.
    m_sweeping = true;
    // Clears the single device's fields left from an earlier probe.
    for (QLineEdit* field : m_fields)
        field->clear();
    m_sweep.start(*range.range);
}

void QuickConnectDialog::add()
{
    // Adds from whichever kind of probe start() began last.
    if (m_sweeping)
        m_sweep.addAll(m_table);
    else
        m_session.add(m_table);
}

void QuickConnectDialog::reject()
{
    // Closing is refused while either session probes.
    if (!isProbing())
        QDialog::reject();
}

void QuickConnectDialog::updateControls()
{
    const bool probing = isProbing();
    m_addressField->setEnabled(!probing);
    m_start->setEnabled(!probing);
    m_close->setEnabled(!probing);
    // After a sweep, Add is always enabled once probing stops; after a single probe, only once the
    // session has probed.
    m_add->setEnabled(!probing && (m_sweeping || m_session.hasProbed()));
    if (!m_sweeping)
        m_windowBar->setRange(0, std::max(1, m_session.remainingMs()));
    if (probing) {
        m_progressTimer.start();
    } else {
        m_progressTimer.stop();
        // Disabling the field moved the focus away; the next address is typed there.
        m_addressField->setFocus();
    }
    showProgress();
    // The address label follows the single session after every change of probing.
    m_addressLabel->setText(QString::fromStdString(m_session.addressLabel()));
}

void QuickConnectDialog::showFields()
{
    const QuickConnectFields& fields = m_session.fields();
    // Pointers in the same order as kFieldLabels.
    const std::array<const std::string*, 5> texts{&fields.name, &fields.mac, &fields.productId, &fields.version,
                                                  &fields.protocolVersion};
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(QString::fromStdString(*texts[i]));
}

void QuickConnectDialog::showStatus()
{
    const bool sweep = m_sweeping;
    m_status->setText(QString::fromStdString(sweep ? m_sweep.statusText() : m_session.statusText()));
    // The failed state of the session that ran last colours the line red; otherwise the default
    // style returns.
    m_status->setStyleSheet((sweep ? m_sweep.failed() : m_session.failed()) ? kFailedStyle : "");
    m_addressLabel->setText(QString::fromStdString(m_session.addressLabel()));
}

void QuickConnectDialog::showProgress()
{
    if (!m_sweeping) {
        // A single probe shows only the time left on the bar and no progress line.
        m_windowBar->setValue(m_session.remainingMs());
        m_progress->clear();
        return;
    }
    const int total = m_sweep.addressCount();
    const int found = static_cast<int>(m_sweep.rows().size());
    // A sweep measures the bar in addresses, so 512 of 1024 probed fills it halfway.
    m_windowBar->setRange(0, total);
    m_windowBar->setValue(m_sweep.probedCount());
    m_progress->setText(QString::fromStdString(sweepProgressText(m_sweep.probedCount(), total, found)));
}

}  // namespace quenda
