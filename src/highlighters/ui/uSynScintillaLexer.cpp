/*
 * Connects the editor's highlighters to QScintilla as a custom lexer. The free functions convert
 * colour values to QColor, give an editor a highlighter's gutter, edge and selection colours, and
 * replace an editor's lexer when its highlighter changes. TSynScintillaLexer turns each
 * highlighter attribute into a Scintilla style. In styleText it tokenizes line by line, keeping
 * each line's end state in m_ranges so that styling can restart in mid-document. onModified keeps
 * m_ranges, m_styledLines and m_dirtyMax aligned with inserted and deleted lines, which lets
 * styleText stop once a line ends in the state it had before.
 */
#include "highlighters/ui/uSynScintillaLexer.h"

#include "highlighters/uSynMultiSyn.h"
#include "highlighters/udmHighlighters.h"
#include "settings/uSettings.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <functional>
#include <QPalette>

QColor TColorToQColor(TColor color)
{
    // The single value 0x1FFFFFFF gives an invalid colour, which every caller here reads as unset.
    if (color == 0x1FFFFFFF) return {};
    const quint32 v = quint32(color);
    // With the top bit set, the low byte picks a palette role of the running application, and
    // unlisted values fall back to the window colour. Example: 0x80000008 gives the palette's text
    // colour.
    if (v & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (v & 0xFF) {
        case 5: return pal.color(QPalette::Base);            // window
        case 8: return pal.color(QPalette::Text);            // window text
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);         // button face
        case 18: return pal.color(QPalette::ButtonText);
        case 16: return pal.color(QPalette::Mid);            // button shadow
        case 20: return pal.color(QPalette::Light);
        case 17: return pal.color(QPalette::PlaceholderText); // grey text
        case 24: return pal.color(QPalette::ToolTipBase);
        case 23: return pal.color(QPalette::ToolTipText);
        default: return pal.color(QPalette::Window);
        }
    }
    // Otherwise the low byte is red, the next byte green and the third blue: 0x0000FF gives pure
    // red and 0xFF0000 pure blue.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

TSynCustomHighlighter *GetCurrentHighLighter(TSynCustomHighlighter *highlighter, int lineRange)
{
    // For a multi-highlighter, the line state picks the inner highlighter, and an unknown state of
    // -1 is treated as 0.
    if (auto *multi = qobject_cast<TSynMultiSyn *>(highlighter)) return multi->HighlighterOfRange(lineRange < 0 ? 0 : lineRange);
    return highlighter;
}

void SetColorFromHighlighter(QsciScintilla *editor, TSynCustomHighlighter *highlighter)
{
    if (!editor) return;
    TSynCustomHighlighter *plain = TdmHighlighters::Plain(highlighter);
    const auto *record = plain ? static_cast<const THighlightRecord *>(plain->Tag) : nullptr;
    auto set = [](const QColor &c, const std::function<void(const QColor &)> &apply) {
        if (c.isValid()) apply(c);
    };
    // With a record, only the gutter, edge and selection colours change, while paper and text
    // colour stay as the lexer set them. An invalid colour leaves the editor's value as it was.
    if (record) {
        set(TColorToQColor(record->GutterColor), [editor](const QColor &c) { editor->setMarginsBackgroundColor(c); });
        set(TColorToQColor(record->RightEdgeColor), [editor](const QColor &c) { editor->setEdgeColor(c); });
        set(TColorToQColor(record->SelectedFore), [editor](const QColor &c) { editor->setSelectionForegroundColor(c); });
        set(TColorToQColor(record->SelectedBack), [editor](const QColor &c) { editor->setSelectionBackgroundColor(c); });
        return;
    }
    const TEditorRecord &e = EditorSettings();
    set(TColorToQColor(e.Gutter.Color), [editor](const QColor &c) { editor->setMarginsBackgroundColor(c); });
    set(TColorToQColor(e.Gutter.RightEdgeColor), [editor](const QColor &c) { editor->setEdgeColor(c); });
    set(TColorToQColor(e.SelectedFore), [editor](const QColor &c) { editor->setSelectionForegroundColor(c); });
    set(TColorToQColor(e.SelectedBack), [editor](const QColor &c) { editor->setSelectionBackgroundColor(c); });
    set(TColorToQColor(e.DefaultBack), [editor](const QColor &c) { editor->setPaper(c); });
    set(TColorToQColor(e.DefaultFore), [editor](const QColor &c) { editor->setColor(c); });
}

