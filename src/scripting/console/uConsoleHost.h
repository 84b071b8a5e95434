#pragma once
// The console script host: runs one .vbs or .js file through the editor's script engines with the
// WScript object (Echo, Arguments, Quit, ScriptName, ScriptFullName, Sleep, StdIn, StdOut,
// StdErr) as its only global
// object, and calls the script's Main when it defines one. MsgBox and InputBox talk to the
// console. A script error is printed as the editor shows it and ends the run with exit code 1.
#include "scripting/uAutoObject.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TConsoleIO {
    // Writes one line (without its line break) to standard output / standard error.
    std::function<void(const QString &)> Out;
    std::function<void(const QString &)> Err;
    // Reads one line from standard input; false at its end.
    std::function<bool(QString &)> ReadLine;
    // Writes text as it is (no line break added) to standard output / standard error; without
    // them the text is passed on to Out / Err line by line.
    std::function<void(const QString &)> WriteOut;
    std::function<void(const QString &)> WriteErr;
};

// The process's own standard streams.
TConsoleIO StandardConsoleIO();

// Runs tavlen-script with its arguments (without the program name); returns the exit code.
int RunConsoleScript(const QStringList &arguments, const TConsoleIO &io);

// The console's MsgBox (VBScript's button and result numbers) and InputBox (false at the end of
// the input). Titles are not shown.
int ConsoleMsgBox(const TConsoleIO &io, const QString &prompt, int buttons, const QString &title);
bool ConsoleInputBox(const TConsoleIO &io, const QString &prompt, const QString &title, const QString &defaultValue,
                     QString &value);

// WScript.Arguments: Item(i) counted from 0, Count(), length.
TScriptObject CreateWshArguments(const QStringList &arguments);

// The text WScript.Echo writes for a value (numbers as VBScript shows them, True/False...).
QString ConsoleEchoText(const QVariant &value);
