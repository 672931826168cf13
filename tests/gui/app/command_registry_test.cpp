/*
 * Tests the command registry, which runs a registered handler when a command's action is triggered
 * and enables each action from a rule that it re-evaluates on refresh. The fixture's context
 * callback returns a copy of m_context, so editing m_context changes nothing until the next
 * refresh. The tests cover: rules gating handlers even when an action is forced on, duplicate
 * registration, commands with no handler, table rules reading the context, inserting added
 * commands into followed menus, and wiring the rules to a Console's stateChanged signal.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "app/command_state.h"
#include "app/console.h"
#include "app/gui/command_registry.h"
#include "common/console_state.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

class CommandRegistryTest : public ::testing::Test {
protected:
    CommandContext m_context;
    // The lambda copies m_context on every call, so rules see the fixture's current fields only
    // when the registry asks for a context; the first constructor argument is nullptr.
    CommandRegistry m_commands{nullptr, [this] { return m_context; }};
};

TEST_F(CommandRegistryTest, TriggerRunsTheRegisteredHandlerOnlyWhileItsRuleAllows)
{
    StateFlag busy;
    int probes = 0;
    ASSERT_TRUE(m_commands.registerCommand(CommandId::Probe, [&probes] { ++probes; }, [&busy] { return !busy.value(); }));
    // Connecting the flag's changed signal makes each busy.set re-run the rules, so the enabled
    // checks below need no explicit refresh.
    m_commands.refreshOn(&busy, &StateFlag::changed);
    QAction* probe = m_commands.action(CommandId::Probe);
    EXPECT_TRUE(probe->isEnabled());
    probe->trigger();
    EXPECT_EQ(probes, 1);

    busy.set(true);
    EXPECT_FALSE(probe->isEnabled()) << "the rule follows the state's change signal";
    // A key press can still reach an action that has just been disabled.
    probe->setEnabled(true);
    // The registry checks the rule again at trigger time, so neither the forced-on action nor the
    // direct trigger call runs the handler; the call returns false and probes stays at 1.
    probe->trigger();
    EXPECT_FALSE(m_commands.trigger(CommandId::Probe));
    EXPECT_EQ(probes, 1);

    busy.set(false);
    EXPECT_TRUE(probe->isEnabled());
    EXPECT_TRUE(m_commands.trigger(CommandId::Probe));
    EXPECT_EQ(probes, 2);
}

TEST_F(CommandRegistryTest, ASecondRegistrationOfACommandIsRefused)
{
    std::vector<std::string> ran;
    EXPECT_TRUE(m_commands.registerCommand(CommandId::Delete, [&ran] { ran.push_back("first"); }));
    // The refused registration leaves the first handler in place, so triggering records only
    // "first".
    EXPECT_FALSE(m_commands.registerCommand(CommandId::Delete, [&ran] { ran.push_back("second"); }));
    m_commands.action(CommandId::Delete)->trigger();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST_F(CommandRegistryTest, ACommandNobodyRegisteredStaysDisabledAndDoesNothing)
{
    // After a refresh, commands that were never registered stay disabled, and trigger reports
    // false for them.
    m_commands.refresh();
    for (CommandId id : {CommandId::Set, CommandId::Help, CommandId::Exit}) {
        EXPECT_FALSE(m_commands.action(id)->isEnabled());
        EXPECT_FALSE(m_commands.trigger(id));
    }
    // Compare has no action until addCommand creates one, as the menu test below does, so
    // registering it here fails.
    EXPECT_EQ(m_commands.action(CommandId::Compare), nullptr) << "not in the command table";
    EXPECT_FALSE(m_commands.registerCommand(CommandId::Compare, [] {})) << "no action to carry it";
}

TEST_F(CommandRegistryTest, TableRulesReadTheContextWhenRefreshed)
{
    // tableRule supplies the command table's own rule for Memo; that rule reads rowSelected from
    // the context.
    ASSERT_TRUE(m_commands.registerCommand(CommandId::Memo, [] {}, m_commands.tableRule(CommandId::Memo)));
    m_commands.refresh();
    EXPECT_FALSE(m_commands.action(CommandId::Memo)->isEnabled());
    // Setting the field alone does not change the action; only the refresh on the next line
    // re-reads the context and enables Memo.
    m_context.rowSelected = true;
    m_commands.refresh();
    EXPECT_TRUE(m_commands.action(CommandId::Memo)->isEnabled());
}

TEST_F(CommandRegistryTest, AnAddedCommandFollowsItsNeighbourInFollowingMenus)
{
    QMenu followed;
    QMenu other;
    for (QMenu* menu : {&followed, &other})
        for (CommandId id : {CommandId::Load, CommandId::Save, CommandId::Delete})
            menu->addAction(m_commands.action(id));
    // Only menus passed to followAdditions get added commands, which is why other stays at three
    // actions below.
    m_commands.followAdditions(&followed);

    const CommandInfo compare{CommandId::Compare, "&Device", "", "Compare", "", "", "Compare the rows", ""};
    // The new action is inserted right after its neighbour Save, giving Load, Save, Compare,
    // Delete in the followed menu.
    QAction* added = m_commands.addCommand(compare, CommandId::Save);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text(), "Compare");
    EXPECT_EQ(added->statusTip(), "Compare the rows");
    EXPECT_EQ(followed.actions(), (QList<QAction*>{m_commands.action(CommandId::Load), m_commands.action(CommandId::Save),
                                                   added, m_commands.action(CommandId::Delete)}));
    EXPECT_FALSE(other.actions().contains(added));
    // A second addCommand for an id that already has an action returns nullptr.
    EXPECT_EQ(m_commands.addCommand(compare, CommandId::Save), nullptr) << "one action per command";

    int compares = 0;
    // Registration now succeeds because addCommand created the action that carries the handler.
    EXPECT_TRUE(m_commands.registerCommand(CommandId::Compare, [&compares] { ++compares; }));
    added->trigger();
    EXPECT_EQ(compares, 1);
}

// The window's wiring: the console's shared flags reach the table rules through stateChanged.
TEST(CommandRegistryOverConsole, TableRulesFollowTheConsolesFlags)
{
    test::TempDir dir;
    test::RecordingPrompter prompter;
    Console console(WorkingDirectory(dir.path()), prompter, [] { return false; });
    CommandRegistry commands(nullptr, [&console] { return console.commandContext(); });
    // Connecting stateChanged lets flag changes on the console's shared state refresh the rules
    // without an explicit refresh call.
    commands.refreshOn(&console, &Console::stateChanged);
    for (CommandId id : {CommandId::Probe, CommandId::Diagnosis})
        ASSERT_TRUE(commands.registerCommand(id, [] {}, commands.tableRule(id)));
    commands.refresh();
    QAction* probe = commands.action(CommandId::Probe);
    QAction* diagnosis = commands.action(CommandId::Diagnosis);
    EXPECT_TRUE(probe->isEnabled());
    // Diagnosis starts disabled; as the steps below show, it becomes enabled only with the Monitor
    // lower pane and a selected port, and it is disabled again once a Diagnosis window is open.
    EXPECT_FALSE(diagnosis->isEnabled());

    console.state().busy.set(true);
    EXPECT_FALSE(probe->isEnabled());
    console.state().busy.set(false);
    EXPECT_TRUE(probe->isEnabled());

    console.state().lowerPane.set(LowerPane::Monitor);
    console.state().monitorPortSelected.set(true);
    EXPECT_TRUE(diagnosis->isEnabled());
    console.state().diagnosisOpen.set(true);
    EXPECT_FALSE(diagnosis->isEnabled()) << "one Diagnosis window at a time";
}

}  // namespace
}  // namespace quenda
