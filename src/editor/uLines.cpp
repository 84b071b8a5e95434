/*
 * Implements TLines by sending Scintilla messages to the control for every read and write, so no
 * copy of the lines is kept. Reads take byte ranges straight from the document and decode them
 * from UTF-8. Writes encode to UTF-8 and go through replaceRange, which lifts the read-only flag
 * while the edit runs. Index checks compare against Count, which reports 0 for an empty document.
 * Whole-text writes join the lines with the break of the control's current end-of-line mode.
 */
#include "editor/uLines.h"

#include "core/uErrors.h"
#include "resources/uMessages.h"

#include <Qsci/qsciscintillabase.h>

namespace {

// Edits made for the program are allowed on a read-only control.
class TWritable {
public:
    // Records whether the control was read-only and clears the flag only in that case, so the
    // destructor restores exactly the earlier state, also when the scope is left by an exception.
    explicit TWritable(QsciScintillaBase *e) : m_e(e), m_ro(e->SendScintilla(QsciScintillaBase::SCI_GETREADONLY) != 0)
    {
        if (m_ro) m_e->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0);
    }
    ~TWritable()
    {
        if (m_ro) m_e->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1);
    }

private:
    QsciScintillaBase *m_e;
    bool m_ro;
};

// An empty or inverted range returns an empty string without asking the control; the pointer is
// read at once, before any later change to the document.
QString rangeText(QsciScintillaBase *e, long start, long end)
{
    if (end <= start) return {};
    const char *p = reinterpret_cast<const char *>(
        e->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    if (!p) return {};
    return QString::fromUtf8(p, end - start);
}

} // namespace

int TLines::Count() const
{
    if (m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) == 0) return 0;
    return int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

void TLines::checkIndex(int index, int count) const
{
    if (index < 0 || index >= count) throw ETavlenError(FormatMsg(msg::ListIndexError, {index}));
}

QString TLines::Get(int index) const
{
    checkIndex(index, Count());
    const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index);
    // The line end position stops before the break, so the returned text never holds CR or LF.
    const long end = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, index);
    return rangeText(m_editor, start, end);
}

void TLines::replaceRange(long start, long end, const QByteArray &utf8)
{
    TWritable rw(m_editor);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.constData());
}

void TLines::Put(int index, const QString &text)
{
    checkIndex(index, Count());
    const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index);
    const long end = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, index);
    QString clean = text;
    // Breaks in the new text are dropped so that the line stays one line: "a\r\nb" is stored as
    // "ab".
    clean.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    replaceRange(start, end, clean.toUtf8());
}

void TLines::Insert(int index, const QString &text)
{
    const int count = Count();
    if (index < 0 || index > count) throw ETavlenError(FormatMsg(msg::ListIndexError, {index}));
    const QByteArray eol = LineBreak(LineBreakStyle());
    const QByteArray bytes = text.toUtf8();
    // In an empty document the text becomes the only line, with no break, since a break would make
    // two lines.
    if (count == 0) {
        replaceRange(0, 0, bytes);
    } else if (index == count) {
        const long end = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        // Appending puts the break before the new text, so the old last line is closed and the
        // document still ends without a break: "a" becomes "a\r\nb" in Windows style.
        replaceRange(end, end, eol + bytes);
    } else {
        const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index);
        // Otherwise the new line and its break go in at the start of line index, pushing that line
        // down.
        replaceRange(start, start, bytes + eol);
    }
}

void TLines::Delete(int index)
{
    const int count = Count();
    checkIndex(index, count);
    long start = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index);
    long end;
    if (index + 1 < count) {
        end = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, index + 1);
    } else {
        end = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        if (index > 0) start = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, index - 1);
    }
    replaceRange(start, end, QByteArray());
}

void TLines::Clear()
{
    TWritable rw(m_editor);
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
}

