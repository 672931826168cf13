#pragma once

#include <QObject>
#include <QTimer>

#include <map>
#include <string>

#include "common/device_row.h"
#include "protocol/operation_builder.h"

namespace quenda {

class DatagramSink;
class Prompter;

enum class Operation : int { Get = 0, Set = 1, Reboot = 2, MonitorPortList = 3, MonitorPortStatus = 4 };
inline constexpr int kNoOperation = -1;

// The engine's timers, by the numbers the rest of the console knows them by.
enum EngineTimer : int {
    TimerMonitorInterval = 3,
    TimerPortList = 7,
    TimerPortStatus = 8,
    TimerGet = 9,
    TimerSet = 11,
    TimerReboot = 12,
    TimerMonitorDeferral = 14,
};

// Periods in milliseconds; tests shorten them.
struct EngineTimings {
    int get = 5000;
    int set = 30000;
    int reboot = 30000;
    int portList = 5000;
    int portStatus = 5000;
    int deferral = 1000;
    int completion = 1000;        // re-arm after a handled response
    int millisPerIntervalSecond = 1000;
};

// What the engine needs of the rest of the console.
class RequestEngineHost {
public:
    virtual ~RequestEngineHost() = default;
    virtual const DeviceRow* selectedDevice() const = 0;
    virtual void setSelectedStatus(std::string_view status) = 0;
    virtual bool hasStoredCredentials(const std::string& upperCaseMac) const = 0;
    virtual void setBusy(bool busy) = 0;
    virtual bool isProbeRunning() const = 0;
    virtual void setConfigurationStale(bool stale) = 0;
    virtual void setMonitorStale(bool stale) = 0;
    virtual void showFailureNotice() = 0;
    virtual void closeFailureNotice() = 0;
    virtual void closeDiagnosis() = 0;
    virtual int monitorIntervalSeconds() const = 0;
    virtual bool isSameSubnet(const std::string& ip) const = 0;
};

// Progress of one monitor poll cycle, filled by the responses.
struct MonitorPoll {
    bool answered = false;
    int answeredPorts = 0;
    int portCount = 0;
};

// Runs at most one management operation at a time against the selected device: builds its
// request, sends it the way the device is reached, keeps the busy state and the operation's
// timer, and acts when a timer expires. Responses are handled elsewhere and use the accessors
// below to end operations or re-arm timers.
class RequestEngine final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RequestEngine)

public:
    static constexpr quint16 kDevicePort = 2002;

    RequestEngine(RequestEngineHost& host, OperationBuilder& builder, DatagramSink& sink, Prompter& prompter,
                  EngineTimings timings = {}, QObject* parent = nullptr);

    // Returns 1 when a datagram went out or a message was shown, 0 when nothing was sent.
    int requestOperation(int type, int argument);
    void stopMonitoring();

    int currentOperation() const { return m_currentOperation; }
    void endOperation() { m_currentOperation = kNoOperation; }
    int armedTimer() const { return m_armedTimer; }
    bool isTimerActive(int timer) const;
    void armTimer(int timer, int milliseconds);
    void killTimer(int timer);
    // Re-arms a timer for the short period that ends an operation after its response.
    void armCompletion(int timer) { armTimer(timer, m_timings.completion); }
    bool setUnanswered() const { return m_setUnanswered; }
    bool rebootUnanswered() const { return m_rebootUnanswered; }
    MonitorPoll& monitorPoll() { return m_monitorPoll; }

signals:
    // A datagram went out (after the pad byte rule): for logs and tests.
    void requestSent(int operation);

private:
    bool sendToSelected(const RequestBytes& message);
    void startPollCycle();
    void onTimer(int timer);
    void onGetExpired();
    void onPortListExpired();
    void onPortStatusExpired();
    void onMonitorIntervalExpired();

    RequestEngineHost& m_host;
    OperationBuilder& m_builder;
    DatagramSink& m_sink;
    Prompter& m_prompter;
    EngineTimings m_timings;
    std::map<int, QTimer*> m_timers;
    int m_currentOperation = kNoOperation;
    int m_armedTimer = 0;
    bool m_setUnanswered = false;
    bool m_rebootUnanswered = false;
    MonitorPoll m_monitorPoll;
};

}  // namespace quenda
