#pragma once

#include <QList>

class QAction;
class QMenu;

namespace quenda {

class ConfigurationListModel;
class ConfigurationView;
class EditJournal;
class Prompter;
class Shell;

// Edits not yet sent, looked after: "Undo edit" (Ctrl+Z) takes back the newest edit, "Refresh"
// (F5) reads the selected device again after asking about unsent edits. The journal belongs
// to the view.
EditJournal* installEditReview(Shell& shell, ConfigurationView* view, ConfigurationListModel& list);
// The row a context menu was opened on, as a property of the menu.
inline constexpr auto kMenuRowProperty = "row";
// The context menu of a row with an edit not yet sent: "Revert" (the row's old value back, its
// mark gone), then the other actions. The row is the menu's kMenuRowProperty.
QMenu* buildRevertMenu(ConfigurationView* view, EditJournal* journal, const QList<QAction*>& others);
// The view's journal, nullptr when none was installed.
EditJournal* editJournalOf(const ConfigurationView* view);
// Shows the values Set is about to send (old and new) for a last look; true when they are to
// be sent. Nothing to review (no journal, no marked row) goes on without asking.
bool reviewBeforeSet(const EditJournal* journal, Prompter& prompter);

}  // namespace quenda
