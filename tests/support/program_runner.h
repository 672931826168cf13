#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

namespace quenda::test {

struct ProgramResult {
    int status = -1;
    QString out;
    QString err;
};

// The built program of that name ("quenda", "quenda-devsim", "quenda-manager").
QString programPath(const QString& name);
// Runs a program to its end (at most timeoutMs) with the given standard input.
ProgramResult runProgram(const QString& name, const QStringList& arguments, const QByteArray& input = {},
                         int timeoutMs = 60000);

struct TerminalRunResult {
    int status = -1;
    QByteArray out;
    // What the program wrote to its stderr pipe (empty when everything went to the terminal).
    QByteArray pipedErr;
    // The bytes that reached the terminal, as written (raw mode: no line-ending translation).
    std::string terminal;
};
// Runs a program with its standard error on a pseudo-terminal in raw mode, so that it writes
// what it writes for an operator at a terminal (progress lines rewritten in place).
TerminalRunResult runWithTerminalStderr(const QString& name, const QStringList& arguments, int timeoutMs = 30000);

}  // namespace quenda::test
