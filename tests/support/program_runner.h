#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

}  // namespace quenda::test