TSynScintillaLexer *LexerOf(const QsciScintilla *editor)
{
    return editor ? qobject_cast<TSynScintillaLexer *>(editor->lexer()) : nullptr;
}

TSynScintillaLexer *AttachHighlighterToEditor(QsciScintilla *editor, TSynCustomHighlighter *highlighter)
{
    if (!editor) return nullptr;
    TSynScintillaLexer *old = LexerOf(editor);
    // The same highlighter keeps its lexer and its styling cache, and nothing is rebuilt.
    if (old && old->Highlighter() == highlighter) return old;
    // The font is read before setLexer. It then becomes the lexer's base font, or it is set back
    // for plain text.
    const QFont font = editor->font();
    TSynScintillaLexer *lexer = nullptr;
    if (highlighter) {
        lexer = new TSynScintillaLexer(highlighter, editor);
        lexer->SetBaseFont(font);
    }
    editor->setLexer(lexer);
    if (!lexer) {
        // Plain text: one style over everything.
        editor->setFont(font);
        editor->SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
    }
    // The old lexer is deleted only after the editor has been switched to the new one.
    delete old;
    return lexer;
}

TDocumentHighlighting AssignDocumentHighlighter(QsciScintilla *editor, const QString &fileName, int registryIndex)
{
    const TDocumentHighlighting d = HighlightingForNewDocument(*dmHighlighters(), fileName, registryIndex);
    AttachHighlighterToEditor(editor, d.Highlighter);
    SetColorFromHighlighter(editor, d.Highlighter);
    return d;
}

TSynCustomHighlighter *TSynScintillaLexer::CurrentHighlighter(int line) const
{
    // The line's end state picks the inner highlighter, so for a multi-highlighter this is the one
    // active at the end of that line.
    return GetCurrentHighLighter(m_highlighter, LineRange(line));
}

TSynScintillaLexer::TSynScintillaLexer(TSynCustomHighlighter *highlighter, QObject *parent)
    : QsciLexerCustom(parent), m_highlighter(highlighter), m_language(highlighter->LanguageName().toUtf8())
{
    m_baseFont = QsciLexerCustom::defaultFont();
    // A change of colours or fonts only reapplies the looks. A change of tokens drops the cached
    // states and restyles the text.
    connect(highlighter, &TSynCustomHighlighter::Changed, this, [this] { applyLooks(); });
    connect(highlighter, &TSynCustomHighlighter::TokensChanged, this, &TSynScintillaLexer::Restyle);
    applyLooks();
}

TSynScintillaLexer::~TSynScintillaLexer() = default;

const char *TSynScintillaLexer::language() const
{
    return m_language.constData();
}

QString TSynScintillaLexer::description(int style) const
{
    if (!m_highlighter) return {};
    // Attributes map to styles 0 to 31 directly and, from 40 on, shifted by 8. This skips
    // Scintilla's predefined styles 32 to 39, which get no description here. Example: style 41
    // describes attribute 33.
    const int attribute = style < 32 ? style : style - 8;
    if (style >= 32 && style < 40) return {};
    if (attribute < 0 || attribute >= m_highlighter->StyleCount()) return {};
    const QString name = m_highlighter->StyleAttribute(attribute).Name;
    return name.isEmpty() ? QStringLiteral("Style %1").arg(style) : name;
}

void TSynScintillaLexer::SetBaseFont(const QFont &font)
{
    m_baseFont = font;
    setDefaultFont(font);
    applyLooks();
}

