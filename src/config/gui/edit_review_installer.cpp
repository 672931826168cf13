/*
 * Creates the EditJournal as a named child of the view, adds "Undo edit" and "Refresh" as
 * window-wide shortcut commands, builds the Revert popup for edited rows, and turns the journal's
 * pending edits into the review shown before Set. editJournalOf finds the journal again by the
 * object name given here, so the two must stay in step.
 */
#include "config/gui/edit_review_installer.h"

#include <QAction>
#include <QMenu>


#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "common/prompter.h"
#include "config/configuration_list_model.h"
#include "config/edit_journal.h"
#include "config/gui/configuration_view.h"

namespace quenda {

namespace {

const CommandInfo kUndoCommand{CommandId::UndoEdit, "&Device", "", "&Undo edit", "Ctrl+Z", "Ctrl+Z",
                               "Take back the newest edit not yet sent", "Undo edit"};
const CommandInfo kRefreshCommand{CommandId::Refresh, "&Device", "", "Re&fresh", "F5", "F5",
                                  "Read the selected device's configuration again", "Refresh"};

}  // namespace

EditJournal* installEditReview(Shell& shell, ConfigurationView* view, ConfigurationListModel& list)
{
    // The view owns the journal, so it is deleted with the view.
    auto* journal = new EditJournal(list, view);
    // editJournalOf looks for exactly this name among the view's direct children.
    journal->setObjectName("EditJournal");

    CommandRegistry& commands = shell.commands();
    // Kept out of the menu bar's menus (whose items are fixed): reached by their keys anywhere
    // in the window, and from the context menus of the device list and of an edited row.
    if (QAction* undo = commands.addCommand(kUndoCommand, CommandId::UndoEdit)) {
        // Added to the window, the action's shortcut works wherever focus is in the window.
        shell.window()->addAction(undo);
        const EnableRule rule = commands.tableRule(CommandId::UndoEdit);
        // Undo is enabled only while the table rule allows it and the journal has an edit to take
        // back.
        commands.registerCommand(CommandId::UndoEdit, [journal] { journal->undo(); },
                                 [rule, journal] { return rule() && journal->canUndo(); });
        // Each change to the journal recomputes the enabled state, so Undo turns off after the
        // last edit is undone.
        commands.refreshOn(journal, &EditJournal::changed);
    }
    if (QAction* refresh = commands.addCommand(kRefreshCommand, CommandId::Refresh)) {
        shell.window()->addAction(refresh);
        // As selecting the device again: the full get, once unsent edits may go.
        commands.registerCommand(CommandId::Refresh, [&shell] { emit shell.configurationRefreshRequested(); },
                                 commands.tableRule(CommandId::Refresh));
    }
    return journal;
}

QMenu* buildRevertMenu(ConfigurationView* view, EditJournal* journal, const QList<QAction*>& others)
{
    auto* menu = new QMenu(view);
    menu->setObjectName("ConfigurationEditedRowMenu");
    QAction* revert = menu->addAction("Revert");
    revert->setObjectName("RevertAction");
    revert->setStatusTip("Give this row its old value back; it will not be sent");
    // The row is read when Revert is triggered, from the property that the context menu handler
    // sets just before the popup opens.
    QObject::connect(revert, &QAction::triggered, journal,
                     [menu, journal] { journal->revert(menu->property(kMenuRowProperty).toInt()); });
    menu->addSeparator();
    // The same QAction objects are added, so they stay shared with the other menus.
    menu->addActions(others);
    return menu;
}

EditJournal* editJournalOf(const ConfigurationView* view)
{
    // Only direct children are searched, so a journal deeper in the view's child tree is not
    // found.
    return view ? view->findChild<EditJournal*>("EditJournal", Qt::FindDirectChildrenOnly) : nullptr;
}

bool reviewBeforeSet(const EditJournal* journal, Prompter& prompter)
{
    if (!journal)
        return true;
    const std::vector<PendingEdit> edits = journal->pendingEdits();
    if (edits.empty())
        return true;
    std::vector<ReviewedChange> changes;
    changes.reserve(edits.size());
    // Each edit is converted to std::string for the prompter, keeping its secret flag so the
    // review can hide the values.
    for (const PendingEdit& edit : edits)
        changes.push_back({edit.className.toStdString(), edit.parameter.toStdString(), edit.before.toStdString(),
                           edit.after.toStdString(), edit.secret});
    // The prompter's answer decides whether Set goes on.
    return prompter.reviewChanges(changes);
}

}  // namespace quenda
