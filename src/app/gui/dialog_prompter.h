#pragma once

#include <QPointer>
#include <QWidget>

#include "common/prompter.h"

namespace quenda {

// Message boxes and questions as QMessageBox dialogs over the main window.
class DialogPrompter final : public Prompter {
public:
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    // The cause as the box's informative text under the message.
    void showFailure(const std::string& caption, const std::string& text, MessageIcon icon,
                     const std::string& cause) override;
    Answer ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
               MessageIcon icon) override;
    std::optional<Credentials> askCredentials(const CredentialPrompt& prompt) override;
    // The review dialog before Set.
    bool reviewChanges(const std::vector<ReviewedChange>& changes) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace quenda
