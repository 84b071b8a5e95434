#pragma once
// Runs untrusted VBScript text for robustness checks (fuzzing): a fresh engine without named
// objects, without the file system and without a user, stopped after a time limit.
#include <QString>
#include <QStringList>

struct TVbSandboxResult {
    bool Ok = false;     // the text parsed and its global code ran without an error
    QStringList Errors;  // "description@line:column", counted from 0
};

// The time limit is in milliseconds (at least 1). Lexing, parsing and running the text never
// crash or hang: every failure is one of the errors.
TVbSandboxResult VbRunSandboxed(const QString &text, int timeLimitMs);
