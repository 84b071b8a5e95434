#include "scripting/console/uConsoleHost.h"

#include "core/uErrors.h"
#include "core/uUtils.h"
#include "encoding/uCp1250.h"
#include "resources/uMessages.h"
#include "scripting/ScriptSite.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct TRunState {
    const TConsoleIO *IO = nullptr;
    TScripting *Scripting = nullptr;
    bool QuitRequested = false;
    int QuitCode = 0;
    bool ErrorReported = false;
    QString ScriptPath;
};

class TWshArguments : public TTavlenAutoObject {
public:
    explicit TWshArguments(QStringList arguments)
        : TTavlenAutoObject(QStringLiteral("TWshArguments")), m_arguments(std::move(arguments))
    {
        AddFunction(0, QStringLiteral("Item"), {TArgType::Int32}, TArgType::String, [this](const QVariantList &a) {
            const int i = a[0].toInt();
            if (i < 0 || i >= m_arguments.size()) throw EScriptingException(Msg(msg::ConsoleArgumentRange));
            return QVariant(m_arguments[i]);
        });
        AddFunction(1, QStringLiteral("Count"), {}, TArgType::Int32,
                    [this](const QVariantList &) { return QVariant(int(m_arguments.size())); });
        AddProperty(2, QStringLiteral("length"), TArgType::Int32, [this] { return QVariant(int(m_arguments.size())); });
    }

private:
    QStringList m_arguments;
};

// WScript.StdOut and WScript.StdErr: text as it is, lines, blank lines. A console whose text
// cannot be written raw gets it line by line; the rest of a line is written at the end of the run.
class TWshOutStream : public TTavlenAutoObject {
public:
    TWshOutStream(std::function<void(const QString &)> line, std::function<void(const QString &)> raw)
        : TTavlenAutoObject(QStringLiteral("TextStream")), m_line(std::move(line)), m_raw(std::move(raw))
    {
        AddMethod(1, QStringLiteral("Write"), {TArgType::String}, [this](const QVariantList &a) { Write(a[0].toString()); });
        AddMethod(2, QStringLiteral("WriteLine"), {TArgType::String},
                  [this](const QVariantList &a) { Write(a[0].toString() + u'\n'); });
        SetOptionalArgs(0);
        AddMethod(3, QStringLiteral("WriteBlankLines"), {TArgType::Int32},
                  [this](const QVariantList &a) { Write(QString(std::max(0, a[0].toInt()), u'\n')); });
        AddMethod(4, QStringLiteral("Close"), {}, [this](const QVariantList &) { Flush(); });
    }
    ~TWshOutStream() override { Flush(); }

    void Flush()
    {
        if (!m_pending.isEmpty()) m_line(m_pending);
        m_pending.clear();
    }

private:
    void Write(const QString &text)
    {
        if (m_raw) {
            m_raw(text);
            return;
        }
        m_pending += text;
        qsizetype start = 0;
        for (qsizetype end; (end = m_pending.indexOf(u'\n', start)) >= 0; start = end + 1) m_line(m_pending.mid(start, end - start));
        m_pending.remove(0, start);
    }

    std::function<void(const QString &)> m_line, m_raw;
    QString m_pending;
};

