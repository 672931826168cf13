/*
 * Builds the Diagnosis window for one serial port and wires it to a DiagnosisRunner and to a
 * DiagnosisSettingsStore keyed by the device's MAC text. The constructor loads the saved choice
 * for the port, selects its equipment and, for Device, restores its saved data into the send
 * boxes. startDiagnosis hands the current equipment and bytes to the runner and marks the window
 * busy; the runner's signals then drive the picture, the box titles and the received boxes until
 * runEnded frees the controls. Choosing other equipment clears the received bytes and refills the
 * send boxes for that equipment.
 */
#include "diagnosis/gui/diagnosis_window.h"

#include <QShortcut>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "diagnosis/gui/diagnosis_data_boxes.h"
#include "diagnosis/gui/diagnosis_picture.h"

namespace quenda {

namespace {

QByteArray toBytes(const std::vector<uint8_t>& data)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

}  // namespace

// The window deletes itself on close, so the returned pointer is only valid until the user closes
// it; it is shown at once and is not modal.
DiagnosisWindow* DiagnosisWindow::open(const DiagnosisDevice& device, int port, const QString& hostMode,
                                       const QString& tcpPort, const WorkingDirectory& directory, Prompter& prompter,
                                       QWidget* parent, DiagnosisTimings timings)
{
    auto* window = new DiagnosisWindow(device, port, hostMode, tcpPort, directory, prompter, parent, timings);
    window->show();
    return window;
}

DiagnosisWindow::DiagnosisWindow(const DiagnosisDevice& device, int port, const QString& hostMode,
                                 const QString& tcpPort, const WorkingDirectory& directory, Prompter& prompter,
                                 QWidget* parent, DiagnosisTimings timings)
    : QWidget(parent, Qt::Window),
      m_store(directory, device.macText.toStdString(), &prompter),
      m_runner({device.ipText, port, hostMode, tcpPort}, prompter, timings),
      m_picture(new DiagnosisPicture(this)),
      m_equipment(new QComboBox(this)),
      m_equipmentText(new QLabel(this)),
      m_send(new DiagnosisDataBoxes(QStringLiteral("Data to send"), this)),
      m_received(new DiagnosisDataBoxes(QStringLiteral("Received data"), this)),
      m_run(new QPushButton(QStringLiteral("Diagnosis"), this)),
      m_close(new QPushButton(QStringLiteral("Close"), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("[%1 : %2] Port#%3 Diagnosis").arg(device.name, device.ipText).arg(port));

    // Indexes and Equipment values are cast into each other (here and in currentEquipment), so the
    // item order has to follow the enum's order.
    m_equipment->addItems({QStringLiteral("Device"), QStringLiteral("LoopBack"), QStringLiteral("None")});
    m_received->setReadOnly(true);

    auto* equipmentRow = new QHBoxLayout;
    equipmentRow->addWidget(m_equipment);
    equipmentRow->addWidget(m_equipmentText, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_run);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addLayout(equipmentRow);
    layout->addWidget(m_send);
    layout->addWidget(m_received);
    layout->addLayout(buttons);

    connect(m_equipment, &QComboBox::currentIndexChanged, this, &DiagnosisWindow::equipmentChanged);
    connect(m_run, &QPushButton::clicked, this, &DiagnosisWindow::startDiagnosis);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window as Close does (not while a run holds Close disabled).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_close, &QPushButton::click);
    connect(&m_runner, &DiagnosisRunner::stageChanged, this,
            [this](DiagnosisStage stage) { m_picture->setStage(stage, m_runner.stage(stage)); });
    // Each send resets the received title to zero bytes and starts the markers; a marker only
    // appears on a link whose stage result is Pass.
    connect(&m_runner, &DiagnosisRunner::dataSent, this, [this](int count) {
        m_send->setTitle(QStringLiteral("Data to send [%1 bytes sent]").arg(count));
        m_received->setTitle(QStringLiteral("Received data [0 bytes received]"));
        m_picture->setAnimating(true);
    });
    connect(&m_runner, &DiagnosisRunner::receivedChanged, this, &DiagnosisWindow::showReceived);
    connect(&m_runner, &DiagnosisRunner::runEnded, this, [this] { setBusy(false); });
    // After a passing ping the markers keep running once the run ends, until the next
    // startDiagnosis stops them.
    connect(&m_runner, &DiagnosisRunner::finished, this, [this] {
        // A failed ping ends the run before anything moves.
        if (m_runner.stage(DiagnosisStage::Ping).result != StageResult::Pass)
            m_picture->setAnimating(false);
    });

