#pragma once

#include <QDialog>

#include "common/prompter.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quenda {

// The password prompt: asks for the user name ("Connect As:") and the masked password of the
// device named in the caption. "Ok" with a field empty keeps the dialog open and says which
// field to fill, in red.
class PasswordDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordDialog)

public:
    explicit PasswordDialog(const CredentialPrompt& prompt, QWidget* parent = nullptr);

    Credentials credentials() const;
    QString messageLine() const;
    bool isMessageWarning() const { return m_warning; }
    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void accept() override;

private:
    void showLine(std::string_view text, bool warning);

    QLabel* m_message;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_warning = false;
};

}  // namespace quenda