void TSynScintillaLexer::applyLooks()
{
    if (!m_highlighter) return;
    // These two values pass through TColorToQColor's palette cases 8 and 5, so the defaults follow
    // the palette's text and base colours. Attributes without a colour get these defaults.
    const QColor defaultFore = TColorToQColor(int(0x80000008u));
    const QColor defaultBack = TColorToQColor(int(0x80000005u));
    setDefaultColor(defaultFore);
    setDefaultPaper(defaultBack);
    for (int i = 0; i < m_highlighter->StyleCount(); ++i) {
        const TSynHighlighterAttribute &a = m_highlighter->StyleAttribute(i);
        const int style = StyleOf(i);
        const QColor fore = TColorToQColor(a.Foreground);
        const QColor back = TColorToQColor(a.Background);
        setColor(fore.isValid() ? fore : defaultFore, style);
        setPaper(back.isValid() ? back : defaultBack, style);
        QFont f = m_baseFont;
        f.setBold(a.Style & fs::Bold);
        f.setItalic(a.Style & fs::Italic);
        f.setUnderline(a.Style & fs::Underline);
        f.setStrikeOut(a.Style & fs::StrikeOut);
        setFont(f, style);
    }
}

void TSynScintillaLexer::setEditor(QsciScintilla *editor)
{
    if (m_modified) disconnect(m_modified);
    QsciLexerCustom::setEditor(editor);
    // A new editor invalidates every cached line state. The old editor's SCN_MODIFIED connection
    // is dropped first, so the old editor no longer reports here.
    m_ranges.clear();
    m_styledLines = 0;
    m_dirtyMax = -1;
    if (editor)
        m_modified = connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, &TSynScintillaLexer::onModified);
}

void TSynScintillaLexer::onModified(int position, int modificationType, const char *, int, int linesAdded, int,
                                    int, int, int, int)
{
    // Only insertions and deletions shift lines; other modifications are ignored.
    if (!(modificationType & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT))) return;
    QsciScintilla *ed = editor();
    if (!ed) return;
    const int line = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    // The changed line must be styled again; what follows keeps its styles, shifted with the text.
    if (line < int(m_ranges.size())) {
        if (linesAdded > 0) {
            // The tail of the line moved down: its old end state now belongs to the last new line.
            m_ranges.insert(m_ranges.begin() + line + 1, size_t(linesAdded), -1);
            std::swap(m_ranges[size_t(line)], m_ranges[size_t(line + linesAdded)]);
        } else if (linesAdded < 0) {
            const int removed = std::min(-linesAdded, int(m_ranges.size()) - line - 1);
            if (removed > 0) {
                // The joined line ends where the last removed line ended.
                m_ranges[size_t(line)] = m_ranges[size_t(line + removed)];
                m_ranges.erase(m_ranges.begin() + line + 1, m_ranges.begin() + line + 1 + removed);
            }
        }
    }
    // The styled prefix and the dirty mark move with the lines but never go below the changed
    // line. Finally, the dirty mark is raised to cover the changed line and every line added after
    // it.
    if (m_styledLines > line) m_styledLines = std::max(line + 1, m_styledLines + linesAdded);
    if (m_dirtyMax >= line) m_dirtyMax = std::max(line, m_dirtyMax + linesAdded);
    m_dirtyMax = std::max(m_dirtyMax, line + std::max(linesAdded, 0));
}

int TSynScintillaLexer::LineRange(int line) const
{
    return line >= 0 && line < int(m_ranges.size()) ? m_ranges[size_t(line)] : -1;
}

void TSynScintillaLexer::Restyle()
{
    std::fill(m_ranges.begin(), m_ranges.end(), -1);
    m_styledLines = 0;
    m_dirtyMax = -1;
    // Styled again when next painted, from the first line.
    if (QsciScintilla *ed = editor()) {
        ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0L, 0L);
        ed->viewport()->update();
    }
}

void TSynScintillaLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || !m_highlighter) return;
    const int lineCount = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    // m_ranges is made exactly as long as the document, and new entries are -1, meaning unknown.
    if (int(m_ranges.size()) < lineCount) m_ranges.resize(size_t(lineCount), -1);
    if (int(m_ranges.size()) > lineCount) m_ranges.resize(size_t(lineCount));
    const int docLength = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    int line = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    // Tokenizing resumes from the previous line's end state. The first line, or an unknown state,
    // starts from 0.
    int range = line > 0 ? m_ranges[size_t(line - 1)] : 0;
    if (range < 0) range = 0;
    int pos = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    startStyling(pos);
    QByteArray bytes;
    QString text;
    TSynTokenList tokens;
    std::vector<int> byteOffsets;
    bool lastChanged = false;
    for (; line < lineCount; ++line) {
        const int lineStart = pos;
        const int lineEnd = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
        const int nextStart = line + 1 < lineCount
                                  ? int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1))
                                  : docLength;
        const int length = lineEnd - lineStart;
        const char *p = reinterpret_cast<const char *>(
            ed->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, lineStart, long(length)));
        bytes = QByteArray::fromRawData(p ? p : "", p ? length : 0);
        text = QString::fromUtf8(bytes);
        tokens.clear();
        // The cached end state is kept so it can be compared with the new one, to decide whether
        // later lines need styling again.
        const int before = m_ranges[size_t(line)];
        range = m_highlighter->TokenizeLine(text, range, tokens);
        ++m_linesTokenized;
        m_ranges[size_t(line)] = range;
        // Runs are in UTF-16 units; Scintilla counts bytes.
        const bool ascii = text.size() == length;
        if (!ascii) {
            // byteOffsets[i] is the UTF-8 byte where UTF-16 unit i starts, with an extra entry for
            // the end. Example: for "aé" the offsets are 0, 1 and 3. Both halves of a surrogate
            // pair get the same offset and advance 4 bytes.
            byteOffsets.assign(size_t(text.size()) + 1, 0);
            int b = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                byteOffsets[size_t(i)] = b;
                const char16_t u = text[i].unicode();
                if (u < 0x80) {
                    b += 1;
                } else if (u < 0x800) {
                    b += 2;
                } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                    byteOffsets[size_t(++i)] = b;
                    b += 4;
                } else {
                    b += 3;
                }
            }
            byteOffsets[size_t(text.size())] = b;
        }
        int styled = 0;
        for (const TSynToken &t : tokens) {
            int from = t.Start, to = t.Start + t.Length;
            if (!ascii) {
                from = std::min(byteOffsets[size_t(from)], length);
                to = std::min(byteOffsets[size_t(to)], length);
            }
            if (from > styled) setStyling(from - styled, 0);
            if (to > from) setStyling(to - from, StyleOf(t.Attribute));
            styled = std::max(styled, to);
        }
        // The rest of the line (invalid bytes beyond the text) and the line break take the
        // style of the last run.
        const int tail = nextStart - lineStart - styled;
        if (tail > 0) setStyling(tail, tokens.empty() ? 0 : StyleOf(tokens.back().Attribute));
        pos = nextStart;
        // Early stop: this line is at or past the dirty mark, ends in its old state, and the next
        // line was styled before. Styling then jumps to m_styledLines instead of retokenizing
        // lines that would come out the same.
        if (line >= m_dirtyMax && before == range && line + 1 < m_styledLines) {
            // The following lines start as they did before: their styles stand up to the first
            // line never styled (or styled from a state that changed since).
            m_dirtyMax = -1;
            const int skipTo = m_styledLines;
            pos = skipTo < lineCount ? int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, skipTo)) : docLength;
            startStyling(pos);
            if (skipTo >= lineCount || pos >= end) return;
            line = skipTo - 1;
            range = m_ranges[size_t(line)];
            lastChanged = false;
            continue;
        }
        lastChanged = before != range;
        // Stops once the requested range is styled. line is advanced so that it counts the lines
        // styled.
        if (line >= lastLine && pos >= end) {
            ++line;
            break;
        }
    }
    // Lines after a changed end state were styled from the old state: they are stale now.
    m_styledLines = lastChanged ? line : std::max(m_styledLines, line);
    if (line > m_dirtyMax) m_dirtyMax = -1;
}
