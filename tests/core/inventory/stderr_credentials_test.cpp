/*
 * Tests how the command-line program gets credentials and answers to questions. takePromptAnswers
 * moves options out of the argument list into PromptAnswers. StderrPrompter then answers from
 * those, or from an input stream when the interactive flag says a terminal is there, and writes
 * prompts and messages to an error stream.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cli/cli_app.h"
#include "cli/prompt_options.h"
#include "cli/stderr_prompter.h"
#include "support/temp_dir.h"
#include "tools/process_tool_launcher.h"

namespace quenda {
namespace {

const CredentialPrompt kPrompt{"[dev : 10.0.0.1] Enter Device Password", false, ""};

struct PromptRun {
    std::optional<Credentials> result;
    std::string err;
};

// Builds one prompter and asks it times times, keeping only the last result, so later prompts see
// what earlier ones used up.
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

TEST(PromptOptions, PasswordComesFromTheOptionThenTheFileThenTheEnvironment)
{
    test::TempDir dir;
    dir.write("pw.txt", "from file\r\nsecond line\n");
    dir.write("empty.txt", "");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::optional<std::string> environment;
        std::optional<Credentials> expected;
    };
    const std::string file = dir.file("pw.txt");
    // --password beats --password-file, which beats the environment. Only the file's first line is
    // taken, without its CR, and an empty file gives an empty password. With no password from any
    // source there are no credentials.
    const std::vector<Case> cases{
        {"option wins", {"dev", "--user", "u", "--password", "opt", "--password-file", file}, "env", Credentials{"u", "opt"}},
        {"file before environment", {"dev", "--password-file", file, "--user", "u"}, "env", Credentials{"u", "from file"}},
        {"empty file", {"dev", "--user", "u", "--password-file", dir.file("empty.txt")}, std::nullopt, Credentials{"u", ""}},
        {"environment", {"dev", "--user", "u"}, "env pw", Credentials{"u", "env pw"}},
        {"environment alone", {"dev"}, "env pw", Credentials{"", "env pw"}},
        {"nothing", {"dev", "--yes"}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = c.arguments;
        const PromptAnswers answers = takePromptAnswers(arguments, c.environment);
        // Every option and its value is removed, leaving only the positional dev.
        EXPECT_EQ(arguments, std::vector<std::string>{"dev"});
        ASSERT_EQ(answers.credentials.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(answers.credentials->user, c.expected->user);
            EXPECT_EQ(answers.credentials->password, c.expected->password);
        }
    }
}

TEST(PromptOptions, TrustMovedIsTakenOutOfTheArguments)
{
    std::vector<std::string> arguments{"dev", "--trust-moved", "--yes"};
    const PromptAnswers answers = takePromptAnswers(arguments, std::nullopt);
    EXPECT_EQ(arguments, std::vector<std::string>{"dev"});
    EXPECT_TRUE(answers.trustMoved);
    EXPECT_TRUE(answers.assumeYes);
}

// The password of the environment is read once and handed to no program started later.
TEST(PromptOptions, TheEnvironmentPasswordIsNotHandedOn)
{
    test::TempDir dir;
    ::setenv("QUENDA_PASSWORD", "env secret", 1);
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    // A run reads QUENDA_PASSWORD and removes it from the process environment.
    EXPECT_EQ(runCli({"--dir", dir.path(), "list"}, out, err, in, false), 0) << err.str();
    EXPECT_EQ(std::getenv("QUENDA_PASSWORD"), nullptr);

    ::setenv("QUENDA_PASSWORD", "env secret", 1);
    ::setenv("QUENDA_OTHER_SETTING", "kept", 1);
    // The environment for launched tools leaves the password variable out but passes other
    // variables on.
    const QProcessEnvironment child = ProcessToolLauncher::childEnvironment();
    EXPECT_FALSE(child.contains("QUENDA_PASSWORD"));
    EXPECT_EQ(child.value("QUENDA_OTHER_SETTING"), "kept");
    ::unsetenv("QUENDA_PASSWORD");
    ::unsetenv("QUENDA_OTHER_SETTING");
}

TEST(PromptOptions, AnUnreadablePasswordFileIsBadUsage)
{
    test::TempDir dir;
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    const std::string missing = dir.file("missing.txt");
    const int status = runCli({"--dir", dir.path(), "get", "dev", "--user", "u", "--password-file", missing}, out, err,
                              in, false);
    // A password file that cannot be read is a usage error with status 2 and a message naming the
    // file.
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.str(), "quenda get: cannot read the password file " + missing + "\n");
}

TEST(StderrCredentials, OptionsAnswerTheFirstPromptOnly)
{
    PromptAnswers answers;
    answers.credentials = Credentials{"admin", "pw"};
    const PromptRun first = ask(answers, "", false);
    ASSERT_TRUE(first.result);
    EXPECT_EQ(first.result->user, "admin");
    EXPECT_EQ(first.err, "");

    // The same answers, used for a prompt marked true and asked twice, give no result. Each
    // attempt prints the retry line, and the option credentials are not offered again.
    const PromptRun second = ask(answers, "", false, {"c", true, ""}, 2);
    EXPECT_FALSE(second.result);
    EXPECT_EQ(second.err, "Authentication failed. Please, try again : \n"
                          "Authentication failed. Please, try again : \n");
}

TEST(StderrCredentials, EmptyFieldsAreAskedForIdFirstThenPassword)
{
    // The first two empty lines answer both the ID and the password before the ID is asked for
    // again. After admin, one more empty password is refused before secret is taken.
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
    // With a user, no password and no terminal, the password cannot be asked, so the prompt is
    // cancelled after one please-fill line.
    const PromptRun run = ask(answers, "", false);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.err, "Please, fill the password : \n");
}

TEST(StderrCredentials, EndOfInputCancels)
{
    // Input ends after the user name, before any password line.
    const PromptRun run = ask({}, "admin\n", true);
    EXPECT_FALSE(run.result);
}

struct QuestionRun {
    Answer answer;
    std::string err;
};

QuestionRun askQuestion(PromptAnswers answers, const std::string& text, QuestionButtons buttons, bool interactive,
                        const std::string& typed = "", QuestionId id = QuestionId::RebootConfirm)
{
    std::ostringstream err;
    std::istringstream in(typed);
    StderrPrompter prompter(std::move(answers), err, in, interactive);
    const Answer answer = prompter.ask(id, "Confirm", text, buttons, MessageIcon::Question);
    return {answer, err.str()};
}

// Without a terminal a question is answered Cancel/No, and the program says which option
// would have answered it.
TEST(StderrQuestions, WithoutATerminalTheAnswerIsNegativeAndTheOptionNamed)
{
    const std::string reboot = "Parameter values updated !\nDo you want to reboot device(s) now?";
    struct Case {
        const char* what;
        PromptAnswers answers;
        std::string text;
        QuestionButtons buttons;
        Answer answer;
        std::string err;
        QuestionId id = QuestionId::RebootConfirm;
    };
    const auto afterSet = QuestionId::RebootAfterSet;
    // Each question prints its caption and text; when no option answers it, Cancel or No follows
    // with a line naming the option that would. --yes answers neither the reboot-after-set nor the
    // trust-moved question. --reboot answers only RebootAfterSet, and --trust-moved only
    // TrustMovedDevice. The braces fill PromptAnswers in member order: --yes, --reboot,
    // credentials, then --trust-moved.
    const Case cases[] = {
        {"plain question", {}, "Reboot now?", QuestionButtons::OkCancel, Answer::Cancel,
         "[Confirm] Reboot now?\nquenda: no terminal: use --yes\n"},
        {"yes/no question", {}, "Delete?", QuestionButtons::YesNo, Answer::No,
         "[Confirm] Delete?\nquenda: no terminal: use --yes\n", QuestionId::TrapFileDelete},
        {"reboot after set", {}, reboot, QuestionButtons::YesNo, Answer::No,
         "[Confirm] " + reboot + "\nquenda: no terminal: use --reboot\n", afterSet},
        {"--yes does not answer the reboot question", {true, false, {}}, reboot, QuestionButtons::YesNo, Answer::No,
         "[Confirm] " + reboot + "\nquenda: no terminal: use --reboot\n", afterSet},
        {"--yes", {true, false, {}}, "Reboot now?", QuestionButtons::OkCancel, Answer::Ok,
         "[Confirm] Reboot now?\n"},
        {"--reboot", {false, true, {}}, reboot, QuestionButtons::YesNo, Answer::Yes, "[Confirm] " + reboot + "\n",
         afterSet},
        // The question is known by its id: a reworded text is still answered by --reboot,
        // and a text that looks like it does not make another question one.
        {"--reboot, reworded", {false, true, {}}, "Reboot to apply?", QuestionButtons::OkCancel, Answer::Ok,
         "[Confirm] Reboot to apply?\n", afterSet},
        {"--reboot does not answer look-alikes", {false, true, {}}, reboot, QuestionButtons::OkCancel, Answer::Cancel,
         "[Confirm] " + reboot + "\nquenda: no terminal: use --yes\n", QuestionId::SetConfirm},
        // Stored credentials follow a location report only with --trust-moved, never --yes.
        {"--yes does not trust a reported address", {true, true, {}}, "Send?", QuestionButtons::YesNo, Answer::No,
         "[Confirm] Send?\nquenda: no terminal: use --trust-moved\n", QuestionId::TrustMovedDevice},
        {"--trust-moved", {false, false, {}, true}, "Send?", QuestionButtons::YesNo, Answer::Yes, "[Confirm] Send?\n",
         QuestionId::TrustMovedDevice},
        {"--trust-moved answers nothing else", {false, false, {}, true}, "Delete?", QuestionButtons::YesNo, Answer::No,
         "[Confirm] Delete?\nquenda: no terminal: use --yes\n", QuestionId::TrapFileDelete},
    };
    for (const Case& c : cases) {
        const QuestionRun run = askQuestion(c.answers, c.text, c.buttons, false, "", c.id);
        EXPECT_EQ(run.answer, c.answer) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
    }
}

TEST(StderrQuestions, OnATerminalTheQuestionIsAsked)
{
    // On a terminal the choices are shown with the negative one capitalized, and the typed word
    // picks the answer.
    const QuestionRun yes = askQuestion({}, "Reboot now?", QuestionButtons::OkCancel, true, "ok\n");
    EXPECT_EQ(yes.answer, Answer::Ok);
    EXPECT_EQ(yes.err, "[Confirm] Reboot now?\n[ok/Cancel] ");
    const QuestionRun no = askQuestion({}, "Delete?", QuestionButtons::YesNo, true, "n\n");
    EXPECT_EQ(no.answer, Answer::No);
    EXPECT_EQ(no.err, "[Confirm] Delete?\n[y/N] ");
}

}  // namespace
}  // namespace quenda
