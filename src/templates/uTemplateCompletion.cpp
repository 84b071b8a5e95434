#include "templates/uTemplateCompletion.h"

#include <QStringList>

QString TemplateWordAt(const QString &line, int caretX, const TCharTest &isCommandWordChar,
                       const TCharTest &isIdentChar)
{
    if (line.isEmpty() || caretX < 1) return {};
    const qsizetype at = caretX - 1; // index of the character at the caret
    if (at < line.size() && isCommandWordChar(line[at])) return {};
    if (at > line.size()) return {};
    // Only what stands before the caret is the word: it is what the completion replaces.
    qsizetype start = at;
    while (start > 0 && isIdentChar(line[start - 1])) --start;
    return line.mid(start, at - start);
}

namespace {

bool IsBlank(const QString &line)
{
    for (const QChar c : line)
        if (c != u' ' && c.unicode() >= 32) return false;
    return true;
}

} // namespace

TCompletion PrepareCompletion(const QString &text, int column, int line, const QString &lineBefore)
{
    TCompletion result;
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QStringList lines = normalized.split(u'\n');
    // A final line break ends the last line; it starts no new one.
    if (normalized.endsWith(u'\n')) lines.removeLast();

    while (!lines.isEmpty() && IsBlank(lines.first())) lines.removeFirst();
    if (lines.isEmpty()) return result;
    if (IsBlank(lines.last())) lines.removeLast();
    if (lines.isEmpty()) return result;

    // The template's own indentation inside the file.
    qsizetype spaces = 0;
    while (spaces < lines.first().size() && lines.first()[spaces] == u' ') ++spaces;
    if (spaces > 0) {
        const QString indent(spaces, u' ');
        for (QString &l : lines)
            if (l.startsWith(indent)) l.remove(0, spaces);
    }

    // Continuation lines line up under the insertion point: the characters before it become
    // spaces, tabs stay tabs, so tab-indented code lines up too.
    QString indent;
    indent.reserve(lineBefore.size());
    for (const QChar c : lineBefore) indent += c == u'\t' ? u'\t' : u' ';
    if (!indent.isEmpty())
        for (qsizetype i = 1; i < lines.size(); ++i) lines[i].prepend(indent);

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype bar = lines[i].indexOf(u'|');
        if (bar < 0) continue;
        lines[i].remove(bar, 1);
        result.HasCaret = true;
        result.CaretLine = line + int(i);
        result.CaretColumn = i == 0 ? column + int(bar) : int(bar) + 1;
        break;
    }

    result.Text = lines.join(u'\n');
    result.Insert = true;
    return result;
}