    // setCurrentIndex signals only when the index changes, and index 0 is already current after
    // addItems, so equipmentChanged is called directly to set up the boxes in every case. The
    // saved data is restored afterwards because equipmentChanged empties the send box for Device.
    const DiagnosisChoice saved = m_store.load(port);
    m_equipment->setCurrentIndex(static_cast<int>(saved.equipment));
    equipmentChanged(m_equipment->currentIndex());
    if (saved.equipment == Equipment::Device)
        m_send->setBytes(toBytes(saved.data));
}

DiagnosisWindow::~DiagnosisWindow() = default;

Equipment DiagnosisWindow::currentEquipment() const
{
    // currentIndex() is -1 when the list has no current item; clamping to 0 treats that as the
    // first item.
    return static_cast<Equipment>(std::max(0, m_equipment->currentIndex()));
}

// Every change empties the received box and throws away what was typed in the send box; only
// Device leaves the send box editable, and LoopBack fills it with the store's loopback data.
void DiagnosisWindow::equipmentChanged(int)
{
    const Equipment equipment = currentEquipment();
    m_equipmentText->setText(equipment == Equipment::LoopBack ? QStringLiteral("connector connected to the serial port.")
                                                              : QStringLiteral("connected to the serial port."));
    m_picture->setEquipment(equipment);
    m_received->setBytes({});
    switch (equipment) {
    case Equipment::Device:
        m_send->setBytes({});
        m_send->setReadOnly(false);
        break;
    case Equipment::LoopBack:
        m_send->setBytes(toBytes(m_store.loopbackData()));
        m_send->setReadOnly(true);
        break;
    case Equipment::None:
        m_send->setBytes({});
        m_send->setReadOnly(true);
        break;
    }
}

void DiagnosisWindow::setBusy(bool busy)
{
    m_run->setEnabled(!busy);
    m_close->setEnabled(!busy);
    m_equipment->setEnabled(!busy);
    // Only Device toggles the send box, because for LoopBack and None equipmentChanged already
    // made it read-only and it must stay so after the run.
    if (currentEquipment() == Equipment::Device)
        m_send->setReadOnly(busy);
}

void DiagnosisWindow::showReceived()
{
    const QByteArray& received = m_runner.received();
    // Comparing first avoids rewriting both received boxes when the bytes have not changed. The
    // byte count goes into the title only after a passing ping; otherwise the title keeps the
    // plain text startDiagnosis set.
    if (m_received->bytes() != received)
        m_received->setBytes(received);
    if (m_runner.stage(DiagnosisStage::Ping).result == StageResult::Pass)
        m_received->setTitle(QStringLiteral("Received data [%1 bytes received]").arg(received.size()));
}

// normalise rewrites the hex box from the stored bytes, so half-typed hex (for example an odd
// digit count) is replaced by what is really sent. With None, choice.data stays empty. The window
// is marked busy before run, so a runEnded emitted at once still leaves the controls enabled in
// the end.
void DiagnosisWindow::startDiagnosis()
{
    if (m_runner.isRunning())
        return;
    m_send->normalise();
    m_send->setTitle(QStringLiteral("Data to send"));
    m_received->setTitle(QStringLiteral("Received data"));
    m_picture->setAnimating(false);
    DiagnosisChoice choice;
    choice.equipment = currentEquipment();
    if (choice.equipment != Equipment::None)
        choice.data.assign(m_send->bytes().begin(), m_send->bytes().end());
    setBusy(true);
    m_runner.run(choice, &m_store);
}

}  // namespace quenda
