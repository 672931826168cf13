#include "cli/stderr_prompter.h"

#include <istream>
#include <ostream>

namespace quenda {

namespace {
constexpr auto kRebootCaption = "Reboot Confirm";
}

StderrPrompter::StderrPrompter(PromptAnswers answers, std::ostream& err, std::istream& in, bool interactive)
    : m_answers(std::move(answers)), m_err(err), m_in(in), m_interactive(interactive)
{
}

void StderrPrompter::showMessage(const std::string& caption, const std::string& text, MessageIcon)
{
    m_err << '[' << caption << "] " << text << '\n';
    m_err.flush();
}

void StderrPrompter::statusLine(const std::string& text)
{
    m_err << text << '\n';
    m_err.flush();
}

std::optional<std::string> StderrPrompter::readLine(const std::string& question)
{
    if (!m_interactive)
        return std::nullopt;
    m_err << question;
    m_err.flush();
    std::string line;
    if (!std::getline(m_in, line))
        return std::nullopt;
    return line;
}

Answer StderrPrompter::ask(const std::string& caption, const std::string& text, QuestionButtons buttons,
                           MessageIcon)
{
    const bool yesNo = buttons == QuestionButtons::YesNo;
    const Answer positive = yesNo ? Answer::Yes : Answer::Ok;
    const Answer negative = yesNo ? Answer::No : Answer::Cancel;
    showMessage(caption, text, MessageIcon::Question);
    const bool preAnswered = caption == kRebootCaption ? m_answers.acceptReboot : m_answers.assumeYes;
    if (preAnswered)
        return positive;
    const auto reply = readLine(yesNo ? "[y/N] " : "[ok/Cancel] ");
    if (!reply)
        return negative;
    const bool accepted = *reply == "y" || *reply == "Y" || *reply == "yes" || *reply == "ok" || *reply == "OK";
    return accepted ? positive : negative;
}

std::optional<Credentials> StderrPrompter::askCredentials(const CredentialPrompt& prompt)
{
    if (!m_credentialsUsed && m_answers.credentials) {
        m_credentialsUsed = true;
        return m_answers.credentials;
    }
    m_credentialsUsed = true;
    if (!m_interactive)
        return std::nullopt;
    m_err << prompt.caption << '\n';
    const auto user = readLine("Connect As: ");
    if (!user)
        return std::nullopt;
    const auto password = readLine("Password: ");
    if (!password)
        return std::nullopt;
    return Credentials{*user, *password};
}

}  // namespace quenda
