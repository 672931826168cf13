/*
 * Shows the console's prompts as modal Qt dialogs parented to m_parent: plain messages, failures
 * with their cause, yes/no or OK/cancel questions, the credentials dialog and the review of
 * changes. Each call blocks in exec until the user answers.
 */
#include "app/gui/dialog_prompter.h"

#include <QMessageBox>
#include <QPushButton>

#include "config/gui/set_review_dialog.h"
#include "inventory/gui/password_dialog.h"

namespace quenda {

namespace {

// MessageIcon::None, and any value not listed, maps to no icon.
QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void DialogPrompter::showMessage(const std::string& caption, const std::string& text, MessageIcon icon)
{
    QMessageBox box(toQtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, m_parent);
    // The button text is set explicitly, so it reads "OK" whatever Qt's own text for it would be.
    box.button(QMessageBox::Ok)->setText("OK");
    box.exec();
}

void DialogPrompter::showFailure(const std::string& caption, const std::string& text, MessageIcon icon,
                                 const std::string& cause)
{
    QMessageBox box(toQtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, m_parent);
    // The cause goes into the informative text, shown below the main message.
    box.setInformativeText(QString::fromStdString(cause));
    box.button(QMessageBox::Ok)->setText("OK");
    box.exec();
}

namespace {

// Questions whose Yes removes what cannot be brought back: Enter or a slip keeps it.
bool keepsByDefault(QuestionId id)
{
    switch (id) {
    case QuestionId::DeviceDelete:
    case QuestionId::DeviceDeleteAll:
    case QuestionId::PasswordsClear:
    case QuestionId::EditsDiscard:
    case QuestionId::TrapFileDelete:
    case QuestionId::FleetReboot:
        return true;
    default:
        return false;
    }
}

}  // namespace

Answer DialogPrompter::ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
                           MessageIcon icon)
{
    const bool yesNo = buttons == QuestionButtons::YesNo;
    // Only two button sets exist: Yes/No, and OK/Cancel for every other value.
    const auto standard = yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok | QMessageBox::Cancel;
    QMessageBox box(toQtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text), standard,
                    m_parent);
    // For destructive questions, Enter picks No or Cancel; for all other questions Qt chooses the
    // default button.
    if (keepsByDefault(id))
        box.setDefaultButton(yesNo ? QMessageBox::No : QMessageBox::Cancel);
    // Escape, or closing the box, always counts as the refusing answer.
    box.setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Cancel);
    const int result = box.exec();
    // Any result other than Yes or Ok maps to No or Cancel.
    if (yesNo)
        return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
    return result == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<Credentials> DialogPrompter::askCredentials(const CredentialPrompt& prompt)
{
    PasswordDialog dialog(prompt, m_parent);
    // A cancelled dialog gives no credentials, which callers receive as nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.credentials();
}

bool DialogPrompter::reviewChanges(const std::vector<ReviewedChange>& changes)
{
    SetReviewDialog dialog(changes, m_parent);
    // True only when the user accepts the reviewed changes.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace quenda
