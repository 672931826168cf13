#pragma once

#include <functional>
#include <memory>

namespace quenda {

class CFVConfiguration;
class CMainFrame;
class ConfigurationFileChooser;
class ConfigurationListModel;
class Console;

inline constexpr auto kCompareCommand = "Compare with saved configuration...";

// What the configuration view asks of the request engine.
struct ConfigurationRequests {
    // Request operation Get with the argument: 0 the whole device, n class filter entry n, or
    // in port mode port n.
    std::function<void(int argument)> requestGet;
    // Sets or clears the port mode flag under which the next get is built.
    std::function<void(bool on)> setPortMode;
};

// Puts the list model into the main window's configuration view and wires it in: the class
// and port filters (refill the list, then request the get), the full get when the view is
// refreshed for a selected device, the class filter entries after each definition load, the
// "Configure" popup of the "Detail Configuration" row, the Save, Load and Clear commands, and
// "Compare with saved configuration..." (in the menu of Save and Load and in the view's context
// menu). chooser: where Save, Load and Compare ask for the file; file dialogs when none is given.
CFVConfiguration* installConfigurationView(CMainFrame& frame, Console& console, ConfigurationListModel& list,
                                           ConfigurationRequests requests,
                                           std::shared_ptr<ConfigurationFileChooser> chooser = {});

}  // namespace quenda
