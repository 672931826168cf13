/*
 * Lays out the Quick Connect form (four octet boxes, five read-only result fields, a progress bar
 * and Start, Add and Close buttons) and leaves the probing to the QuickConnectSession it owns.
 * Button clicks call into the session, and its signals come back to updateControls, showFields and
 * showStatus, which redraw from its state. While a probe runs, a 100 ms timer shows the remaining
 * time on the bar, and closing is refused.
 */
#include "inventory/gui/quick_connect_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenda {

namespace {

constexpr int kProgressTickMs = 100;
// These labels are in the order in which showFields() reads the session's fields, so the two lists
// must stay in step.
constexpr std::array<const char*, 5> kFieldLabels{"Device Name", "Mac Address", "Product ID", "Version",
                                                  "Protocol Version"};

}  // namespace

QuickConnectDialog::QuickConnectDialog(Prompter& prompter, ProbeRunningHook probeRunning, DeviceRowSink& table,
                                       ProbeTimings timings, QWidget* parent)
    : QDialog(parent), m_session(prompter, std::move(probeRunning), timings), m_table(table)
{
    setWindowTitle("Quick Connect");
    buildLayout();
    connect(m_start, &QPushButton::clicked, this, [this] { m_session.start(address()); });
    connect(m_add, &QPushButton::clicked, this, [this] { m_session.add(m_table); });
    connect(m_close, &QPushButton::clicked, this, &QuickConnectDialog::reject);
    connect(&m_session, &QuickConnectSession::probingChanged, this, &QuickConnectDialog::updateControls);
    connect(&m_session, &QuickConnectSession::fieldsChanged, this, &QuickConnectDialog::showFields);
    connect(&m_session, &QuickConnectSession::statusChanged, this, &QuickConnectDialog::showStatus);
    connect(&m_session, &QuickConnectSession::addressFieldCleared, this, [this] {
        for (QLineEdit* octet : m_octets)
            octet->clear();
    });
    m_progressTimer.setInterval(kProgressTickMs);
    // Only the value changes on each tick; the bar's range is set on each probing change in
    // updateControls.
    connect(&m_progressTimer, &QTimer::timeout, this, [this] { m_windowBar->setValue(m_session.remainingMs()); });
    // Fills the status line and the address label before any session signal arrives.
    showStatus();
}

void QuickConnectDialog::buildLayout()
{
    m_addressLabel = new QLabel("IP Address", this);
    auto* addressRow = new QHBoxLayout;
    for (size_t i = 0; i < m_octets.size(); ++i) {
        m_octets[i] = new QLineEdit(this);
        // The validator keeps each box within 0 to 255, but it still lets a box be left empty.
        m_octets[i]->setValidator(new QIntValidator(0, 255, m_octets[i]));
        m_octets[i]->setMaxLength(3);
        m_octets[i]->setMaximumWidth(48);
        if (i > 0)
            addressRow->addWidget(new QLabel(".", this));
        addressRow->addWidget(m_octets[i]);
    }
    auto* form = new QFormLayout;
    form->addRow(m_addressLabel, addressRow);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setReadOnly(true);
        form->addRow(kFieldLabels[i], m_fields[i]);
    }
    m_start = new QPushButton("Start", this);
    m_add = new QPushButton("Add", this);
    // Add stays off until updateControls sees the session has probed and is no longer probing.
    m_add->setEnabled(false);
    m_close = new QPushButton("Close", this);
    m_status = new QLabel(this);
    m_windowBar = new QProgressBar(this);
    // A range of 0 to 1 with value 0 shows an empty bar until a probe sets the real range.
    m_windowBar->setRange(0, 1);
    m_windowBar->setValue(0);
    m_windowBar->setTextVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_add);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_windowBar);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
}

void QuickConnectDialog::setAddress(const std::array<uint8_t, 4>& octets)
{
    for (size_t i = 0; i < octets.size(); ++i)
        m_octets[i]->setText(QString::number(octets[i]));
}

std::array<uint8_t, 4> QuickConnectDialog::address() const
{
    std::array<uint8_t, 4> octets{};
    for (size_t i = 0; i < octets.size(); ++i)
        octets[i] = static_cast<uint8_t>(std::clamp(m_octets[i]->text().toInt(), 0, 255));
    return octets;
}

void QuickConnectDialog::reject()
{
    // Close, Escape and the window's close button all end here, so the dialog cannot be shut while
    // a probe runs.
    if (!m_session.isProbing())
        QDialog::reject();
}

void QuickConnectDialog::updateControls(bool probing)
{
    for (QLineEdit* octet : m_octets)
        octet->setEnabled(!probing);
    m_start->setEnabled(!probing);
    m_close->setEnabled(!probing);
    m_add->setEnabled(!probing && m_session.hasProbed());
    // std::max keeps the range at least 0 to 1, because 0 to 0 would turn the bar into a busy
    // indicator. With 5000 ms left, the bar starts full and falls on each tick.
    m_windowBar->setRange(0, std::max(1, m_session.remainingMs()));
    m_windowBar->setValue(m_session.remainingMs());
    if (probing)
        m_progressTimer.start();
    else
        m_progressTimer.stop();
    m_addressLabel->setText(QString::fromStdString(m_session.addressLabel()));
}

void QuickConnectDialog::showFields()
{
    const QuickConnectFields& fields = m_session.fields();
    const std::array<const std::string*, 5> texts{&fields.name, &fields.mac, &fields.productId, &fields.version,
                                                  &fields.protocolVersion};
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(QString::fromStdString(*texts[i]));
}

void QuickConnectDialog::showStatus()
{
    m_status->setText(QString::fromStdString(m_session.statusText()));
    // Red while the session reports a failure; an empty sheet takes the colour off again.
    m_status->setStyleSheet(m_session.failed() ? "color: red; background: transparent;" : QString());
    m_addressLabel->setText(QString::fromStdString(m_session.addressLabel()));
}

}  // namespace quenda
