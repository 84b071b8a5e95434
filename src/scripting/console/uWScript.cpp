/*
 * Builds WScript and its parts from TTavlenAutoObject member tables, registering each member with
 * a number, a name, argument types and a lambda. TWScript keeps one shared copy of the console IO,
 * which its StdIn stream also holds. Its two output streams are kept so FlushStreams can write
 * their unfinished lines at the end of a run. ConsoleEchoText turns script values into the text
 * Echo prints. StandardConsoleIO binds the IO to the process's stdin, stdout and stderr with UTF-8
 * output.
 */
#include "scripting/console/uWScript.h"

#include "core/uUtils.h"
#include "resources/uMessages.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

// WScript.StdOut and WScript.StdErr: text as it is, lines, blank lines. A console whose text
// cannot be written raw gets it line by line; the rest of a line is written at the end of the run.
class TWshOutStream : public TTavlenAutoObject {
public:
    // line writes one whole line and raw writes text unchanged; when raw is empty the stream
    // buffers text and passes on only complete lines.
    TWshOutStream(std::function<void(const QString &)> line, std::function<void(const QString &)> raw)
        : TTavlenAutoObject(QStringLiteral("TextStream")), m_line(std::move(line)), m_raw(std::move(raw))
    {
        AddMethod(1, QStringLiteral("Write"), {TArgType::String}, [this](const QVariantList &a) { Write(a[0].toString()); });
        AddMethod(2, QStringLiteral("WriteLine"), {TArgType::String},
                  [this](const QVariantList &a) { Write(a[0].toString() + u'\n'); });
        SetOptionalArgs(0);
        AddMethod(3, QStringLiteral("WriteBlankLines"), {TArgType::Int32},
                  [this](const QVariantList &a) { Write(QString(std::max(0, a[0].toInt()), u'\n')); });
        // Close only writes the unfinished line; the stream stays usable afterwards.
        AddMethod(4, QStringLiteral("Close"), {}, [this](const QVariantList &) { Flush(); });
    }
    // Flushing on destruction writes a line still pending when the last reference goes.
    ~TWshOutStream() override { Flush(); }

