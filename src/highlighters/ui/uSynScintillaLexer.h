#pragma once
// The bridge between a highlighter and a Scintilla edit control. It styles from the first line
// that changed and stops as soon as a line ends in the same range state as before, keeping the
// range of every line. Colours and font styles come from the highlighter's attributes and follow
// their changes.
#include "highlighters/uSynHighlighter.h"

#include <Qsci/qscilexercustom.h>

#include <QPointer>
#include <vector>

class QsciScintilla;

// A colour value of the settings (0x00BBGGRR, 0x80000000 + a system colour index, or none) as a
// QColor; none gives an invalid QColor.
QColor TColorToQColor(TColor color);

// The highlighter active on a line: for a multi-language highlighter the embedded one whose
// scheme the line's stored range names (low four bits minus 2; outside the schemes: the default
// highlighter); otherwise the highlighter itself. The edit control's GetCurrentHighLighter passes
// the caret line's range.
TSynCustomHighlighter *GetCurrentHighLighter(TSynCustomHighlighter *highlighter, int lineRange);

// The colours of an edit control's gutter, right edge and selection: from the settings record of
// the document's highlighter, or without one from the editor settings (with the editor's own
// background and text colours).
void SetColorFromHighlighter(QsciScintilla *editor, TSynCustomHighlighter *highlighter);

class TSynScintillaLexer;
// Gives an edit control a highlighter (null: plain text). The control owns its bridge; setting the
// same highlighter again keeps it. The styles start from the control's font.
TSynScintillaLexer *AttachHighlighterToEditor(QsciScintilla *editor, TSynCustomHighlighter *highlighter);
// The bridge of an edit control, or null.
TSynScintillaLexer *LexerOf(const QsciScintilla *editor);

struct TDocumentHighlighting;
// A new document's highlighting in one step: chooses the highlighter (file name, or registry
// index for an untitled document, -1 for the default), attaches it, sets the gutter, edge and
// selection colours, and returns what the document record keeps (icon, SQL fields).
TDocumentHighlighting AssignDocumentHighlighter(QsciScintilla *editor, const QString &fileName, int registryIndex);

class TSynScintillaLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit TSynScintillaLexer(TSynCustomHighlighter *highlighter, QObject *parent = nullptr);
    ~TSynScintillaLexer() override;

    TSynCustomHighlighter *Highlighter() const { return m_highlighter; }

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;
    void setEditor(QsciScintilla *editor) override;

    // The Scintilla style of an attribute (styles 32-39 are Scintilla's own).
    static int StyleOf(int attribute) { return attribute < 32 ? attribute : attribute + 8; }
    // The range state at the end of a line; -1 when the line has not been styled.
    int LineRange(int line) const;
    // The highlighter active on a line (see GetCurrentHighLighter).
    TSynCustomHighlighter *CurrentHighlighter(int line) const;
    // The number of lines tokenized so far (a measure of incremental work).
    qint64 LinesTokenized() const { return m_linesTokenized; }
    // Forgets every state; the document is styled again as it is painted (after the
    // tokenizer's tables changed).
    void Restyle();
    // Sets the font every style starts from; the attributes add bold, italic, underline.
    void SetBaseFont(const QFont &font);

private:
    void applyLooks();
    void onModified(int position, int modificationType, const char *text, int length, int linesAdded, int line,
                    int foldNow, int foldPrev, int token, int annotationLinesAdded);

    QPointer<TSynCustomHighlighter> m_highlighter;
    QByteArray m_language;
    QFont m_baseFont;
    std::vector<int> m_ranges;     // per line: the range it ends in, -1 unknown
    int m_styledLines = 0;         // lines [0, m_styledLines) were styled (but for the dirty ones)
    int m_dirtyMax = -1;           // the last line changed since it was styled
    qint64 m_linesTokenized = 0;
    QMetaObject::Connection m_modified;
};
