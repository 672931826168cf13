#pragma once

#include <functional>
#include <memory>

namespace quenda {

class ConfigurationFileChooser;
class ConfigurationListModel;
class ConfigurationView;
class DeviceList;
class Prompter;
class Shell;
class WorkingDirectory;

inline constexpr auto kCompareCommand = "Compare with saved configuration...";

// What the configuration view asks of the request engine.
struct ConfigurationRequests {
    // Request operation Get with the argument: 0 the whole device, n class filter entry n, or
    // in port mode port n.
    std::function<void(int argument)> requestGet;
    // Sets or clears the port mode flag under which the next get is built.
    std::function<void(bool on)> setPortMode;
};

// What the configuration view works with besides its list: the device list (its table's
// selected device is the one shown; Clear and Delete All empty the values or the rows), the
// prompter, and the working directory that file dialogs start in.
struct ConfigurationParts {
    DeviceList& devices;
    Prompter& prompter;
    const WorkingDirectory& directory;
};

// Puts the list model into the main window's configuration view and wires it in: the class
// and port filters (refill the list, then request the get), the full get when the view is
// refreshed for a selected device, the class filter entries after each definition load, the
// "Configure" popup of the "Detail Configuration" row, the Save and Load commands, the
// emptying on Clear and Delete All, and "Compare with saved configuration..." (registered
// after Save, and in the view's context menu). chooser: where Save, Load and Compare ask for
// the file; file dialogs when none is given.
ConfigurationView* installConfigurationView(Shell& shell, ConfigurationView* view, ConfigurationParts parts,
                                            ConfigurationListModel& list, ConfigurationRequests requests,
                                            std::shared_ptr<ConfigurationFileChooser> chooser = {});

}  // namespace quenda
