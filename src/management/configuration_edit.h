#pragma once

#include <string>

namespace quenda {

class ConfigurationListModel;
class ManagementSession;

// Marks one row of the configuration list, found by its identifier, with a new value, as
// editing it in the window does (a choice by its name, a typed value as the edit box commits
// it). Returns an error text, or an empty text when the value was taken.
std::string markNewValue(ManagementSession& session, const std::string& identifier, const std::string& value);

// True when a row of the list is still marked as changed.
bool anyRowModified(ConfigurationListModel& list);

}  // namespace quenda
