#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quenda {

class FleetPoller;
class LocatingServer;
class ServiceEvents;
class ServicePrompter;

struct ApiRequest {
    QByteArray method;
    QString path;
    QByteArray authorization;
    QByteArray body;
    QHostAddress remote;
};

struct ApiReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
};

// A write the API accepted, and how it ended.
struct WriteRecord {
    int id = 0;
    std::string device;
    std::string action;
    std::string caller;
    std::string state = "queued";  // queued, running, done, failed
    std::string result;
    // A set: the values by identifier, and whether the device reboots after it (a load too).
    std::vector<std::pair<std::string, std::string>> values;
    // A load: the saved configuration's file name in the working folder.
    std::string file;
    bool reboot = false;
};

// The service's documents and its writes, by method and path: /metrics and /api/v1/....
// Every JSON document is an object with named arrays; errors are {"errors":[{"status",
// "message"}]}. Writes are refused unless enabled, and then need the bearer token.
class ServiceApi final {
public:
    struct Parts {
        FleetPoller& poller;
        ServiceEvents& events;
        const LocatingServer* locator;
        ServicePrompter& prompter;
        std::function<double()> startTime;
        std::function<void(const std::string&)> log;
    };

    ServiceApi(Parts parts, bool allowWrites, std::string token);

    ApiReply handle(const ApiRequest& request);

    const std::vector<WriteRecord>& writes() const { return m_writes; }

private:
    ApiReply metrics() const;
    ApiReply devices() const;
    ApiReply configuration(const std::string& mac) const;
    ApiReply history(const std::string& mac) const;
    ApiReply monitor(const std::string& mac) const;
    ApiReply traps() const;
    ApiReply locations() const;
    ApiReply writesDocument() const;
    // The refusal of a write that is not enabled, not authorised or for no polled device.
    std::optional<ApiReply> refuseWrite(const ApiRequest& request, const std::string& key,
                                        const std::string& action) const;
    ApiReply setRequest(const ApiRequest& request, const std::string& mac);
    ApiReply loadRequest(const ApiRequest& request, const std::string& mac);
    // Marks the values of the write's saved file; empty when they are marked, else why not.
    std::string markSavedValues(const WriteRecord& record);
    ApiReply write(const ApiRequest& request, const std::string& mac, WriteRecord record);
    void runWrite(size_t index, std::function<void()> done);
    void afterGet(size_t index, const std::function<void(bool, const std::string&)>& finish);
    bool authorised(const QByteArray& authorization) const;

    Parts m_parts;
    bool m_allowWrites;
    std::string m_token;
    std::vector<WriteRecord> m_writes;
};

// The error document for a status.
ApiReply errorReply(int status, const QString& message);

}  // namespace quenda
