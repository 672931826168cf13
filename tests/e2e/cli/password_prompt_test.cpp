/*
 * Starts quenda on a pseudo-terminal, as a user at a terminal would, and checks what the terminal
 * shows while get asks for a user name and password. TerminalRun owns the master side and the
 * child process. Its constructor forks the program onto the slave side, waitFor gathers output
 * into a buffer kept across calls, type sends keystrokes, and the destructor ends the child and
 * closes the master.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

// `quenda` started on a pseudo-terminal, as a user at a terminal runs it.
class TerminalRun final {
public:
    explicit TerminalRun(const std::vector<std::string>& arguments)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // Any failure here leaves m_pid at -1, so started() reports false and nothing is forked.
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        const std::string slave = ::ptsname(m_master);
        const std::string program = test::programPath("quenda").toStdString();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setsid();
            // After setsid the child has no controlling terminal, so opening the slave without
            // O_NOCTTY makes it the child's controlling terminal.
            const int fd = ::open(slave.c_str(), O_RDWR);
            // Exit status 127 is used both for a slave that cannot be opened and for an exec that
            // fails.
            if (fd < 0)
                ::_exit(127);
            ::dup2(fd, 0);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::unsetenv("QUENDA_PASSWORD");
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }

    ~TerminalRun()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0)
            ::close(m_master);
    }

    bool started() const { return m_pid > 0; }

    // Reads what the terminal shows until it holds text (or the program ends, or the time is up).
    bool waitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_shown.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{m_master, POLLIN, 0};
            // The wait is bounded by what is left of the deadline; a timeout, a poll error or a
            // closed terminal ends it with false.
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[512];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            m_shown.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    void type(const std::string& text) { ASSERT_EQ(::write(m_master, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
    const std::string& shown() const { return m_shown; }

private:
    int m_master = -1;
    pid_t m_pid = -1;
    std::string m_shown;
};

TEST(PasswordPrompt, TheTerminalShowsTheUserNameButNotThePassword)
{
    test::TempDir dir;
    dir.write("Registration.txt", "box 127.0.0.1 00:01:02:0a:0b:0c 01 1.2 2 probe STATUS_EMPTY_ID\n");
    TerminalRun run({"--dir", dir.path(), "get", "box"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor("Connect As: ")) << run.shown();
    run.type("admin\n");
    ASSERT_TRUE(run.waitFor("Password: ")) << run.shown();
    run.type("s3cret-typed\n");
    // The line feed that ends the password shows; the password itself does not.
    ASSERT_TRUE(run.waitFor("Password: \r\n")) << run.shown();
    // The terminal echoes the typed user name and turns its line feed into a carriage return and
    // line feed.
    EXPECT_NE(run.shown().find("Connect As: admin\r\n"), std::string::npos) << run.shown();
    EXPECT_EQ(run.shown().find("s3cret"), std::string::npos) << run.shown();
}

}  // namespace
}  // namespace quenda
