/*
 * Builds the modal credential prompt from a CredentialPrompt: the caption becomes the title, the
 * opening line depends on whether the earlier try was refused, and the given user name is filled
 * in. OK runs the entered values through checkPromptInput, and a failed check shows its line and
 * moves the focus instead of closing. So an accepted dialog always holds values that passed the
 * check.
 */
#include "inventory/gui/password_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/credential_file.h"
#include "inventory/password_prompt_rules.h"

namespace quenda {

namespace {

QString qs(std::string_view text)
{
    // Built from the pointer and the size, so the view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

PasswordDialog::PasswordDialog(const CredentialPrompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_message(new QLabel(this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_ok(new QPushButton("OK", this))
    , m_cancel(new QPushButton("Cancel", this))
{
    setWindowTitle(QString::fromStdString(prompt.caption));
    setModal(true);
    m_user->setObjectName("ConnectAs");
    m_password->setObjectName("Password");
    m_password->setEchoMode(QLineEdit::Password);
    // Longer values could not be read back from "pwd.ini".
    m_user->setMaxLength(static_cast<int>(kMaxCredentialToken));
    m_password->setMaxLength(static_cast<int>(kMaxCredentialToken));
    m_ok->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(qs(kPromptUserLabel), m_user);
    fields->addRow(qs(kPromptPasswordLabel), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &PasswordDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &PasswordDialog::reject);

    const PromptLine opening = openingPromptLine(prompt.refused);
    showLine(opening.text, opening.warning);
    m_user->setText(QString::fromStdString(prompt.user));
    (prompt.user.empty() ? m_user : m_password)->setFocus();
}

Credentials PasswordDialog::credentials() const
{
    return {m_user->text().toStdString(), m_password->text().toStdString()};
}

QString PasswordDialog::messageLine() const
{
    return m_message->text();
}

void PasswordDialog::showLine(std::string_view text, bool warning)
{
    m_warning = warning;
    m_message->setText(qs(text));
    // The red style is cleared for a plain line, so a later message does not keep the colour of an
    // earlier warning.
    m_message->setStyleSheet(warning ? "color: red; background: transparent;" : QString());
}

void PasswordDialog::accept()
{
    const PromptCheck check = checkPromptInput(m_user->text().toStdString(), m_password->text().toStdString());
    if (check.accepted) {
        QDialog::accept();
        return;
    }
    // Without QDialog::accept the dialog stays open, and the check names the field to fill.
    showLine(check.line.text, check.line.warning);
    (check.focus == PromptField::User ? m_user : m_password)->setFocus();
}

}  // namespace quenda
