#pragma once

#include <QObject>

#include <functional>
#include <map>

#include "app/command_state.h"
#include "app/command_table.h"

class QAction;
class QMenu;
class QStyle;

namespace quenda {

using CommandHandler = std::function<void()>;
using EnableRule = std::function<bool()>;
using CommandContextSource = std::function<CommandContext()>;

// The commands of the window. Each has one action (texts, key, picture from the command
// table) that menus, the toolbar and popups share; the subsystem that owns a command
// registers what it does and when it is enabled. A command nobody registered stays disabled.
class CommandRegistry final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandRegistry)

public:
    // style draws the toolbar pictures; the context feeds the rules of the command table.
    CommandRegistry(const QStyle* style, CommandContextSource context, QObject* parent = nullptr);

    // The command's action; nullptr for an added command not added yet.
    QAction* action(CommandId id) const;
    // A command of a subsystem's own, placed right after `after` in every menu that follows
    // additions (see followAdditions). Refused (nullptr) when the id has an action already.
    QAction* addCommand(const CommandInfo& info, CommandId after);
    // What the command does and when it may run. handler may be empty for a checkable command
    // that acts through its toggled() signal; rule empty means always enabled. Refused (false)
    // when the command is registered already or has no action.
    bool registerCommand(CommandId id, CommandHandler handler, EnableRule rule = {});
    bool isRegistered(CommandId id) const { return m_entries.count(id) != 0; }

    CommandContext context() const { return m_context(); }
    // The rule of the command table for the command, read from the current context.
    EnableRule tableRule(CommandId id) const;

    // Runs the handler when the command is registered and its rule allows it now (a key press
    // can arrive for a command that has just become disabled). True when the handler ran.
    bool trigger(CommandId id);
    // Re-reads every rule into the actions' enabled state.
    void refresh();
    // Refreshes whenever sender emits signal.
    template <typename Sender, typename Signal>
    void refreshOn(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &CommandRegistry::refresh);
    }
    // The menu refreshes before it opens and takes in commands added after `after` later.
    void followAdditions(QMenu* menu);
    void refreshBeforeShowing(QMenu* menu);

signals:
    void commandAdded(QAction* action, QAction* after);
    void refreshed();

private:
    QAction* createAction(const CommandInfo& info);

    struct Entry {
        CommandHandler handler;
        EnableRule rule;
    };

    const QStyle* m_style;
    CommandContextSource m_context;
    std::map<CommandId, QAction*> m_actions;
    std::map<CommandId, Entry> m_entries;
};

}  // namespace quenda
