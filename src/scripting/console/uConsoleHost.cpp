/*
 * Runs one script file from the console. RunConsoleScript reads the leading "//" options, picks
 * the engine from the file's suffix and decodes the file. It then builds a TConsoleScripting whose
 * sites send MsgBox and InputBox to ConsoleMsgBox and ConsoleInputBox, and registers WScript as
 * the only interface and name item. Script errors are printed once to standard error through the
 * shared TRunState. The run prepares the engine, parses the text, calls Main when the script
 * defines it, then stops the engine and flushes WScript's streams. The exit code is the Quit code,
 * else 1 after a reported error, else 0.
 */
#include "scripting/console/uConsoleHost.h"

#include "core/uErrors.h"
#include "encoding/uCp1250.h"
#include "resources/uMessages.h"
#include "scripting/ScriptSite.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// The host, its sites and the error handler all share this state by reference. It lives on
// RunConsoleScript's stack beside the TConsoleScripting built there. ErrorReported lets only the
// first error be printed and also decides the exit code.
struct TRunState {
    const TConsoleIO *IO = nullptr;
    bool ErrorReported = false;
    QString ScriptPath;
};

// MsgBox and InputBox on the console.
class TConsoleSite : public TActiveScriptSite {
public:
    // IO is dereferenced on every MsgBox and InputBox, so it must be set before the engine can
    // call them; RunConsoleScript sets it before any engine exists.
    explicit TConsoleSite(TRunState &state) : m_state(state) {}

    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        return ConsoleMsgBox(*m_state.IO, prompt, buttons, title);
    }
    bool InputBox(const QString &prompt, const QString &title, const QString &defaultValue, QString &value) override
    {
        return ConsoleInputBox(*m_state.IO, prompt, title, defaultValue, value);
    }

private:
    TRunState &m_state;
};

// Only the site is overridden, so every engine that PrepareEngine builds gets a console site with
// the same run state; the engines themselves come from the base class.
class TConsoleScripting : public TScripting {
public:
    explicit TConsoleScripting(TRunState &state) : m_state(state) {}

protected:
    std::unique_ptr<TActiveScriptSite> CreateSite() override { return std::make_unique<TConsoleSite>(m_state); }

private:
    TRunState &m_state;
};

// A leading byte-order mark FF FE selects UTF-16 little-endian and FE FF big-endian, and the two
// mark bytes are dropped before decoding; any other file goes to decodeUtf8OrCp1250.
QString ReadScriptText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    return decodeUtf8OrCp1250(bytes);
}

} // namespace

// The prompt goes to standard output, the answer is a line of standard input. A console has no
// window caption: the title is not shown.
int ConsoleMsgBox(const TConsoleIO &io, const QString &prompt, int buttons, const QString &title)
{
    struct TChoice {
        QChar Key;
        int Result;
    };
    struct TSet {
        const char *Text;
        QVector<TChoice> Choices;
    };
    // Indexed by the low three bits of buttons; each choice pairs the letter the user types with
    // the number MsgBox returns for that button.
    const TSet sets[] = {
        {msg::ConsoleButtonsOK, {{u'O', 1}}},
        {msg::ConsoleButtonsOKCancel, {{u'O', 1}, {u'C', 2}}},
        {msg::ConsoleButtonsAbortRetryIgnore, {{u'A', 3}, {u'R', 4}, {u'I', 5}}},
        {msg::ConsoleButtonsYesNoCancel, {{u'Y', 6}, {u'N', 7}, {u'C', 2}}},
        {msg::ConsoleButtonsYesNo, {{u'Y', 6}, {u'N', 7}}},
        {msg::ConsoleButtonsRetryCancel, {{u'R', 4}, {u'C', 2}}},
    };
    // Low-bit values 6 and 7 have no set and fall back to OK alone: buttons 4 selects YesNo, 19
    // (0x13) selects YesNoCancel at index 3.
    const int index = (buttons & 0x7) < 6 ? (buttons & 0x7) : 0;
    const TSet &set = sets[index];
    io.Out(prompt);
    // With OK alone nothing is asked: the prompt is printed and 1 returned without reading input.
    if (index == 0) return 1;
    // Bits 8 and 9 pick the default button, clamped to the last choice: 260 (0x104) gives YesNo
    // with default index 1, so an empty answer returns 7; 772 (0x304) asks for index 3 and is
    // clamped to 1 as well.
    const int defaultIndex = std::min<int>((buttons >> 8) & 0x3, int(set.Choices.size()) - 1);
    // Repeats the button text until an answer starts with one of the choice letters.
    for (;;) {
        io.Out(Msg(set.Text));
        QString line;
        if (!io.ReadLine(line)) {
            // End of input: Cancel when there is such a button, else the last choice.
            for (const TChoice &c : set.Choices)
                if (c.Result == 2) return 2;
            return set.Choices.last().Result;
        }
        line = line.trimmed();
        // Only a line empty after trimming takes the default; otherwise the first character,
        // uppercased, is compared, so "yes" and "Y" both select Yes.
        if (line.isEmpty()) return set.Choices[defaultIndex].Result;
        for (const TChoice &c : set.Choices)
            if (line[0].toUpper() == c.Key) return c.Result;
    }
}

