#pragma once
// WScript, the object a script host gives its scripts: Echo, Arguments, Quit, ScriptName,
// ScriptFullName, Sleep, StdIn, StdOut and StdErr. The console host (tavlen-script) and the
// editor's run without a window (tavlen-script --editor) both build this one class, so a script
// sees the same members in both; what differs between the hosts is handed in: the streams, the
// arguments, the script's path and how Quit stops the engine.
#include "scripting/uAutoObject.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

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

// WScript.Arguments: Item(i) counted from 0, Count(), length.
TScriptObject CreateWshArguments(const QStringList &arguments);

// The text WScript.Echo writes for a value (numbers as VBScript shows them, True/False...).
QString ConsoleEchoText(const QVariant &value);

class TWshOutStream;

class TWScript : public TTavlenAutoObject {
public:
    // Echo and StdOut write to io.Out/WriteOut, StdErr to io.Err/WriteErr, StdIn reads io.ReadLine.
    // ScriptName and ScriptFullName come from scriptPath (relative to the current folder when it
    // is not absolute). Quit calls stopRun, which must interrupt the running engine so that no
    // statement after the Quit runs, not even one that catches the error Quit raises.
    TWScript(const TConsoleIO &io, const QStringList &arguments, const QString &scriptPath,
             std::function<void()> stopRun);

    // Whether the script called Quit, and the exit code it gave (0 without one).
    bool QuitRequested() const { return m_quitRequested; }
    int QuitCode() const { return m_quitCode; }

    // Writes what the script wrote without ending its line; the host calls it when the run ends.
    void FlushStreams();

private:
    std::shared_ptr<const TConsoleIO> m_io;
    std::function<void()> m_stopRun;
    std::vector<std::shared_ptr<TWshOutStream>> m_streams;
    bool m_quitRequested = false;
    int m_quitCode = 0;
};
