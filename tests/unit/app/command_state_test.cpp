/*
 * Checks that the command table is unique and has its texts. Then it drives isCommandEnabled with
 * CommandContext values that differ from a ready device in one or two fields at a time: busy
 * state, status, lower pane and staleness, product id, diagnosis window, and the trap and locating
 * server settings.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/command_state.h"
#include "app/command_table.h"

using namespace quenda;

namespace {

// A selected row whose read succeeded; product "50" enables every configure command, so each test
// changes only the fields it checks.
CommandContext readyDevice(const char* productId = "50")
{
    CommandContext c;
    c.rowSelected = true;
    c.selectedStatus = "STATUS_GET_SUCCESS";
    c.selectedProductId = productId;
    return c;
}

TEST(CommandTable, EveryCommandAppearsOnceWithItsTexts)
{
    std::set<CommandId> seen;
    for (const CommandInfo& info : commandTable()) {
        // insert reports false for an id already seen, catching a duplicate row.
        EXPECT_TRUE(seen.insert(info.id).second);
        EXPECT_FALSE(info.label.empty());
        EXPECT_FALSE(info.statusText.empty());
        EXPECT_FALSE(info.tooltip.empty());
    }
    // Together with the insert check, this requires as many distinct rows as there are enumerator
    // values up to About.
    EXPECT_EQ(seen.size(), static_cast<size_t>(CommandId::About) + 1);
    EXPECT_EQ(menuLabel(commandInfo(CommandId::Set)), "Se&t\tCtrl+T");
    EXPECT_EQ(menuLabel(commandInfo(CommandId::ViewMemo)), "&Memo");
    const CommandInfo& deleteAll = commandInfo(CommandId::DeleteAll);
    EXPECT_EQ(menuLabel(deleteAll), "Delete &All") << "the label names no key that nothing answers";
    EXPECT_TRUE(deleteAll.shortcut.empty());
    EXPECT_EQ(commandInfo(CommandId::Clear).statusText, "Clear all the password");
    EXPECT_EQ(commandInfo(CommandId::QuickConnect).tooltip, "Quick Connect");
}

TEST(CommandEnabling, BusyDisablesProbeQuickConnectClearAndDeviceCommands)
{
    CommandContext idle = readyDevice();
    CommandContext busy = idle;
    // Only busy changes, so any difference between the two checks comes from it.
    busy.busy = true;
    for (CommandId id : {CommandId::Probe, CommandId::QuickConnect, CommandId::Clear, CommandId::Set,
                         CommandId::Reboot, CommandId::Load, CommandId::Save, CommandId::Delete,
                         CommandId::DeleteAll}) {
        EXPECT_TRUE(isCommandEnabled(id, idle)) << static_cast<int>(id);
        EXPECT_FALSE(isCommandEnabled(id, busy)) << static_cast<int>(id);
    }
    // These application commands stay enabled while busy.
    for (CommandId id : {CommandId::Exit, CommandId::Options, CommandId::Memo, CommandId::Help, CommandId::About})
        EXPECT_TRUE(isCommandEnabled(id, busy));
}

TEST(CommandEnabling, SetRebootLoadSaveFollowStatusPaneAndStaleness)
{
    struct Case {
        const char* name;
        // A plain function pointer suffices because none of the lambdas captures anything.
        void (*change)(CommandContext&);
        bool set, reboot;
    };
    // The monitor cases show that, with the monitor pane, Reboot follows monitorStale rather than
    // configurationStale, while Set, Load and Save are off whenever the monitor is shown.
    const Case cases[] = {
        {"ready", [](CommandContext&) {}, true, true},
        {"no row", [](CommandContext& c) { c.rowSelected = false; }, false, false},
        {"credentials only", [](CommandContext& c) { c.selectedStatus = "STATUS_CORRECT_ID"; }, false, false},
        {"get failed", [](CommandContext& c) { c.selectedStatus = "STATUS_GET_FAIL"; }, false, false},
        {"configuration stale", [](CommandContext& c) { c.configurationStale = true; }, false, false},
        {"monitor shown", [](CommandContext& c) { c.lowerPane = LowerPane::Monitor; }, false, true},
        {"monitor shown, configuration stale",
         [](CommandContext& c) {
             c.lowerPane = LowerPane::Monitor;
             c.configurationStale = true;
         },
         false, true},
        {"monitor stale",
         [](CommandContext& c) {
             c.lowerPane = LowerPane::Monitor;
             c.monitorStale = true;
         },
         false, false},
    };
    // Each case starts from a fresh ready device, so changes never carry over between cases.
    for (const Case& c : cases) {
        CommandContext context = readyDevice();
        c.change(context);
        EXPECT_EQ(isCommandEnabled(CommandId::Set, context), c.set) << c.name;
        // Load and Save are expected to follow Set in every case.
        EXPECT_EQ(isCommandEnabled(CommandId::Load, context), c.set) << c.name;
        EXPECT_EQ(isCommandEnabled(CommandId::Save, context), c.set) << c.name;
        EXPECT_EQ(isCommandEnabled(CommandId::Reboot, context), c.reboot) << c.name;
    }
}

TEST(CommandEnabling, ConfigureCommandsDependOnProduct)
{
    struct Case {
        const char* productId;
        bool web, ssh;
    };
    // Web and SSH depend on the product id: "51" allows web but not SSH, and "91" allows neither.
    // Telnet is on for each listed product.
    const Case cases[] = {{"50", true, true}, {"51", true, false}, {"90", true, true}, {"91", false, false},
                          {"01", false, false}, {"82", true, true}};
    for (const Case& c : cases) {
        const CommandContext context = readyDevice(c.productId);
        EXPECT_EQ(isCommandEnabled(CommandId::ConfigureWeb, context), c.web) << c.productId;
        EXPECT_EQ(isCommandEnabled(CommandId::ConfigureSsh, context), c.ssh) << c.productId;
        EXPECT_TRUE(isCommandEnabled(CommandId::ConfigureTelnet, context)) << c.productId;
    }
    // A default-constructed context disables each of these, Telnet and Memo included.
    CommandContext none;
    for (CommandId id : {CommandId::ConfigureWeb, CommandId::ConfigureTelnet, CommandId::ConfigureSsh,
                         CommandId::Memo, CommandId::Delete, CommandId::DeleteAll})
        EXPECT_FALSE(isCommandEnabled(id, none));
}

TEST(CommandEnabling, DiagnosisNeedsMonitorPaneWithPortRow)
{
    CommandContext c = readyDevice();
    c.monitorPortSelected = true;
    // A selected port row does not suffice until the lower pane is the monitor.
    EXPECT_FALSE(isCommandEnabled(CommandId::Diagnosis, c));
    c.lowerPane = LowerPane::Monitor;
    EXPECT_TRUE(isCommandEnabled(CommandId::Diagnosis, c));
    // An open diagnosis window disables the command again.
    c.diagnosisOpen = true;
    EXPECT_FALSE(isCommandEnabled(CommandId::Diagnosis, c));
    c.diagnosisOpen = false;
    c.monitorPortSelected = false;
    EXPECT_FALSE(isCommandEnabled(CommandId::Diagnosis, c));
}

TEST(CommandEnabling, TrapAndLocatingServerCommandsFollowSettings)
{
    CommandContext c;
    EXPECT_FALSE(isCommandEnabled(CommandId::ViewTrapReceiver, c));
    EXPECT_FALSE(isCommandEnabled(CommandId::LogSnmpTrap, c));
    EXPECT_FALSE(isCommandEnabled(CommandId::ViewLocatingServer, c));
    c.trapReceiverSetting = "Enable";
    EXPECT_TRUE(isCommandEnabled(CommandId::LogSnmpTrap, c));
    EXPECT_FALSE(isCommandEnabled(CommandId::ViewTrapReceiver, c)) << "service not started";
    c.snmpServiceStarted = true;
    EXPECT_TRUE(isCommandEnabled(CommandId::ViewTrapReceiver, c));
    // With the setting on and the service started, turning trapReceiverSupported off disables both
    // trap commands. The default context must therefore have it on, since LogSnmpTrap was enabled
    // above.
    c.trapReceiverSupported = false;
    EXPECT_FALSE(isCommandEnabled(CommandId::ViewTrapReceiver, c));
    EXPECT_FALSE(isCommandEnabled(CommandId::LogSnmpTrap, c));
    c.locatingServerSetting = "Enable";
    EXPECT_TRUE(isCommandEnabled(CommandId::ViewLocatingServer, c));
    // The setting must match "Enable" exactly; a lowercase value disables the view.
    c.locatingServerSetting = "enable";
    EXPECT_FALSE(isCommandEnabled(CommandId::ViewLocatingServer, c));
}

}  // namespace
