/*
 * Turns a command template into a program, its arguments and a list of warnings. splitRaw first
 * cuts the template into arguments at whitespace and quotes. TFiller then fills each argument's
 * %NAME% placeholders from the current file name and, when the context asks for it, from the
 * environment. One filler serves the whole template, so only the first %SELECTED=file% marker is
 * acted on: it writes the selected text to that file and leaves nothing in its argument. Filling
 * happens after splitting, so a value containing spaces stays one argument.
 */
#include "tools/uCommandLine.h"

#include "resources/uMessages.h"

#include <QFile>
#include <QProcessEnvironment>

namespace {

// Compared ignoring case right after a '%', so "%selected=" works as well.
const QString kSelected = QStringLiteral("SELECTED=");

// One environment lookup per filled text, names compared ignoring case like the rest of the
// placeholders.
class TEnvironment {
public:
    explicit TEnvironment(bool enabled)
    {
        // The environment is read once, when the filler is made. When disabled, it answers no
        // name, leaving only the four file placeholders.
        if (enabled) m_env = QProcessEnvironment::systemEnvironment();
        m_enabled = enabled;
    }
    std::optional<QString> Value(const QString &name) const
    {
        // An empty name never matches, so "%%" is not a placeholder and both '%' stay.
        if (!m_enabled || name.isEmpty()) return std::nullopt;
        // An exact match is tried first. Otherwise the first key equal to the name ignoring case
        // wins, in the order keys() returns them.
        if (m_env.contains(name)) return m_env.value(name);
        const QStringList keys = m_env.keys();
        for (const QString &key : keys)
            if (key.compare(name, Qt::CaseInsensitive) == 0) return m_env.value(key);
        return std::nullopt;
    }

private:
    QProcessEnvironment m_env;
    bool m_enabled = false;
};

// Fills the placeholders of one piece of text in one pass.
class TFiller {
public:
    // The filler keeps references to the context and to the warnings list, so both must outlive
    // it. Build passes its result's Warnings, so warnings land there directly.
    TFiller(const TCommandContext &context, QStringList &warnings)
        : m_context(context), m_env(context.ExpandEnvironment), m_warnings(warnings)
    {
    }

    QString Fill(const QString &text) { return fill(text, true); }

private:
    std::optional<QString> fileValue(const QString &name) const
    {
        const QString &f = m_context.FileName;
        // File placeholders win over environment variables of the same name. For
        // "/home/u/a.tar.gz" they give "a.tar", "/home/u/", ".gz" and the full name.
        if (name.compare(u"FILENAME", Qt::CaseInsensitive) == 0) return CommandFileName(f);
        if (name.compare(u"FILEPATH", Qt::CaseInsensitive) == 0) return CommandFilePath(f);
        if (name.compare(u"FILEEXT", Qt::CaseInsensitive) == 0) return CommandFileExt(f);
        if (name.compare(u"FULLFILENAME", Qt::CaseInsensitive) == 0) return f;
        return std::nullopt;
    }

    std::optional<QString> value(const QString &name) const
    {
        if (auto v = fileValue(name)) return v;
        return m_env.Value(name);
    }

    // The end of the selection marker whose file name starts at Pos: the first '%' that does not
    // open a placeholder inside the file name; -1 without one.
    qsizetype markerEnd(const QString &text, qsizetype pos) const
    {
        // For example, with "%SELECTED=%FILEPATH%sel.txt%" the search starts at "%FILEPATH%" and
        // skips it as a known placeholder. It then stops at the last '%', so the file name text is
        // "%FILEPATH%sel.txt".
        while (pos < text.size()) {
            const qsizetype pct = text.indexOf(u'%', pos);
            if (pct < 0) return -1;
            const qsizetype close = text.indexOf(u'%', pct + 1);
            if (close > pct && value(text.mid(pct + 1, close - pct - 1))) {
                pos = close + 1;
                continue;
            }
            return pct;
        }
        return -1;
    }

    QString fill(const QString &text, bool allowMarker)
    {
        QString out;
        out.reserve(text.size());
        qsizetype i = 0;
        while (i < text.size()) {
            const QChar c = text[i];
            if (c != u'%') {
                out += c;
                ++i;
                continue;
            }
            if (allowMarker && !m_markerDone && text.mid(i + 1, kSelected.size()).compare(kSelected, Qt::CaseInsensitive) == 0) {
                // The marker goes away; a marker without its closing '%' takes the rest of the text.
                m_markerDone = true;
                const qsizetype start = i + 1 + kSelected.size();
                const qsizetype end = markerEnd(text, start);
                // The file name is filled with markers disallowed, so the example above gives
                // "/home/u/sel.txt". The marker itself adds nothing to the output.
                const QString file = fill(text.mid(start, end < 0 ? -1 : end - start), false);
                writeSelection(file);
                if (end < 0) break;
                i = end + 1;
                continue;
            }
            const qsizetype close = text.indexOf(u'%', i + 1);
            // For example, in "%x%FILENAME%" the name "x" is unknown, so "%x" is copied as it
            // stands. The second '%' then opens %FILENAME%.
            if (close > i) {
                if (auto v = value(text.mid(i + 1, close - i - 1))) {
                    out += *v;
                    i = close + 1;
                    continue;
                }
            }
            // Not a placeholder: the '%' stays, and the text after it may still start one.
            out += c;
            ++i;
        }
        return out;
    }

