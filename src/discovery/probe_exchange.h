#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "discovery/probe_rows.h"
#include "protocol/interface_choice.h"
#include "protocol/management_socket.h"
#include "protocol/probe_response.h"

namespace quenda {

class Prompter;

// Sets or clears the request engine's probe-running state (the monitor waits while it is set).
using ProbeRunningHook = std::function<void(bool running)>;

struct ProbeTimings {
    int windowMs = 5000;
    quint16 devicePort = 2002;
};

// What the Probe and the Quick Connect dialogs have in common: their own socket, the probe
// request, the window in which they wait for answers, the probe-running state while it is
// open, and the status line with its failure colour. The window runs on a precise timer: a
// coarse one may end it up to 5 % early, and devices answering late would be missed.
class ProbeExchange final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProbeExchange)

public:
    ProbeExchange(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings, QObject* parent = nullptr);
    ~ProbeExchange() override;

    // Sets probe running, sends the probe request to the destination and opens the window.
    void send(const QHostAddress& destination);
    // Sets probe running, broadcasts the probe request and opens the window. With no names,
    // once as the routing table sends it and once through every interface that can
    // broadcast; with names, through those interfaces only, and answers that arrive on any
    // other interface are dropped. Interfaces that cannot be used are skipped and named in
    // the status line (skippedText()).
    void broadcast(std::span<const NetworkInterfaceInfo> interfaces, std::span<const std::string> names);
    // For a probe of many addresses: begin() sets probe running and takes answers from then
    // on, sendRequest() sends the probe request to one address, openWindow() starts the window
    // after the last one.
    void begin();
    void sendRequest(const QHostAddress& destination);
    void openWindow();
    // Closes the window (at its end or on an answer): clears probe running, shows the status
    // line, then reports that probing stopped.
    void finish(std::string status, bool failed);
    // Closes the window of a probe that lists devices: "%d devices probed successfully : ", or
    // "No device probed : " in red when none answered.
    void finishListing(int devicesListed);

    bool isProbing() const { return m_probing; }
    // Milliseconds left in the window (0 when not probing).
    int remainingMs() const;
    int windowMs() const { return m_timings.windowMs; }
    quint16 localPort() const { return m_socket.localPort(); }

    // The probe answer in a datagram, or nullopt for anything else. The first answer of a
    // probe with a wrong checksum shows "Checksum Error!"; further ones are only counted in
    // the status line ("... : 2 more answers with a checksum error"), so that a flood of bad
    // answers cannot flood the user with message boxes. The answer is still given.
    std::optional<ProbeAnswer> answerIn(const QByteArray& datagram);

    // "eth7 (unknown interface), wlan0 (down)" for the last broadcast; "" when none was skipped.
    const std::string& skippedText() const { return m_skipped; }

    // Answers with a bad checksum that the list left out: told after the result line.
    void setAnswersLeftOut(size_t count);

    void setStatus(std::string text, bool failed);
    // After adding probed rows: the table-full message for rows refused, and the status line
    // "%d devices added successfully : " (red when none was added).
    void reportAdded(const AddOutcome& outcome);
    const std::string& statusText() const { return m_status; }
    bool failed() const { return m_failed; }

signals:
    // interfaceName: the interface the datagram arrived on ("" when unknown).
    void datagramReceived(const QByteArray& datagram, const QString& sender, const QString& interfaceName);
    void windowExpired();
    void probingChanged(bool probing);
    void statusChanged();

private:
    void setProbeRunning(bool running);
    std::string withChecksumErrors(const std::string& status) const;
    void receive(const QByteArray& datagram, const QHostAddress& sender, int interfaceIndex);
    const QString& interfaceName(int index);
    void showStatus(std::string text, bool failed);

    Prompter& m_prompter;
    ProbeRunningHook m_probeRunning;
    ProbeTimings m_timings;
    ManagementSocket m_socket;
    QTimer m_window;
    std::string m_status;
    std::string m_probeResult;  // the status line at the window's end, without the count below
    bool m_showsProbeResult = false;
    int m_checksumErrors = 0;   // answers with a wrong checksum since the probe was sent
    size_t m_answersLeftOut = 0;
    std::string m_skipped;
    // A probe limited to named interfaces takes answers from the indexes of those it went out
    // through only.
    bool m_limited = false;
    std::set<int> m_acceptedInterfaces;
    std::map<int, QString> m_interfaceNames;
    bool m_failed = false;
    bool m_probing = false;
    bool m_runningSet = false;
};

}  // namespace quenda
