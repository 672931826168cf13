/*
 * Listens for location reports on one UDP port: start() binds a fresh socket in place of any
 * earlier one, readPending() drains it, and handleDatagram() parses each report, moves the
 * device's address in the device list when it differs, records the report in the server's table
 * and notes unknown record types. Status text goes out through statusChanged for the pane; bind
 * failures and unknown types also reach the operator through the prompter.
 */
#include "locator/locating_server.h"

#include <QPointer>
#include <QUdpSocket>

#include "common/console_state.h"
#include "common/prompter.h"
#include "inventory/device_list.h"

namespace quenda {

namespace {

QString bindFailureText(uint16_t port, QAbstractSocket::SocketError error)
{
    QString reason;
    // Port 0 is tested first because start() refuses it before binding and passes an error that
    // would otherwise give the generic reason.
    if (port == 0)
        reason = "The port is not a number from 1 to 65535.";
    else if (error == QAbstractSocket::AddressInUseError)
        reason = "The port is in use by another program.";
    else if (error == QAbstractSocket::SocketAccessError)
        reason = "Ports below 1024 need administrator rights.";
    else
        reason = "The port cannot be opened.";
    return QString("The locating server cannot listen on UDP port %1.\n%2").arg(port).arg(reason);
}

}  // namespace

LocatingServer::LocatingServer(DeviceList& list, const LowerPaneState& lowerPane, Prompter& prompter, QObject* parent,
                               LocatingServerOptions options)
    : QObject(parent), m_list(list), m_lowerPane(lowerPane), m_prompter(prompter), m_options(std::move(options))
{
}

LocatingServer::~LocatingServer()
{
    stop();
}

bool LocatingServer::start(uint16_t port)
{
    // Starting again, even on the same port, first closes the current socket, so at most one is
    // open.
    stop();
    auto* socket = new QUdpSocket(this);
    if (port == 0 || !socket->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress)) {
        const auto error = port == 0 ? QAbstractSocket::UnsupportedSocketOperationError : socket->error();
        delete socket;
        const QString text = bindFailureText(port, error);
        emit statusChanged(text);
        m_prompter.showMessage("Error", text.toStdString(), MessageIcon::Error);
        return false;
    }
    // A fleet that reports at once must not overflow the queue between two reads.
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
    m_socket = socket;
    m_port = port;
    connect(m_socket, &QUdpSocket::readyRead, this, &LocatingServer::readPending);
    emit statusChanged(QString("Listening on UDP port %1").arg(port));
    return true;
}

void LocatingServer::stop()
{
    if (!m_socket)
        return;
    m_socket->close();
    // stop() can run while readPending() is still reading, since a message box runs the event
    // loop, so the socket is deleted later; readPending sees socket != m_socket and stops.
    m_socket->deleteLater();
    m_socket = nullptr;
    m_port = 0;
    emit statusChanged("Stopped");
}

void LocatingServer::readPending()
{
    // Reading through a pointer held here: a message box opened by a datagram runs the event
    // loop, in which the socket may be stopped and replaced.
    const QPointer<QUdpSocket> socket = m_socket;
    QByteArray buffer;
    while (socket && socket == m_socket && socket->hasPendingDatagrams()) {
        const qint64 size = socket->pendingDatagramSize();
        // A negative size, returned on error, is clamped to 0 before resizing.
        buffer.resize(size > 0 ? size : 0);
        QHostAddress sender;
        const qint64 read = socket->readDatagram(buffer.data(), buffer.size(), &sender);
        if (read < 0)
            continue;
        handleDatagram(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(buffer.constData()),
                                                static_cast<size_t>(read)),
                       sender.toString());
    }
}

void LocatingServer::handleDatagram(std::span<const uint8_t> datagram, const QString& sender)
{
    const auto report = parseLocationReport(datagram);
    if (!report)
        return;
    correctDeviceTable(*report);
    // A negative result means the table had no room; the device list was still corrected above.
    if (m_table.applyReport(*report, now()) < 0)
        emit statusChanged(QString("The table is full (%1 devices): a report of %2 from %3 was left out")
                               .arg(LocatingTableModel::kMaxRows)
                               .arg(QString::fromStdString(report->mac), sender.isEmpty() ? QString("?") : sender));
    if (!report->unknownTypes.empty())
        noteUnknownTypes(*report, sender);
}

void LocatingServer::correctDeviceTable(const LocationReport& report)
{
    // A report without an address says nothing about where the device is.
    if (report.ip.empty() || report.mac.empty())
        return;
    DeviceTable& devices = m_list.table();
    for (int row = 0; row < devices.count(); ++row) {
        // Rows of other MACs, and the row already at the reported address, are skipped; only the
        // first row with the MAC at another address is handled.
        if (devices.field(row, ColMac) != report.mac || devices.field(row, ColIp) == report.ip)
            continue;
        // When the list refuses the move, nothing more is done for this report.
        if (!m_list.moveByReport(row, report.ip))
            return;
        if (row == devices.selectedRow() && m_lowerPane.value() == LowerPane::Configuration &&
            !m_list.authenticationFailed())
            emit configurationRefreshRequested();
        return;
    }
}

void LocatingServer::noteUnknownTypes(const LocationReport& report, const QString& sender)
{
    // Example: with noticeQuietMs 60000, unknown types 20 s after the last box closed go to the
    // status line only; after 60 s a box opens again.
    const bool quiet = m_sinceNotice.isValid() && m_sinceNotice.elapsed() < m_options.noticeQuietMs;
    // showMessage runs the event loop, so reports arriving while the box is open land here and
    // must not open a second box.
    if (m_noticeOpen || quiet) {
        QString types;
        for (uint8_t type : report.unknownTypes)
            types += (types.isEmpty() ? "" : ", ") + QString::number(type);
        emit statusChanged(QString("Unknown ID (record type %1) in a report from %2")
                               .arg(types, sender.isEmpty() ? QString::fromStdString(report.mac) : sender));
        return;
    }
    m_noticeOpen = true;
    m_prompter.showMessage("", kUnknownIdText, MessageIcon::None);
    m_noticeOpen = false;
    // The quiet interval counts from the box's closing, not its opening.
    m_sinceNotice.start();
}

std::string LocatingServer::now() const
{
    const std::time_t seconds = m_options.clock();
    std::tm local{};
    // localtime_r fills the caller's struct, so the time is local and no shared static buffer is
    // used.
    localtime_r(&seconds, &local);
    return modifiedTimeText(local);
}

}  // namespace quenda
