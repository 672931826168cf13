#pragma once

namespace quenda {

class ConfigurationListModel;
class ConfigurationView;
class EditJournal;
class Prompter;
class Shell;

// Edits not yet sent, looked after: "Revert" in the view's context menu gives the row under
// the mouse its old value back, "Undo edit" (Ctrl+Z) takes back the newest edit, "Refresh"
// (F5) reads the selected device again after asking about unsent edits. The journal belongs
// to the view.
EditJournal* installEditReview(Shell& shell, ConfigurationView* view, ConfigurationListModel& list);
// The view's journal, nullptr when none was installed.
EditJournal* editJournalOf(const ConfigurationView* view);
// Shows the values Set is about to send (old and new) for a last look; true when they are to
// be sent. Nothing to review (no journal, no marked row) goes on without asking.
bool reviewBeforeSet(const EditJournal* journal, Prompter& prompter);

}  // namespace quenda
