#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace quenda {

class MemoStore;

// The Memo dialog of one device: its note in a multi-line edit, "Save" and "Close". Save
// writes the note and closes; when the note cannot be written the message says so and the
// dialog stays open with the text, so nothing typed is lost.
class MemoDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemoDialog)

public:
    // note: the text MemoStore::openForEditing gave.
    MemoDialog(const MemoStore& store, std::string mac, const std::string& note, QWidget* parent = nullptr);

    QPlainTextEdit* edit() const { return m_edit; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }

private:
    void onSave();

    const MemoStore& m_store;
    std::string m_mac;
    QPlainTextEdit* m_edit;
    QPushButton* m_save;
    QPushButton* m_close;
};

}  // namespace quenda
