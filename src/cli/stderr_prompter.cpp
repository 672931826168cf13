/*
 * Implements the Prompter for command-line runs. Every message, failure and question goes to the
 * error stream as a caption-tagged block. Answers come first from the PromptAnswers given at
 * construction, then from lines read on the input stream when the run is interactive, and
 * otherwise a negative answer is returned. askCredentials hands out the given credentials once,
 * until offerGivenCredentialsAgain clears m_credentialsUsed. It then loops through
 * checkPromptInput, re-reading whichever field the check points to, until both fields pass.
 * readLine's interactive check guards every read, so a run without a terminal never blocks on
 * input.
 */
#include "cli/stderr_prompter.h"

#include <istream>
#include <ostream>

#include "cli/hidden_input.h"
#include "common/secret_memory.h"
#include "inventory/password_prompt_rules.h"

namespace quenda {

StderrPrompter::StderrPrompter(PromptAnswers answers, std::ostream& err, std::istream& in, bool interactive,
                               int inputFd)
    : m_answers(std::move(answers)), m_err(err), m_in(in), m_interactive(interactive), m_inputFd(inputFd)
{
}

StderrPrompter::~StderrPrompter()
{
    // Only the copy held in m_answers is wiped; copies already returned by askCredentials belong
    // to the caller.
    if (m_answers.credentials)
        wipeSecret(m_answers.credentials->password);
}

void StderrPrompter::showMessage(const std::string& caption, const std::string& text, MessageIcon)
{
    // The icon is not shown: a caption "Probe" with text "no answer" prints "[Probe] no answer".
    m_err << '[' << caption << "] " << text << '\n';
    m_err.flush();
}

void StderrPrompter::showFailure(const std::string& caption, const std::string& text, MessageIcon icon,
                                 const std::string& cause)
{
    showMessage(caption, text, icon);
    m_err << "quenda: " << cause << '\n';
    m_err.flush();
}

void StderrPrompter::reportUnreadableFile(const std::string& caption, const std::string& text)
{
    // This flag is what reportedUnreadableFile returns, so the command can end with a failure
    // status after the run has gone on.
    m_unreadableFile = true;
    showMessage(caption, text, MessageIcon::Error);
}

void StderrPrompter::statusLine(const std::string& text)
{
    m_err << text << '\n';
    m_err.flush();
}

std::optional<std::string> StderrPrompter::readLine(const std::string& question)
{
    // Without a terminal nothing is read, so every caller takes the same path as for end of input.
    if (!m_interactive)
        return std::nullopt;
    m_err << question;
    m_err.flush();
    std::string line;
    // End of input or a read error also gives nullopt.
    if (!std::getline(m_in, line))
        return std::nullopt;
    return line;
}

Answer StderrPrompter::ask(QuestionId id, const std::string& caption, const std::string& text, QuestionButtons buttons,
                           MessageIcon)
{
    const bool yesNo = buttons == QuestionButtons::YesNo;
    const Answer positive = yesNo ? Answer::Yes : Answer::Ok;
    const Answer negative = yesNo ? Answer::No : Answer::Cancel;
    showMessage(caption, text, MessageIcon::Question);
    // --reboot answers the question after a set whether to reboot now, --yes the others.
    // --trust-moved the question whether stored credentials may follow a location report.
    const bool rebootAfterSet = id == QuestionId::RebootAfterSet;
    // TrustMovedDevice uses trustMoved, RebootAfterSet uses acceptReboot, and every other question
    // uses assumeYes. For example, a YesNo reboot question with acceptReboot set returns Yes
    // without printing a prompt.
    const bool preAnswered = id == QuestionId::TrustMovedDevice ? m_answers.trustMoved
                             : rebootAfterSet                   ? m_answers.acceptReboot
                                                                : m_answers.assumeYes;
    if (preAnswered)
        return positive;
    // The hint names the option that would have answered this very question.
    if (!m_interactive) {
        m_err << "quenda: no terminal: use "
              << (id == QuestionId::TrustMovedDevice ? "--trust-moved" : rebootAfterSet ? "--reboot" : "--yes") << '\n';
        m_err.flush();
        return negative;
    }
    const auto reply = readLine(yesNo ? "[y/N] " : "[ok/Cancel] ");
    if (!reply)
        return negative;
    // Only these five exact replies accept. Anything else, including an empty line (the
    // capitalised default), gives the negative answer.
    const bool accepted = *reply == "y" || *reply == "Y" || *reply == "yes" || *reply == "ok" || *reply == "OK";
    return accepted ? positive : negative;
}

std::optional<Credentials> StderrPrompter::askCredentials(const CredentialPrompt& prompt)
{
    // After a refused attempt, the refusal line comes first, even when the given credentials will
    // answer.
    if (prompt.refused)
        statusLine(std::string(kPromptRefusedLine));
    std::optional<Credentials> typed;
    // The given credentials go to the first prompt only. Later prompts, such as the one after a
    // refusal, must be typed unless offerGivenCredentialsAgain is called.
    if (!m_credentialsUsed && m_answers.credentials)
        typed = m_answers.credentials;
    m_credentialsUsed = true;
    if (!typed) {
        // With nothing given and no terminal, the prompt fails at once instead of waiting.
        if (!m_interactive)
            return std::nullopt;
        m_err << prompt.caption << '\n';
        if (!prompt.refused)
            statusLine(std::string(kPromptFirstLine));
        typed = Credentials{};
        if (!readField(kPromptUserLabel, typed->user) || !readField(kPromptPasswordLabel, typed->password, true))
            return std::nullopt;
    }
    // As the dialog does on "Ok": an empty ID is asked for first, then an empty password.
    while (true) {
        // Given credentials go through the same check. If they fail without a terminal, readField
        // returns false and the prompt ends with nullopt.
        const PromptCheck check = checkPromptInput(typed->user, typed->password);
        if (check.accepted)
            return typed;
        statusLine(std::string(check.line.text));
        const bool user = check.focus == PromptField::User;
        if (!readField(user ? kPromptUserLabel : kPromptPasswordLabel, user ? typed->user : typed->password, !user))
            return std::nullopt;
    }
}

bool StderrPrompter::readField(std::string_view label, std::string& value, bool hidden)
{
    // Echo is turned off only for a hidden field on a terminal; -1 leaves echo as it is. The
    // HiddenInput object lives until the line has been read.
    const HiddenInput hiddenInput(hidden && m_interactive ? m_inputFd : -1);
    const auto line = readLine(std::string(label) + " ");
    if (!line)
        return false;
    // The field is replaced only when a line was read, so a failed read leaves the earlier value.
    value = *line;
    return true;
}

}  // namespace quenda