QString TLines::Text() const
{
    const long length = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (length == 0) return {};
    const char *p = reinterpret_cast<const char *>(
        m_editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(0), length));
    if (!p) return {};
    // Every break becomes CR LF, on the bytes; one decoding at the end.
    QByteArray bytes;
    // Leaves room for roughly one added byte in every 16 plus the final break, to limit regrowth
    // when LF or CR become CR LF.
    bytes.reserve(length + length / 16 + 2);
    long from = 0;
    for (long i = 0; i < length; ++i) {
        const char c = p[i];
        if (c != '\r' && c != '\n') continue;
        bytes.append(p + from, i - from);
        bytes.append("\r\n", 2);
        // A CR directly followed by LF is one break; skipping the LF keeps it from turning into
        // two CR LF pairs.
        if (c == '\r' && i + 1 < length && p[i + 1] == '\n') ++i;
        from = i + 1;
    }
    bytes.append(p + from, length - from);
    // The last line also gets a CR LF, even when the document already ends with a break: "a\n"
    // gives "a\r\n\r\n".
    bytes.append("\r\n", 2);
    return QString::fromUtf8(bytes);
}

QStringList TLines::SplitText(const QString &text)
{
    QStringList lines;
    qsizetype from = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(from, i - from);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        from = i + 1;
    }
    // A break at the very end leaves from equal to n, so no empty last line is added; an empty
    // text gives an empty list.
    if (from < n) lines << text.mid(from);
    return lines;
}

void TLines::SetText(const QString &text)
{
    const QStringList lines = SplitText(text);
    const QByteArray eol = LineBreak(LineBreakStyle());
    QByteArray bytes;
    bytes.reserve(text.size() + 16);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Breaks go only between lines, so the document does not end with one.
        if (i) bytes += eol;
        bytes += lines[i].toUtf8();
    }
    const long length = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The bracket makes the whole replacement undo as one step.
    m_editor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    replaceRange(0, length, bytes);
    m_editor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

QStringList TLines::ToStringList() const
{
    QStringList out;
    const int n = Count();
    out.reserve(n);
    for (int i = 0; i < n; ++i) out << Get(i);
    return out;
}

void TLines::LoadLines(const QStringList &lines)
{
    const QByteArray eol = LineBreak(LineBreakStyle());
    qsizetype size = 0;
    for (const QString &l : lines) size += l.size() + eol.size();
    QByteArray bytes;
    bytes.reserve(size + 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i) bytes += eol;
        bytes += lines[i].toUtf8();
    }
    TWritable rw(m_editor);
    // With undo collection off and the buffer then emptied, the load cannot be undone; the save
    // point afterwards marks the loaded text as unmodified.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, static_cast<unsigned long>(0), bytes.constData());
    m_editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    m_editor->setProperty("ForcedModified", false);
}

QString TLines::JoinedText(const QString &lineBreak) const
{
    QString text = Text();
    if (text.isEmpty()) return text;
    // Text ends every line with CR LF; chopping two characters drops the break after the last line
    // before the remaining breaks are swapped for lineBreak.
    text.chop(2);
    if (lineBreak != QLatin1String("\r\n")) text.replace(QLatin1String("\r\n"), lineBreak);
    return text;
}

int TLines::GetRange(int index) const
{
    return int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, index));
}

void TLines::SetRange(int index, int state)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, index, state);
}

int TLines::LineBreakStyle() const
{
    // Any mode other than LF or CR, CR LF included, maps to Windows style.
    switch (m_editor->SendScintilla(QsciScintillaBase::SCI_GETEOLMODE)) {
    case QsciScintillaBase::SC_EOL_LF: return lbsUnix;
    case QsciScintillaBase::SC_EOL_CR: return lbsMacintosh;
    default: return lbsWindows;
    }
}

void TLines::SetLineBreakStyle(int style, bool convert)
{
    const int mode = style == lbsUnix        ? QsciScintillaBase::SC_EOL_LF
                     : style == lbsMacintosh ? QsciScintillaBase::SC_EOL_CR
                                             : QsciScintillaBase::SC_EOL_CRLF;
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, mode);
    // A document of one line holds no break, so the conversion is skipped; otherwise it runs even
    // on a read-only control.
    if (convert && m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) > 1) {
        TWritable rw(m_editor);
        m_editor->SendScintilla(QsciScintillaBase::SCI_CONVERTEOLS, mode);
    }
}

QByteArray TLines::LineBreak(int style)
{
    // Any unknown style number gives CR LF, as Windows style does.
    switch (style) {
    case lbsUnix: return QByteArrayLiteral("\n");
    case lbsMacintosh: return QByteArrayLiteral("\r");
    default: return QByteArrayLiteral("\r\n");
    }
}
