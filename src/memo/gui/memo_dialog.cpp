/*
 * Builds the memo editing dialog: an edit holds the note, with its stored line breaks turned into
 * LF, above Save and Close buttons. Save hands the text to MemoStore::save. On success it records
 * the edit in the device history and accepts; on failure the dialog stays open with the text.
 */
#include "memo/gui/memo_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "history/device_history.h"
#include "memo/memo_store.h"

namespace quenda {

MemoDialog::MemoDialog(const MemoStore& store, std::string mac, const std::string& note, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_mac(std::move(mac))
    , m_edit(new QPlainTextEdit(this))
    , m_save(new QPushButton("Save", this))
    , m_close(new QPushButton("Close", this))
{
    setWindowTitle("Memo");
    setObjectName("Memo");
    m_edit->setObjectName("MemoEdit");
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus out of the edit instead of inserting a tab character.
    m_edit->setTabChangesFocus(true);
    for (QPushButton* button : {m_save, m_close}) {
        // Neither button is a default button, so Enter does not trigger Save or Close.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addLayout(buttons);
    resize(420, 300);

    m_edit->setPlainText(QString::fromStdString(memoTextForDisplay(note)));
    connect(m_save, &QPushButton::clicked, this, &MemoDialog::onSave);
    connect(m_close, &QPushButton::clicked, this, &MemoDialog::reject);
    m_edit->setFocus();
}

void MemoDialog::onSave()
{
    const std::string note = m_edit->toPlainText().toStdString();
    // save has already reported the failure, so this only keeps the dialog open.
    if (!m_store.save(m_mac, note))
        return;
    recordMemoEdit(m_store.directory(), m_mac, note);
    accept();
}

}  // namespace quenda
