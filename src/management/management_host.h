#pragma once

#include <string>
#include <string_view>

#include "monitor/monitor_host.h"

namespace quenda {

class CredentialStore;
struct CredentialSlot;

// What the configuration operations and the handling of a refusal need of the console around
// them, besides what the monitor needs.
class ManagementHost : public MonitorHost {
public:
    virtual void setSelectedStatus(std::string_view status) = 0;
    virtual bool hasStoredCredentials(const std::string& upperCaseMac) const = 0;
    virtual void setConfigurationStale(bool stale) = 0;
    virtual void closeDiagnosis() = 0;
    // The credentials the requests to the selected device carry.
    virtual CredentialSlot& selectedCredentials() = 0;
    virtual CredentialStore& credentialStore() = 0;
    virtual void setAuthenticationFailed(bool failed) = 0;
    // Asks for credentials when none are known; false when there are none to use.
    virtual bool checkCredentials() = 0;
    virtual bool isMonitorShown() const = 0;
    // A refusal was answered with new credentials while the monitor was shown.
    virtual void requestConfigurationView() = 0;
};

}  // namespace quenda