// WScript.StdIn: the console's lines.
class TWshInStream : public TTavlenAutoObject {
public:
    explicit TWshInStream(const TConsoleIO &io) : TTavlenAutoObject(QStringLiteral("TextStream")), m_io(io)
    {
        AddFunction(1, QStringLiteral("ReadLine"), {}, TArgType::String, [this](const QVariantList &) {
            QString line;
            if (!Next(line)) throw EScriptingException(Msg(msg::ConsoleInputPastEnd));
            return QVariant(line);
        });
        AddFunction(2, QStringLiteral("ReadAll"), {}, TArgType::String, [this](const QVariantList &) {
            QStringList lines;
            for (QString line; Next(line);) lines << line;
            return QVariant(lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n');
        });
        AddProperty(3, QStringLiteral("AtEndOfStream"), TArgType::Boolean, [this] {
            if (!m_peeked && !m_ended) m_peeked = m_io.ReadLine(m_next), m_ended = !m_peeked;
            return QVariant(m_ended);
        });
    }

private:
    bool Next(QString &line)
    {
        if (m_peeked) {
            line = m_next;
            m_peeked = false;
            return true;
        }
        if (m_ended || !m_io.ReadLine(line)) return !(m_ended = true);
        return true;
    }

    const TConsoleIO &m_io;
    QString m_next;
    bool m_peeked = false, m_ended = false;
};

class TWScript : public TTavlenAutoObject {
public:
    TWScript(TRunState &state, const QStringList &arguments) : TTavlenAutoObject(QStringLiteral("TWScript"))
    {
        TScriptObject args = CreateWshArguments(arguments);
        const TConsoleIO &io = *state.IO;
        auto out = std::make_shared<TWshOutStream>(io.Out, io.WriteOut);
        auto err = std::make_shared<TWshOutStream>(io.Err, io.WriteErr);
        TScriptObject in = std::make_shared<TWshInStream>(io);
        m_streams = {out, err};
        AddProperty(7, QStringLiteral("StdOut"), TArgType::Variant, [out] { return scriptvalue::Object(out); });
        AddProperty(8, QStringLiteral("StdErr"), TArgType::Variant, [err] { return scriptvalue::Object(err); });
        AddProperty(9, QStringLiteral("StdIn"), TArgType::Variant, [in] { return scriptvalue::Object(in); });
        AddMethod(1, QStringLiteral("Echo"), {TArgType::Variant}, [&state](const QVariantList &a) {
            QStringList parts;
            for (const QVariant &v : a) parts << ConsoleEchoText(v);
            state.IO->Out(parts.join(u' '));
        });
        SetOptionalArgs(0, true);
        AddProperty(2, QStringLiteral("Arguments"), TArgType::Variant, [args] { return scriptvalue::Object(args); });
        AddMethod(3, QStringLiteral("Quit"), {TArgType::Int32}, [&state](const QVariantList &a) {
            state.QuitRequested = true;
            state.QuitCode = a[0].toInt();
            state.Scripting->Interrupt();
            // Ends the current statement too; the report of this error is not shown.
            throw EScriptingException(QStringLiteral("Quit"));
        });
        SetOptionalArgs(0);
        const QFileInfo info(state.ScriptPath);
        const QString name = info.fileName(), fullName = info.absoluteFilePath();
        AddProperty(4, QStringLiteral("ScriptName"), TArgType::String, [name] { return QVariant(name); });
        AddProperty(5, QStringLiteral("ScriptFullName"), TArgType::String, [fullName] { return QVariant(fullName); });
        AddMethod(6, QStringLiteral("Sleep"), {TArgType::Int32},
                  [](const QVariantList &a) { QThread::msleep(std::max(0, a[0].toInt())); });
    }

    // What the script wrote without ending its line is written when the run ends.
    void FlushStreams()
    {
        for (const auto &s : m_streams) s->Flush();
    }

private:
    std::vector<std::shared_ptr<TWshOutStream>> m_streams;
};

// MsgBox and InputBox on the console.
class TConsoleSite : public TActiveScriptSite {
public:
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

class TConsoleScripting : public TScripting {
public:
    explicit TConsoleScripting(TRunState &state) : m_state(state) {}

protected:
    std::unique_ptr<TActiveScriptSite> CreateSite() override { return std::make_unique<TConsoleSite>(m_state); }

private:
    TRunState &m_state;
};

QString ReadScriptText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    return decodeUtf8OrCp1250(bytes);
}

} // namespace

TScriptObject CreateWshArguments(const QStringList &arguments)
{
    return std::make_shared<TWshArguments>(arguments);
}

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
    const TSet sets[] = {
        {msg::ConsoleButtonsOK, {{u'O', 1}}},
        {msg::ConsoleButtonsOKCancel, {{u'O', 1}, {u'C', 2}}},
        {msg::ConsoleButtonsAbortRetryIgnore, {{u'A', 3}, {u'R', 4}, {u'I', 5}}},
        {msg::ConsoleButtonsYesNoCancel, {{u'Y', 6}, {u'N', 7}, {u'C', 2}}},
        {msg::ConsoleButtonsYesNo, {{u'Y', 6}, {u'N', 7}}},
        {msg::ConsoleButtonsRetryCancel, {{u'R', 4}, {u'C', 2}}},
    };
    const int index = (buttons & 0x7) < 6 ? (buttons & 0x7) : 0;
    const TSet &set = sets[index];
    io.Out(prompt);
    if (index == 0) return 1;
    const int defaultIndex = std::min<int>((buttons >> 8) & 0x3, int(set.Choices.size()) - 1);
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
        if (line.isEmpty()) return set.Choices[defaultIndex].Result;
        for (const TChoice &c : set.Choices)
            if (line[0].toUpper() == c.Key) return c.Result;
    }
}

bool ConsoleInputBox(const TConsoleIO &io, const QString &prompt, const QString &title, const QString &defaultValue,
                     QString &value)
{
    io.Out(defaultValue.isEmpty() ? prompt : prompt + QStringLiteral(" [") + defaultValue + u']');
    QString line;
    if (!io.ReadLine(line)) {
        value.clear();
        return false;
    }
    value = line.isEmpty() ? defaultValue : line;
    return true;
}