bool ConsoleInputBox(const TConsoleIO &io, const QString &prompt, const QString &title, const QString &defaultValue,
                     QString &value)
{
    // The default, when there is one, is shown in brackets after the prompt and is returned for an
    // empty line; the line is not trimmed, so spaces alone are kept as the answer.
    io.Out(defaultValue.isEmpty() ? prompt : prompt + QStringLiteral(" [") + defaultValue + u']');
    QString line;
    // At the end of the input value is cleared and false is returned.
    if (!io.ReadLine(line)) {
        value.clear();
        return false;
    }
    value = line.isEmpty() ? defaultValue : line;
    return true;
}

int RunConsoleScript(const QStringList &arguments, const TConsoleIO &io)
{
    int timeLimitSeconds = 0;
    int index = 0;
    // Options are the leading arguments that start with "//"; the first other argument is the
    // script path and everything after it goes to WScript.Arguments, so an option after the path
    // reaches the script.
    for (; index < arguments.size() && arguments[index].startsWith(QStringLiteral("//")); ++index) {
        const QString option = arguments[index];
        if (option.startsWith(QStringLiteral("//T:"), Qt::CaseInsensitive)) {
            bool ok = false;
            // mid(4) skips "//T:"; a value that is not a number, is negative or exceeds 86400
            // seconds falls through to the usage message.
            timeLimitSeconds = option.mid(4).toInt(&ok);
            if (ok && timeLimitSeconds >= 0 && timeLimitSeconds <= 24 * 3600) continue;
        } else if (option.compare(QStringLiteral("//Nologo"), Qt::CaseInsensitive) == 0) {
            continue;
        }
        // "//?" prints only the usage; any other unknown or invalid option is named first; both
        // end with exit code 1.
        if (option != QStringLiteral("//?")) io.Err(FormatMsg(msg::ConsoleBadOption, {option}));
        io.Err(Msg(msg::ConsoleUsage));
        return 1;
    }
    if (index >= arguments.size()) {
        io.Err(Msg(msg::ConsoleUsage));
        return 1;
    }

    TRunState state;
    state.IO = &io;
    state.ScriptPath = arguments[index];
    const QStringList scriptArguments = arguments.mid(index + 1);

    // The suffix is compared in lower case, so "A.VBS" runs as VBScript; any other suffix is
    // refused before the file is opened.
    const QString suffix = QFileInfo(state.ScriptPath).suffix().toLower();
    int kind;
    if (suffix == QLatin1String("vbs")) kind = seVBScript;
    else if (suffix == QLatin1String("js")) kind = seJScript;
    else {
        io.Err(FormatMsg(msg::ConsoleUnknownType, {state.ScriptPath}));
        return 1;
    }
    QFile file(state.ScriptPath);
    // A folder or a file that cannot be opened gives the same message and exit code 1.
    if (!QFileInfo(state.ScriptPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        io.Err(FormatMsg(msg::ConsoleCannotRead, {state.ScriptPath}));
        return 1;
    }
    const QString text = ReadScriptText(file.readAll());
    file.close();

    TConsoleScripting scripting(state);
    // The console host keeps no scripting log.
    scriptinglog::SetFile(QString());
    // Seconds become milliseconds, at most 86,400,000, which fits an int; 0 leaves the run without
    // a limit.
    scripting.TimeLimit = timeLimitSeconds * 1000;
    scripting.SetScriptEngine(kind);
    // WScript gets the console IO, the arguments after the script path and a stopRun that
    // interrupts this host's engine.
    const auto wscript =
        std::make_shared<TWScript>(io, scriptArguments, state.ScriptPath, [&scripting] { scripting.Interrupt(); });
    // These run when PrepareEngine builds the engine: the name item declares WScript to the
    // engine, and the interface supplies the object behind it.
    scripting.OnAddInterfaces = [&](TScripting &s) { s.AddInterface(QStringLiteral("WScript"), wscript); };
    scripting.OnAddNameItems = [](TScripting &s) { s.AddNameItem(QStringLiteral("WScript")); };
    scripting.OnScriptError = [&](TActiveScriptSite &, const QString &, const QString &description, int line,
                                  int charPos) {
        // An error after Quit is the exception Quit raises itself and stays silent; after the
        // first printed error every later one is dropped.
        if (wscript->QuitRequested() || state.ErrorReported) return;
        state.ErrorReported = true;
        io.Err(FormatMsg(msg::ConsoleErrorFile, {state.ScriptPath}));
        io.Err(FormatMsg(msg::ConsoleErrorDescription, {description}));
        // Line and column arrive counted from 0 and are printed counted from 1.
        io.Err(FormatMsg(msg::ConsoleErrorLine, {line + 1}));
        io.Err(FormatMsg(msg::ConsoleErrorColumn, {charPos + 1}));
    };

    try {
        scripting.PrepareEngine();
    } catch (const std::exception &e) {
        // A failure to build or prepare the engine is printed and ends the run with 1 before any
        // script text is parsed.
        io.Err(ExceptionMessage(e));
        return 1;
    }
    // Main is called only when the global code ran without error and without Quit; a script
    // without Main just runs its global code.
    if (scripting.ParseScript(text) && !wscript->QuitRequested() && scripting.HasMethod(QStringLiteral("Main")))
        scripting.FireMethod(QStringLiteral("Main"));
    // The engine is stopped before the streams are flushed, so text the script left without a line
    // break is written last.
    scripting.StopEngine();
    wscript->FlushStreams();
    // Quit's code wins even when an error was also reported.
    if (wscript->QuitRequested()) return wscript->QuitCode();
    return state.ErrorReported ? 1 : 0;
}
