#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/engine_operation.h"

namespace quenda {

class ConfigurationListModel;
class DeviceTable;
class HistorySink;
class WorkingDirectory;
class ManagementSession;
class RequestEngine;

// Follows a management session and records what its device accepted: each set (or the set
// of a loaded configuration) with every parameter's value before and after, and each reboot
// with how it was answered. The values before are those the last get read; user names and
// passwords are never recorded, only that the credentials changed.
class ConfigurationHistory final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigurationHistory)

public:
    using MacSource = std::function<std::string()>;

    ConfigurationHistory(RequestEngine& engine, ConfigurationListModel& list, HistorySink& sink,
                         MacSource selectedMac, QObject* parent = nullptr);

    // Records every accepted set and reboot of the session's device into sink.
    static ConfigurationHistory* attach(ManagementSession& session, HistorySink& sink, MacSource selectedMac);
    // The history attached to the session of that configuration list, if any.
    static ConfigurationHistory* of(ConfigurationListModel& list);

    // The values the next set sends were loaded from a saved configuration (file: its name,
    // when known). Forgotten when the set ends or a get reads the device again.
    void noteLoad(const std::string& file = {});

private:
    struct SentValue {
        std::string identifier;
        std::string className;
        std::string parameter;
        std::string value;
    };

    void onRequestSent(Operation operation);
    void onEnded(Operation operation, OperationOutcome outcome);
    void rememberShownValues();
    void captureMarkedRows();
    void recordSet();

    ConfigurationListModel& m_list;
    HistorySink& m_sink;
    MacSource m_selectedMac;
    // The values last read from (or accepted by) the device m_baselineMac, by identifier.
    std::string m_baselineMac;
    std::map<std::string, std::string> m_baseline;
    // The set in flight: its device and the rows its parts carried, in list order.
    std::string m_setMac;
    std::vector<SentValue> m_sent;
    std::optional<std::string> m_loadedFile;
    std::string m_rebootMac;
};

// Notes that the list's marked values came from a saved configuration, when a history follows
// the list's session.
void noteConfigurationLoad(ConfigurationListModel& list, const std::string& file = {});

// Attaches the history of the working folder to the session, following the table's selected device.
ConfigurationHistory* attachConfigurationHistory(ManagementSession& session, const DeviceTable& devices,
                                                 const WorkingDirectory& directory);

}  // namespace quenda
