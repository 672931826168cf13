#include <gtest/gtest.h>

#include <sstream>

#include "cli/stderr_prompter.h"

namespace quenda {
namespace {

const CredentialPrompt kPrompt{"[dev : 10.0.0.1] Enter Device Password", false};

struct PromptRun {
    std::optional<Credentials> result;
    std::string err;
};

PromptRun ask(PromptAnswers answers, const std::string& typed, bool interactive, CredentialPrompt prompt = kPrompt,
        int times = 1)
{
    std::ostringstream err;
    std::istringstream in(typed);
    StderrPrompter prompter(std::move(answers), err, in, interactive);
    PromptRun run;
    for (int i = 0; i < times; ++i)
        run.result = prompter.askCredentials(prompt);
    run.err = err.str();
    return run;
}

TEST(StderrCredentials, OptionsAnswerTheFirstPromptOnly)
{
    PromptAnswers answers;
    answers.credentials = Credentials{"admin", "pw"};
    const PromptRun first = ask(answers, "", false);
    ASSERT_TRUE(first.result);
    EXPECT_EQ(first.result->user, "admin");
    EXPECT_EQ(first.err, "");

    const PromptRun second = ask(answers, "", false, {"c", true}, 2);
    EXPECT_FALSE(second.result);
    EXPECT_EQ(second.err, "Authentication failed. Please, try again : \n"
                          "Authentication failed. Please, try again : \n");
}

TEST(StderrCredentials, EmptyFieldsAreAskedForIdFirstThenPassword)
{
    const PromptRun run = ask({}, "\n\nadmin\n\nsecret\n", true);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->user, "admin");
    EXPECT_EQ(run.result->password, "secret");
    EXPECT_EQ(run.err, "[dev : 10.0.0.1] Enter Device Password\n"
                       "Incorrect password or unknown ID for the device :\n"
                       "Connect As: Password: "
                       "Please, fill the ID : \nConnect As: "
                       "Please, fill the password : \nPassword: "
                       "Please, fill the password : \nPassword: ");
}

TEST(StderrCredentials, IncompleteOptionsWithoutATerminalCancel)
{
    PromptAnswers answers;
    answers.credentials = Credentials{"admin", ""};
    const PromptRun run = ask(answers, "", false);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.err, "Please, fill the password : \n");
}

TEST(StderrCredentials, EndOfInputCancels)
{
    const PromptRun run = ask({}, "admin\n", true);
    EXPECT_FALSE(run.result);
}

}  // namespace
}  // namespace quenda