    void Flush()
    {
        // The pending text goes out as a line of its own, so the line function adds the break it
        // never had.
        if (!m_pending.isEmpty()) m_line(m_pending);
        m_pending.clear();
    }

private:
    // Without raw, text is appended to the buffer and every complete line is cut out: pending
    // "ab", then Write("c\nd\n") sends "abc" and "d" and leaves nothing; Write("e") then leaves
    // "e" pending.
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

namespace {

class TWshArguments : public TTavlenAutoObject {
public:
    explicit TWshArguments(QStringList arguments)
        : TTavlenAutoObject(QStringLiteral("TWshArguments")), m_arguments(std::move(arguments))
    {
        // Item has number 0, which the JScript engine treats as the default member, so
        // Arguments(0) works like Arguments.Item(0).
        AddFunction(0, QStringLiteral("Item"), {TArgType::Int32}, TArgType::String, [this](const QVariantList &a) {
            const int i = a[0].toInt();
            // Indices run from 0 to Count()-1; any other index raises a script error rather than
            // giving an empty value.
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

// WScript.StdIn: the console's lines.
class TWshInStream : public TTavlenAutoObject {
public:
    // Lines are read on demand from the shared IO; AtEndOfStream may hold back one line it had to
    // read ahead to answer.
    explicit TWshInStream(std::shared_ptr<const TConsoleIO> io)
        : TTavlenAutoObject(QStringLiteral("TextStream")), m_io(std::move(io))
    {
        AddFunction(1, QStringLiteral("ReadLine"), {}, TArgType::String, [this](const QVariantList &) {
            QString line;
            if (!Next(line)) throw EScriptingException(Msg(msg::ConsoleInputPastEnd));
            return QVariant(line);
        });
        // The remaining lines are joined with line breaks and end with one: lines "a" and "b" give
        // "a\nb\n", no lines give an empty string; the stream is at its end afterwards.
        AddFunction(2, QStringLiteral("ReadAll"), {}, TArgType::String, [this](const QVariantList &) {
            QStringList lines;
            for (QString line; Next(line);) lines << line;
            return QVariant(lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n');
        });
        AddProperty(3, QStringLiteral("AtEndOfStream"), TArgType::Boolean, [this] {
            // Reads ahead at most once: the line is kept in m_next with m_peeked set, or m_ended
            // is set when none came, so repeated checks read nothing more.
            if (!m_peeked && !m_ended) m_peeked = Read(m_next), m_ended = !m_peeked;
            return QVariant(m_ended);
        });
    }

private:
    // A host without an input reads nothing.
    bool Read(QString &line) { return m_io->ReadLine && m_io->ReadLine(line); }

    // A peeked line is returned first; once the end has been met it is remembered and the IO is
    // not asked again.
    bool Next(QString &line)
    {
        if (m_peeked) {
            line = m_next;
            m_peeked = false;
            return true;
        }
        // Sets m_ended to true and returns its negation, false.
        if (m_ended || !Read(line)) return !(m_ended = true);
        return true;
    }

    std::shared_ptr<const TConsoleIO> m_io;
    QString m_next;
    bool m_peeked = false, m_ended = false;
};

// Text is encoded as UTF-8 and each write is flushed, so output appears at once, also before the
// script waits for input.
void WriteBytes(const QString &text, FILE *stream)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

// The IO is copied into a shared pointer that StdIn's stream holds too, so the streams do not
// depend on the caller's object.
TWScript::TWScript(const TConsoleIO &io, const QStringList &arguments, const QString &scriptPath,
                   std::function<void()> stopRun)
    : TTavlenAutoObject(QStringLiteral("TWScript")), m_io(std::make_shared<const TConsoleIO>(io)),
      m_stopRun(std::move(stopRun))
{
    TScriptObject args = CreateWshArguments(arguments);
    // Out and Err write lines; WriteOut and WriteErr write raw text and may be empty, in which
    // case the stream buffers.
    auto out = std::make_shared<TWshOutStream>(m_io->Out, m_io->WriteOut);
    auto err = std::make_shared<TWshOutStream>(m_io->Err, m_io->WriteErr);
    TScriptObject in = std::make_shared<TWshInStream>(m_io);
    // Kept for FlushStreams; the property lambdas hold their own references to the same streams.
    m_streams = {out, err};
    AddProperty(7, QStringLiteral("StdOut"), TArgType::Variant, [out] { return scriptvalue::Object(out); });
    AddProperty(8, QStringLiteral("StdErr"), TArgType::Variant, [err] { return scriptvalue::Object(err); });
    AddProperty(9, QStringLiteral("StdIn"), TArgType::Variant, [in] { return scriptvalue::Object(in); });
    // Each argument becomes text through ConsoleEchoText and all are joined with spaces into one
    // line: Echo(1, "a") prints "1 a". Echo writes through Out directly, not through the StdOut
    // stream, so text StdOut left pending in its buffer comes out after the Echo line.
    AddMethod(1, QStringLiteral("Echo"), {TArgType::Variant}, [this](const QVariantList &a) {
        QStringList parts;
        for (const QVariant &v : a) parts << ConsoleEchoText(v);
        m_io->Out(parts.join(u' '));
    });
    SetOptionalArgs(0, true);
    AddProperty(2, QStringLiteral("Arguments"), TArgType::Variant, [args] { return scriptvalue::Object(args); });
    // The flag and code are set before stopRun and the throw, so the host's error handler already
    // sees QuitRequested when the raised error reaches it.
    AddMethod(3, QStringLiteral("Quit"), {TArgType::Int32}, [this](const QVariantList &a) {
        m_quitRequested = true;
        m_quitCode = a[0].toInt();
        if (m_stopRun) m_stopRun();
        // Ends the current statement too; the hosts do not report this error.
        throw EScriptingException(QStringLiteral("Quit"));
    });
    SetOptionalArgs(0);
    // Both names are fixed here; a relative path is resolved against the current folder at
    // construction time.
    const QFileInfo info(scriptPath);
    const QString name = info.fileName(), fullName = info.absoluteFilePath();
    AddProperty(4, QStringLiteral("ScriptName"), TArgType::String, [name] { return QVariant(name); });
    AddProperty(5, QStringLiteral("ScriptFullName"), TArgType::String, [fullName] { return QVariant(fullName); });
    AddMethod(6, QStringLiteral("Sleep"), {TArgType::Int32},
              [](const QVariantList &a) { QThread::msleep(std::max(0, a[0].toInt())); });
}

void TWScript::FlushStreams()
{
    // Writes the pending partial lines of StdOut and then StdErr.
    for (const auto &s : m_streams) s->Flush();
}

TScriptObject CreateWshArguments(const QStringList &arguments)
{
    return std::make_shared<TWshArguments>(arguments);
}

QString ConsoleEchoText(const QVariant &value)
{
    // An invalid (Empty) value prints as nothing and a script Null as "Null".
    if (!value.isValid()) return QString();
    if (scriptvalue::IsNull(value)) return QStringLiteral("Null");
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isnan(d)) return QStringLiteral("NaN");
        if (std::isinf(d)) return d < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
        // Whole numbers below 1e15 in size print without a decimal point, so 3.0 gives "3". Others
        // use 15 significant digits with an uppercase exponent: 1e20 gives "1E+20" and 0.1 gives
        // "0.1".
        if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(d, 'f', 0);
        return QString::number(d, 'g', 15).toUpper();
    }
    case QMetaType::QDateTime: {
        // A date without a day (the first one of the calendar) is a time alone.
        const QDateTime dt = value.toDateTime();
        // A time of midnight on that date is not treated as a time alone and goes through
        // DateTimeToStr like any date.
        if (dt.date() == QDate(1899, 12, 30) && dt.time() != QTime(0, 0))
            return DateTimeLocale().toString(dt.time(), TimeFormatWithoutZone(DateTimeLocale(), QLocale::LongFormat));
        return DateTimeToStr(DateTimeToDouble(dt));
    }
    case QMetaType::QVariantList: {
        // A JScript array shows as its elements joined by commas, as its toString gives.
        QStringList parts;
        // Null elements print as empty text between commas and nested lists flatten by the same
        // rule: [1, null, [2, 3]] gives "1,,2,3".
        for (const QVariant &v : value.toList()) parts << (scriptvalue::IsNull(v) ? QString() : ConsoleEchoText(v));
        return parts.join(u',');
    }
    case QMetaType::QVariantMap:
        // A map prints as this fixed text whatever it holds.
        return QStringLiteral("[object Object]");
    default:
        // Every other type uses the member table's conversion to a string.
        return TTavlenAutoObject::ConvertTo(value, TArgType::String).toString();
    }
}

// Out and Err add the line break themselves; WriteOut and WriteErr write text unchanged, so the
// output streams never need to buffer.
TConsoleIO StandardConsoleIO()
{
    TConsoleIO io;
    io.Out = [](const QString &line) { WriteBytes(line + u'\n', stdout); };
    io.Err = [](const QString &line) { WriteBytes(line + u'\n', stderr); };
    io.WriteOut = [](const QString &text) { WriteBytes(text, stdout); };
    io.WriteErr = [](const QString &text) { WriteBytes(text, stderr); };
    io.ReadLine = [](QString &line) {
        std::string s;
        if (!std::getline(std::cin, s)) return false;
        // getline has already removed the LF; a trailing CR is dropped too, so CRLF input gives
        // the same lines as LF input.
        if (!s.empty() && s.back() == '\r') s.pop_back();
        line = QString::fromStdString(s);
        return true;
    };
    return io;
}