QString ConsoleEchoText(const QVariant &value)
{
    if (!value.isValid()) return QString();
    if (scriptvalue::IsNull(value)) return QStringLiteral("Null");
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isnan(d)) return QStringLiteral("NaN");
        if (std::isinf(d)) return d < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
        if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(d, 'f', 0);
        return QString::number(d, 'g', 15).toUpper();
    }
    case QMetaType::QDateTime: {
        // A date without a day (the first one of the calendar) is a time alone.
        const QDateTime dt = value.toDateTime();
        if (dt.date() == QDate(1899, 12, 30) && dt.time() != QTime(0, 0))
            return DateTimeLocale().toString(dt.time(), TimeFormatWithoutZone(DateTimeLocale(), QLocale::LongFormat));
        return DateTimeToStr(DateTimeToDouble(dt));
    }
    case QMetaType::QVariantList: {
        // A JScript array shows as its elements joined by commas, as its toString gives.
        QStringList parts;
        for (const QVariant &v : value.toList()) parts << (scriptvalue::IsNull(v) ? QString() : ConsoleEchoText(v));
        return parts.join(u',');
    }
    case QMetaType::QVariantMap:
        return QStringLiteral("[object Object]");
    default:
        return TTavlenAutoObject::ConvertTo(value, TArgType::String).toString();
    }
}

TConsoleIO StandardConsoleIO()
{
    TConsoleIO io;
    io.Out = [](const QString &line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    io.Err = [](const QString &line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    };
    io.WriteOut = [](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    io.WriteErr = [](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    };
    io.ReadLine = [](QString &line) {
        std::string s;
        if (!std::getline(std::cin, s)) return false;
        if (!s.empty() && s.back() == '\r') s.pop_back();
        line = QString::fromStdString(s);
        return true;
    };
    return io;
}

int RunConsoleScript(const QStringList &arguments, const TConsoleIO &io)
{
    int timeLimitSeconds = 0;
    int index = 0;
    for (; index < arguments.size() && arguments[index].startsWith(QStringLiteral("//")); ++index) {
        const QString option = arguments[index];
        if (option.startsWith(QStringLiteral("//T:"), Qt::CaseInsensitive)) {
            bool ok = false;
            timeLimitSeconds = option.mid(4).toInt(&ok);
            if (ok && timeLimitSeconds >= 0 && timeLimitSeconds <= 24 * 3600) continue;
        } else if (option.compare(QStringLiteral("//Nologo"), Qt::CaseInsensitive) == 0) {
            continue;
        }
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

    const QString suffix = QFileInfo(state.ScriptPath).suffix().toLower();
    int kind;
    if (suffix == QLatin1String("vbs")) kind = seVBScript;
    else if (suffix == QLatin1String("js")) kind = seJScript;
    else {
        io.Err(FormatMsg(msg::ConsoleUnknownType, {state.ScriptPath}));
        return 1;
    }
    QFile file(state.ScriptPath);
    if (!QFileInfo(state.ScriptPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        io.Err(FormatMsg(msg::ConsoleCannotRead, {state.ScriptPath}));
        return 1;
    }
    const QString text = ReadScriptText(file.readAll());
    file.close();

    TConsoleScripting scripting(state);
    // The console host keeps no scripting log.
    scriptinglog::SetFile(QString());
    state.Scripting = &scripting;
    scripting.TimeLimit = timeLimitSeconds * 1000;
    scripting.SetScriptEngine(kind);
    const auto wscript = std::make_shared<TWScript>(state, scriptArguments);
    scripting.OnAddInterfaces = [&](TScripting &s) { s.AddInterface(QStringLiteral("WScript"), wscript); };
    scripting.OnAddNameItems = [](TScripting &s) { s.AddNameItem(QStringLiteral("WScript")); };
    scripting.OnScriptError = [&](TActiveScriptSite &, const QString &, const QString &description, int line,
                                  int charPos) {
        if (state.QuitRequested || state.ErrorReported) return;
        state.ErrorReported = true;
        io.Err(FormatMsg(msg::ConsoleErrorFile, {state.ScriptPath}));
        io.Err(FormatMsg(msg::ConsoleErrorDescription, {description}));
        io.Err(FormatMsg(msg::ConsoleErrorLine, {line + 1}));
        io.Err(FormatMsg(msg::ConsoleErrorColumn, {charPos + 1}));
    };

    try {
        scripting.PrepareEngine();
    } catch (const std::exception &e) {
        io.Err(ExceptionMessage(e));
        return 1;
    }
    if (scripting.ParseScript(text) && !state.QuitRequested && scripting.HasMethod(QStringLiteral("Main")))
        scripting.FireMethod(QStringLiteral("Main"));
    scripting.StopEngine();
    wscript->FlushStreams();
    if (state.QuitRequested) return state.QuitCode;
    return state.ErrorReported ? 1 : 0;
}
