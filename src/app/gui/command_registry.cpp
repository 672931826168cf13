/*
 * Keeps one QAction per command, made from the command table at construction or from addCommand
 * later, and a separate map of handlers and enabling rules that subsystems register. Every action
 * starts disabled. registerCommand and refresh set the enabled state from the rule, and trigger
 * checks the rule again before running the handler. Menus that follow additions get each added
 * action placed after a named one, and menus can refresh before they open.
 */
#include "app/gui/command_registry.h"

#include <QAction>
#include <QMenu>

#include "ui/gui/toolbar_icons.h"

namespace quenda {

namespace {

// A string view need not end in a null, so the length is passed explicitly.
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CommandRegistry::CommandRegistry(const QStyle* style, CommandContextSource context, QObject* parent)
    : QObject(parent), m_style(style), m_context(std::move(context))
{
    for (const CommandInfo& info : commandTable())
        createAction(info);
}

QAction* CommandRegistry::createAction(const CommandInfo& info)
{
    // The registry is the parent, so it owns every action and deletes them with itself.
    auto* action = new QAction(qs(menuLabel(info)), this);
    action->setStatusTip(qs(info.statusText));
    if (!info.tooltip.empty())
        action->setToolTip(qs(info.tooltip));
    if (!info.shortcut.empty())
        action->setShortcut(QKeySequence(qs(info.shortcut)));
    action->setCheckable(info.checkable);
    if (m_style) {
        const QIcon icon = toolbarIcon(info.id, m_style);
        if (!icon.isNull())
            action->setIcon(icon);
    }
    // Disabled until a subsystem registers the command; refresh keeps unregistered commands
    // disabled.
    action->setEnabled(false);
    const CommandId id = info.id;
    connect(action, &QAction::triggered, this, [this, id] { trigger(id); });
    m_actions[id] = action;
    return action;
}

QAction* CommandRegistry::action(CommandId id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

QAction* CommandRegistry::addCommand(const CommandInfo& info, CommandId after)
{
    // Refusing an existing id keeps the action that menus already hold from being replaced in the
    // map.
    if (m_actions.count(info.id) != 0)
        return nullptr;
    QAction* action = createAction(info);
    // When after has no action, the signal carries nullptr and following menus skip the insertion.
    emit commandAdded(action, this->action(after));
    return action;
}

bool CommandRegistry::registerCommand(CommandId id, CommandHandler handler, EnableRule rule)
{
    QAction* target = action(id);
    if (!target || isRegistered(id))
        return false;
    m_entries.emplace(id, Entry{std::move(handler), std::move(rule)});
    // The action is enabled at once from its rule; an empty rule counts as always enabled.
    target->setEnabled(!m_entries.at(id).rule || m_entries.at(id).rule());
    return true;
}

EnableRule CommandRegistry::tableRule(CommandId id) const
{
    // The rule captures this, so it must not be called after the registry is destroyed.
    return [this, id] { return isCommandEnabled(id, m_context()); };
}

bool CommandRegistry::trigger(CommandId id)
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || (found->second.rule && !found->second.rule()))
        return false;
    // Copied: the handler may register or replace commands while it runs.
    const CommandHandler handler = found->second.handler;
    if (handler)
        handler();
    return true;
}

void CommandRegistry::refresh()
{
    for (auto& [id, action] : m_actions) {
        const auto found = m_entries.find(id);
        action->setEnabled(found != m_entries.end() && (!found->second.rule || found->second.rule()));
    }
    emit refreshed();
}

void CommandRegistry::followAdditions(QMenu* menu)
{
    connect(this, &CommandRegistry::commandAdded, menu, [menu](QAction* added, QAction* after) {
        const QList<QAction*> actions = menu->actions();
        // Example: with actions [A, B, C] and after = B, at is 1 and the new action goes before C.
        // With after = C it is appended, since insertAction with nullptr adds at the end.
        const qsizetype at = actions.indexOf(after);
        if (at < 0)
            return;
        menu->insertAction(at + 1 < actions.size() ? actions[at + 1] : nullptr, added);
    });
}

void CommandRegistry::refreshBeforeShowing(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, &CommandRegistry::refresh);
}

}  // namespace quenda
