#pragma once

// What the benchmarks share: a prompter that answers nothing, and the check that keeps the
// ones that send datagrams inside a network namespace that has only loopback interfaces.
#include <QNetworkInterface>

#include <optional>
#include <string>

#include "common/prompter.h"

namespace quenda::bench {

// Counts the messages it is shown; answers every question with the given answer.
class SilentPrompter final : public Prompter {
public:
    explicit SilentPrompter(Answer answer = Answer::Cancel) : m_answer(answer) {}
    void showMessage(const std::string&, const std::string&, MessageIcon) override { ++messages; }
    Answer ask(const std::string&, const std::string&, QuestionButtons, MessageIcon) override { return m_answer; }
    std::optional<Credentials> askCredentials(const CredentialPrompt&) override { return std::nullopt; }
    int messages = 0;

private:
    Answer m_answer;
};

inline bool onlyLoopbackInterfaces()
{
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        if (!(interface.flags() & QNetworkInterface::IsLoopBack))
            return false;
    return true;
}

}  // namespace quenda::bench
