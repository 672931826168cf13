#pragma once

#include <QHostAddress>
#include <QObject>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "common/byte_order.h"
#include "common/device_row.h"
#include "protocol/engine_operation.h"

namespace quenda {

class DatagramSink;
class Prompter;

// Periods in milliseconds, handed to the operations by whoever builds them; tests shorten
// them.
struct EngineTimings {
    int get = 5000;
    int set = 30000;
    int reboot = 30000;
    int portList = 5000;
    int portStatus = 5000;
    int deferral = 1000;
    // After a handled answer the operation ends when this period has passed. 0 ends it at once
    // (the command line), except that a follow-up request then keeps its own time-out.
    int completion = 1000;
    int millisPerIntervalSecond = 1000;

    // The longest an operation of this type waits for its answer.
    int answerTimeout(Operation operation) const;
};

// What the engine needs to reach the selected device and to trust its answers.
class RequestEngineHost {
public:
    virtual ~RequestEngineHost() = default;
    virtual const DeviceRow* selectedDevice() const = 0;
    virtual void setBusy(bool busy) = 0;
    virtual bool isSameSubnet(const std::string& ip) const = 0;
    // The order of the 16-bit fields of an answer of the monitor class or of the other classes.
    virtual ByteOrder answerByteOrder(bool monitorClass) const = 0;
    // The credential slot whose request carried this transaction id, or -1.
    virtual int credentialSlotOf(const std::array<uint8_t, 2>& transactionId) const = 0;
    // The device echoed the credentials of this slot, which it accepted.
    virtual void rememberAcceptedCredentials(const ManagementResponse& response, int slot) = 0;
};

// Keeps at most one operation in flight against the selected device: sends what the operation
// asks to send the way the device is reached, checks that each datagram that arrives answers
// the request in flight, and routes it to the operation. A refusal of the credentials ends the
// operation in flight. A new operation replaces the one in flight, whose late answers are then
// dropped.
class RequestEngine final : public QObject, private RequestChannel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RequestEngine)

public:
    RequestEngine(RequestEngineHost& host, DatagramSink& sink, Prompter& prompter, QObject* parent = nullptr);
    ~RequestEngine() override;

    // Takes the operation and starts it. 1 when a datagram went out or a message was shown, 0
    // when nothing was sent.
    int run(std::unique_ptr<EngineOperation> operation);
    // Acts on one datagram that arrived from sender, on the interface with this index (0 when
    // unknown).
    void handleDatagram(std::span<const uint8_t> datagram, const QHostAddress& sender, int interfaceIndex = 0);
    // The device refused the credentials: the operation in flight ends as refused, busy is
    // cleared, and refused() follows.
    void refuse();
    // Ends the operation in flight as cancelled, if it is of this type.
    void cancel(Operation operation);

    EngineOperation* inFlight() const { return m_current.get(); }
    // The operation whose answers are taken, or kNoOperation.
    int currentOperation() const;
    bool isCurrent(Operation operation) const { return currentOperation() == static_cast<int>(operation); }
    OperationPhase phase() const { return m_current ? m_current->phase() : OperationPhase::Idle; }
    // No operation in flight (the monitor's pause between cycles is no operation).
    bool isIdle() const { return !m_current; }
    // The operation in flight is of this type and its time-out or completion period runs.
    bool isTimerActive(Operation operation) const;

    // Where the last request went: its answer must come from there (unicast) or name the
    // device's MAC (broadcast).
    const QHostAddress& lastDestination() const { return m_lastDestination; }
    bool lastSentByBroadcast() const { return m_lastBroadcast; }
    // The interface a broadcast request went out through (0: as the routing table chose).
    int lastInterfaceIndex() const { return m_lastInterfaceIndex; }

signals:
    // A datagram went out (after the pad byte rule).
    void requestSent(quenda::Operation operation);
    // An operation in flight ended; the engine already shows it gone.
    void operationEnded(quenda::Operation operation, quenda::OperationOutcome outcome);
    // The device refused the credentials of a request (after the operation ended).
    void refused();

private:
    bool send(const RequestBytes& message) override;
    bool isFromTheDevice(const ManagementResponse& response, const QHostAddress& sender, int interfaceIndex) const;
    void onFinished(EngineOperation* operation, OperationOutcome outcome);

    RequestEngineHost& m_host;
    DatagramSink& m_sink;
    Prompter& m_prompter;
    std::unique_ptr<EngineOperation> m_current;
    QHostAddress m_lastDestination;
    bool m_lastBroadcast = false;
    int m_lastInterfaceIndex = 0;
};

}  // namespace quenda
