#include "config/gui/edit_review_installer.h"

#include <QAction>
#include <QMenu>

#include <memory>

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

void addRevertToContextMenu(ConfigurationView* view, EditJournal* journal)
{
    auto* menu = view->findChild<QMenu*>("ConfigurationContextMenu");
    if (!menu)
        return;
    auto* revert = new QAction("Revert", menu);
    revert->setObjectName("RevertAction");
    revert->setStatusTip("Give this row its old value back; it will not be sent");
    menu->insertAction(menu->actions().value(0), revert);
    menu->insertSeparator(menu->actions().value(1));
    auto row = std::make_shared<int>(-1);
    // Connected after the menu's own popup: the row is known before the menu is seen.
    QObject::connect(view, &QWidget::customContextMenuRequested, revert, [view, journal, revert, row](QPoint at) {
        *row = view->indexAt(at).row();
        revert->setEnabled(journal->oldValue(*row).has_value());
    });
    QObject::connect(revert, &QAction::triggered, journal, [journal, row] { journal->revert(*row); });
}

}  // namespace

EditJournal* installEditReview(Shell& shell, ConfigurationView* view, ConfigurationListModel& list)
{
    auto* journal = new EditJournal(list, view);
    journal->setObjectName("EditJournal");
    addRevertToContextMenu(view, journal);

    CommandRegistry& commands = shell.commands();
    if (commands.addCommand(kUndoCommand, CommandId::Set)) {
        const EnableRule rule = commands.tableRule(CommandId::UndoEdit);
        commands.registerCommand(CommandId::UndoEdit, [journal] { journal->undo(); },
                                 [rule, journal] { return rule() && journal->canUndo(); });
        commands.refreshOn(journal, &EditJournal::changed);
    }
    if (commands.addCommand(kRefreshCommand, CommandId::Reboot)) {
        // As selecting the device again: the full get, once unsent edits may go.
        commands.registerCommand(CommandId::Refresh, [&shell] { emit shell.configurationRefreshRequested(); },
                                 commands.tableRule(CommandId::Refresh));
    }
    return journal;
}

EditJournal* editJournalOf(const ConfigurationView* view)
{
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
    for (const PendingEdit& edit : edits)
        changes.push_back({edit.className.toStdString(), edit.parameter.toStdString(), edit.before.toStdString(),
                           edit.after.toStdString(), edit.secret});
    return prompter.reviewChanges(changes);
}

}  // namespace quenda
