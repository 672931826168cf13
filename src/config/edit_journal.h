#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quenda {

class ConfigurationListModel;

// One value waiting to be sent with Set: the row, the value the device last gave (as far as
// the list knows it) and the value now in the list.
struct PendingEdit {
    int displayRow = -1;
    int modelRow = -1;
    QString className;
    QString parameter;
    QString before;
    QString after;
    // A password: shown only as dots.
    bool secret = false;
};

// Remembers how the rows marked for the next Set came to be, so that they can be reviewed
// (old and new value), reverted one row at a time, and undone one step at a time, newest
// first. It watches the configuration list: a row's value before its mark was set is its old
// value; every later change of a marked row is one step. A row whose mark goes (a value read
// from the device, a set acknowledged, the rows shown anew) is forgotten.
class EditJournal final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditJournal)

public:
    explicit EditJournal(ConfigurationListModel& list, QObject* parent = nullptr);

    // The marked rows shown, in list order.
    std::vector<PendingEdit> pendingEdits() const;
    bool canUndo() const { return !m_steps.empty(); }
    // Takes back the newest step: the row's value before it, and its mark when the step set
    // it. False when there is nothing to undo.
    bool undo();
    // Gives the row its old value back and clears its mark. False when the row is not marked.
    bool revert(int displayRow);
    // The old value of a marked row; nullopt when the row is not marked.
    std::optional<QString> oldValue(int displayRow) const;

    // A label that names a password.
    static bool isSecret(const QString& parameter);

signals:
    void changed();

private:
    struct Step {
        int modelRow;
        QString before;
        // The step set the row's mark (and may also have changed its value since).
        bool marked;
    };

    void takeInShownRows();
    void onValuesChanged(int first, int last);
    void forgetRow(int modelRow);
    // Puts a value back without the journal taking it as an edit.
    void putBack(int modelRow, const QString& value, bool keepMark);

    ConfigurationListModel& m_list;
    // The value each shown row had when last seen, by model row.
    std::map<int, QString> m_seen;
    // The old value of each marked row.
    std::map<int, QString> m_original;
    std::vector<Step> m_steps;
    bool m_applying = false;
};

}  // namespace quenda
