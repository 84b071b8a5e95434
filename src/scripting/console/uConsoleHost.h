#pragma once
// The console script host: runs one .vbs or .js file through the editor's script engines with the
// WScript object (uWScript.h) as its only global object, and calls the script's Main when it
// defines one. MsgBox and InputBox talk to the console. A script error is printed as the editor
// shows it and ends the run with exit code 1.
#include "scripting/console/uWScript.h"

#include <QString>
#include <QStringList>

// Runs tavlen-script with its arguments (without the program name); returns the exit code.
int RunConsoleScript(const QStringList &arguments, const TConsoleIO &io);

// The console's MsgBox (VBScript's button and result numbers) and InputBox (false at the end of
// the input). Titles are not shown.
int ConsoleMsgBox(const TConsoleIO &io, const QString &prompt, int buttons, const QString &title);
bool ConsoleInputBox(const TConsoleIO &io, const QString &prompt, const QString &title, const QString &defaultValue,
                     QString &value);