    void writeSelection(const QString &file)
    {
        // Without a selection, nothing is written and no warning is added.
        if (!m_context.SelectedText) return;
        QString text = *m_context.SelectedText;
        // Line ends are unified to LF, then each line is written in UTF-8 followed by CR LF. So
        // "a\nb" becomes "a\r\nb\r\n", and "a\n" ends with an extra empty line, giving
        // "a\r\n\r\n". An existing file is truncated.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        QStringList lines = text.split(u'\n');
        QByteArray bytes;
        for (const QString &line : lines) bytes += line.toUtf8() + "\r\n";
        QFile out(file);
        // An empty name, a failed open or a short write each add the warning, with the file name
        // appended.
        if (file.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            m_warnings << Msg(msg::CannotSaveSelection) + file;
    }

    const TCommandContext &m_context;
    TEnvironment m_env;
    QStringList &m_warnings;
    bool m_markerDone = false;
};

// The arguments of a command line, with for each whether any part of it was quoted (a quoted
// empty argument stays an argument).
struct TRawArgument {
    QString Text;
    bool Quoted = false;
};

// Whitespace outside quotes ends an argument. Single or double quotes may start anywhere and join
// with the text around them, so ab"c d"e becomes the single argument abc de. Single quotes have no
// escape, and an unclosed quote takes the rest of the line.
QList<TRawArgument> splitRaw(const QString &line)
{
    QList<TRawArgument> args;
    TRawArgument cur;
    bool inArg = false;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quote.isNull()) {
            if (c == quote) {
                // "" inside double quotes is one quote character.
                if (quote == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                    cur.Text += c;
                    ++i;
                } else {
                    quote = QChar();
                }
            } else {
                cur.Text += c;
            }
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            cur.Quoted = true;
            inArg = true;
        } else if (c.isSpace()) {
            if (inArg) args << cur;
            cur = {};
            inArg = false;
        } else {
            cur.Text += c;
            inArg = true;
        }
    }
    if (inArg) args << cur;
    return args;
}

QString quoteForDisplay(const QString &arg)
{
    // An argument is quoted only when it is empty or holds a space, tab or quote. Inner '"' is
    // doubled, matching splitRaw's rule, so Split of the display text gives such arguments back:
    // a"b shows as "a""b".
    if (!arg.isEmpty() && !arg.contains(u' ') && !arg.contains(u'"') && !arg.contains(u'\'') && !arg.contains(u'\t'))
        return arg;
    QString q = arg;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace

TCommandLine::TCommandLine(QString program, QStringList arguments, QString workingDirectory)
    : m_program(std::move(program)), m_arguments(std::move(arguments)), m_workingDirectory(std::move(workingDirectory))
{
}

TCommandLine TCommandLine::Build(const QString &commandTemplate, const TCommandContext &context)
{
    TCommandLine result;
    TFiller filler(context, result.Warnings);
    QStringList filled;
    for (const TRawArgument &raw : splitRaw(commandTemplate)) {
        const QString arg = filler.Fill(raw.Text);
        // An argument that was only the selection marker leaves nothing behind.
        if (arg.isEmpty() && !raw.Quoted && !raw.Text.isEmpty()) continue;
        filled << arg;
    }
    // An empty or blank template leaves the result's program and arguments untouched.
    if (!filled.isEmpty()) {
        result.m_program = filled.takeFirst();
        result.m_arguments = filled;
    }
    return result;
}

QStringList TCommandLine::Split(const QString &commandLine)
{
    QStringList out;
    // The Quoted flag is dropped, but a quoted empty argument still appears as an empty text.
    for (const TRawArgument &raw : splitRaw(commandLine)) out << raw.Text;
    return out;
}

QString TCommandLine::DisplayText() const
{
    QStringList parts{quoteForDisplay(m_program)};
    for (const QString &a : m_arguments) parts << quoteForDisplay(a);
    return parts.join(u' ');
}

QString GetRightFileName(const QString &text, const TCommandContext &context, QStringList *warnings)
{
    QStringList local;
    // A fresh filler is made, so a selection marker in the text is acted on. When no list is
    // given, its warnings are discarded.
    TFiller filler(context, warnings ? *warnings : local);
    return filler.Fill(text);
}

QString GetWorkingDir(int mode, const QString &specifiedFolder, const QString &fileName, const QString &programFolder)
{
    // Mode 0 gives the file's folder with its trailing '/', or an empty text without a file. Mode
    // 1 gives the folder as given. Mode 2 gives the program folder with a '/' added when missing,
    // so "/opt/tool" becomes "/opt/tool/". Any other mode gives an empty text.
    switch (mode) {
    case 0: return fileName.isEmpty() ? QString() : CommandFilePath(fileName);
    case 1: return specifiedFolder;
    case 2: return programFolder.isEmpty() || programFolder.endsWith(u'/') ? programFolder : programFolder + u'/';
    default: return {};
    }
}

QString CommandFileName(const QString &fileName)
{
    // Only '/' separates folders, and without one the whole text is the name. A name whose only
    // dot comes first, such as ".bashrc", gives an empty name here and ".bashrc" from
    // CommandFileExt.
    const QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString CommandFilePath(const QString &fileName)
{
    // The trailing '/' is kept, and a name without any '/' has an empty path.
    const qsizetype slash = fileName.lastIndexOf(u'/');
    return slash < 0 ? QString() : fileName.left(slash + 1);
}

QString CommandFileExt(const QString &fileName)
{
    const QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}
