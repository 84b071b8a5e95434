/*
 * Implements the edit control on top of QScintilla. It converts between Scintilla's byte positions
 * and 1-based (column, line) coordinates that may lie past a line's end as virtual space, and
 * builds selection, replacement, word lookup, view metrics and paint/undo nesting on that
 * conversion. PositionOf and CoordOf are the pivot most members go through, and selectRange sets
 * every selection, choosing rectangular or stream calls by m_selMode. Edits made from outside lift
 * read-only for their duration and wrap themselves in BeginUndoBlock/EndUndoBlock. Most state
 * changes end with checkStatus, and the constructor wires Scintilla's notifications to margin,
 * special-line, selection-mode and status upkeep.
 */
#include "editor/uEnhancedSynEdit.h"

#include "core/uErrors.h"
#include "highlighters/ui/uSynScintillaLexer.h"
#include "resources/uMessages.h"
#include "search/uHugePages.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace {

using SB = QsciScintillaBase;

// Scintilla margin indices: margin 0 shows line numbers, margin 1 holds the bookmark symbols, and
// the constructor gives margin 2 zero width.
constexpr int kBookmarkMargin = 1;
constexpr int kNumberMargin = 0;

QPixmap bookmarkPixmap(int number)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(255, 255, 170));
    p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2, 2);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 12, 12), Qt::AlignCenter, QString::number(number));
    return pm;
}

// Rewrites every line break of any style into eol. A CR LF pair counts as one break, and a lone CR
// or lone LF counts as one each. Example with eol CR LF: "a\rb\n\r\nc" becomes "a\r\nb\r\n\r\nc".
QString normalizeBreaks(const QString &text, const QString &eol)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += eol;
            // Skips the LF of a CR LF pair so the pair yields one break, not two.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Key bindings

int TSynEditKeyStrokes::FindCommand(int command) const
{
    // Linear scan that returns the first match, so a command bound to several keys (ecLineBreak
    // has three) is found by its first binding.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].Command == command) return i;
    return -1;
}

int TSynEditKeyStrokes::FindKey(const QKeySequence &key) const
{
    // An empty key never matches, and the loop skips bindings switched off by an empty ShortCut.
    if (key.isEmpty()) return eccmd::ecNone;
    for (const TSynEditKeyStroke &k : m_items)
        if (!k.ShortCut.isEmpty() && k.ShortCut == key) return k.Command;
    return eccmd::ecNone;
}

// ---------------------------------------------------------------------------------------------
// Construction

TEnhancedSynEdit::TEnhancedSynEdit(QWidget *parent) : QsciScintilla(parent), m_lines(this)
{
    // Order matters here: m_font must be set before the gutter copies it and before setFont
    // applies it. The selection colours start from the widget palette.
    m_identChars = TWordChars::LettersAndDigits();
    m_font = QFont(QStringLiteral("Monospace"), 10);
    m_font.setStyleHint(QFont::TypeWriter);
    m_gutter.Font = m_font;
    m_selBack = palette().color(QPalette::Highlight);
    m_selFore = palette().color(QPalette::HighlightedText);
    // In UTF-8 mode Scintilla positions are byte offsets, so PositionOf and CoordOf step by
    // characters instead of treating positions as columns.
    setUtf8(true);
    setEolMode(EolWindows);
    setFont(m_font);

    // Virtual space lets the caret and rectangular selections sit past line ends. The
    // virtual-space counts that PositionOf and CoordOf carry alongside a position come from this.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);
    // Multiple selections with typing into each are how a rectangular block is edited. Alt makes a
    // mouse selection rectangular, and the switch lets Alt change a selection already being
    // dragged.
    SendScintilla(SCI_SETMULTIPLESELECTION, 1);
    SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 1);
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, SCMOD_ALT);
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);

    // Margins: line numbers, bookmarks; no folding.
    setMarginType(kNumberMargin, NumberMargin);
    setMarginType(kBookmarkMargin, SymbolMargin);
    setMarginMarkerMask(kNumberMargin, 0);
    // Markers 0-9 (mask 0x3ff, ten bits) are the bookmarks and appear only in the bookmark margin.
    // The number margin shows no markers.
    setMarginMarkerMask(kBookmarkMargin, 0x3ff);
    // Margin 2 is hidden because the control has no folding.
    setMarginWidth(2, 0);
    // Marker n draws digit n, so a bookmark's marker number equals its bookmark number.
    for (int n = 0; n < 10; ++n) markerDefine(bookmarkPixmap(n), n);
    // SpecialLineMarker paints a whole-line background and SpecialLineIndicator recolours text
    // foreground; both are reserved for specially coloured lines.
    markerDefine(Background, SpecialLineMarker);
    SendScintilla(SCI_INDICSETSTYLE, SpecialLineIndicator, INDIC_TEXTFORE);
    // An alpha of 256 is Scintilla's no-alpha value, so the marker background is drawn opaque.
    SendScintilla(SCI_MARKERSETALPHA, SpecialLineMarker, 256);

    // The keys of the commands run by number.
    using namespace eccmd;
    // These bindings live in m_keystrokes, not in Scintilla's key map. They map keys to the
    // command numbers the control runs itself.
    const auto ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    m_keystrokes.Add(ecWordLeft, QKeySequence(ctrl | Qt::Key_Left));
    m_keystrokes.Add(ecWordRight, QKeySequence(ctrl | Qt::Key_Right));
    m_keystrokes.Add(ecSelWordLeft, QKeySequence(ctrl | shift | Qt::Key_Left));
    m_keystrokes.Add(ecSelWordRight, QKeySequence(ctrl | shift | Qt::Key_Right));
    // Return, keypad Enter and Shift+Return all map to ecLineBreak; FindCommand reports the first
    // of them.
    m_keystrokes.Add(ecLineBreak, QKeySequence(Qt::Key_Return));
    m_keystrokes.Add(ecLineBreak, QKeySequence(Qt::Key_Enter));
    m_keystrokes.Add(ecLineBreak, QKeySequence(shift | Qt::Key_Return));
    m_keystrokes.Add(ecInsertLine, QKeySequence(ctrl | Qt::Key_M));
    m_keystrokes.Add(ecToggleMode, QKeySequence(Qt::Key_Insert));
    m_keystrokes.Add(ecBlockIndent, QKeySequence(ctrl | shift | Qt::Key_I));
    m_keystrokes.Add(ecBlockUnindent, QKeySequence(ctrl | shift | Qt::Key_U));
    m_keystrokes.Add(ecNormalSelect, QKeySequence(ctrl | alt | Qt::Key_N));
    m_keystrokes.Add(ecColumnSelect, QKeySequence(ctrl | alt | Qt::Key_C));
    m_keystrokes.Add(ecLineSelect, QKeySequence(ctrl | alt | Qt::Key_L));
    m_keystrokes.Add(ecMatchBracket, QKeySequence(ctrl | shift | Qt::Key_B));
    m_keystrokes.Add(ecContextHelp, QKeySequence(Qt::Key_F1));
    for (int d = 0; d < 10; ++d) {
        // Qt's digit key codes are consecutive, so Key_0 + d is digit d. Ctrl+digit jumps to
        // bookmark d and Ctrl+Shift+digit sets it.
        m_keystrokes.Add(ecGotoMarker0 + d, QKeySequence(ctrl | Qt::Key(Qt::Key_0 + d)));
        m_keystrokes.Add(ecSetMarker0 + d, QKeySequence(ctrl | shift | Qt::Key(Qt::Key_0 + d)));
    }
    // Zooming is the window's (Ctrl with the keypad's plus and minus, on key release).
    for (QsciCommand::Command c : {QsciCommand::ZoomIn, QsciCommand::ZoomOut}) {
        // Both the primary and the alternate key of Scintilla's zoom commands are cleared so those
        // keys reach the window.
        if (QsciCommand *cmd = standardCommands()->find(c)) {
            cmd->setKey(0);
            cmd->setAlternateKey(0);
        }
    }

    // SCN_UPDATEUI fires after text, selection or scroll changes. Each time it fires, the margin
    // text, special lines, line-selection mode and status snapshot are brought up to date, in that
    // order.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        fillLineNumberMargin();
        updateSpecialLines();
        reassertSelectionMode();
        checkStatus();
    });
    connect(this, &QsciScintilla::modificationChanged, this, [this](bool) { checkStatus(); });
    connect(this, &QsciScintilla::textChanged, this, [this] {
        Q_EMIT Changed();
    });
    // More lines may need more digits, so an auto-sized number column that is shown gets resized.
    connect(this, &QsciScintilla::linesChanged, this, [this] {
        if (m_gutter.AutoSize && m_gutter.ShowLineNumbers) applyGutter();
    });

    // Caret and gutter settings are applied once font and margins exist. The initial caret goes
    // into the status snapshot so the first comparison starts from real values.
    applyCaret();
    applyGutter();
    m_status.Caret = CaretXY();
}

TEnhancedSynEdit::~TEnhancedSynEdit() = default;

// ---------------------------------------------------------------------------------------------
// Text

bool TEnhancedSynEdit::Modified() const
{
    // The document counts as modified when Scintilla is away from its save point or the forced
    // flag, kept as a dynamic property, is set; this lets SetModified(true) mark an unedited
    // document.
    return SendScintilla(SCI_GETMODIFY) != 0 || property("ForcedModified").toBool();
}

void TEnhancedSynEdit::SetModified(bool modified)
{
    // The forced flag is set only while Scintilla reports no change. SetModified(false) clears it
    // and sets a save point, making the current text the unmodified state.
    setProperty("ForcedModified", modified && SendScintilla(SCI_GETMODIFY) == 0);
    if (!modified) SendScintilla(SCI_SETSAVEPOINT);
    checkStatus();
}

void TEnhancedSynEdit::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    checkStatus();
}

QString TEnhancedSynEdit::LineText() const
{
    const int y = CaretY();
    // CaretY is 1-based; a caret on a line beyond the list gives an empty string.
    return y <= m_lines.Count() ? m_lines.Get(y - 1) : QString();
}

void TEnhancedSynEdit::SetLineText(const QString &text)
{
    const int y = CaretY();
    // A caret on a line past the last one appends a line instead of replacing one.
    if (y <= m_lines.Count())
        m_lines.Put(y - 1, text);
    else
        m_lines.Add(text);
}

void TEnhancedSynEdit::ClearAll()
{
    m_lines.Clear();
    checkStatus(scAll);
}

// ---------------------------------------------------------------------------------------------
// Positions

long TEnhancedSynEdit::PositionOf(const TBufferCoord &pos, int *virtualSpace) const
{
    // The line is clamped into 1..lineCount and a column below 1 counts as 1. Columns are counted
    // in characters by stepping SCI_POSITIONAFTER, since a UTF-8 character may span several bytes.
    // Columns past the line end are not reached, and their count goes to *virtualSpace. Example:
    // line "ab" with Char 5 gives want 4; the loop stops at the end after 2 steps, so virtualSpace
    // is 2.
    const int lineCount = int(SendScintilla(SCI_GETLINECOUNT));
    const int line = std::clamp(pos.Line, 1, lineCount) - 1;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const int want = std::max(pos.Char, 1) - 1;
    long p = start;
    int chars = 0;
    while (chars < want && p < end) {
        p = SendScintilla(SCI_POSITIONAFTER, p);
        ++chars;
    }
    if (p > end) p = end;
    if (virtualSpace) *virtualSpace = want - chars;
    return p;
}

TBufferCoord TEnhancedSynEdit::CoordOf(long position, int virtualSpace) const
{
    // Inverse of PositionOf: the column is the character count from the line start, plus one, plus
    // the virtual space. Example: 2 characters in with virtualSpace 2 gives column 5.
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, position));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const int chars = int(SendScintilla(SCI_COUNTCHARACTERS, start, position));
    return {chars + 1 + virtualSpace, line + 1};
}

TBufferCoord TEnhancedSynEdit::CaretXY() const
{
    // The caret's virtual space belongs to the main selection, so it is read by that selection's
    // index.
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const int main = int(SendScintilla(SCI_GETMAINSELECTION));
    const int virt = int(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main));
    return CoordOf(pos, virt);
}

void TEnhancedSynEdit::setScintillaSelectionMode(int mode)
{
    // Returns early only when the mode already matches and moves do not extend, because another
    // SCI_SETSELECTIONMODE call would flip the extend flag.
    if (SendScintilla(SCI_GETSELECTIONMODE) == mode && !SendScintilla(SCI_GETMOVEEXTENDSSELECTION)) return;
    SendScintilla(SCI_SETSELECTIONMODE, mode);
    // Setting the mode also makes plain caret moves extend the selection: switch that off.
    if (SendScintilla(SCI_GETMOVEEXTENDSSELECTION)) SendScintilla(SCI_SETSELECTIONMODE, mode);
}

void TEnhancedSynEdit::selectRange(long anchor, long caret, int anchorVirtual, int caretVirtual)
{
    // In column mode the rectangular anchor and caret, each with its virtual space, define the
    // block. SCI_CHOOSECARETX makes later up/down moves keep the new caret column.
    if (m_selMode == smColumn) {
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
        SendScintilla(SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorVirtual);
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARET, caret);
        SendScintilla(SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caretVirtual);
        SendScintilla(SCI_CHOOSECARETX);
        return;
    }
    // A leftover rectangle is turned into a stream selection first, so the non-column modes never
    // keep a block.
    if (SendScintilla(SCI_SELECTIONISRECTANGLE)) setScintillaSelectionMode(SC_SEL_STREAM);
    // SCI_SETSELECTION takes the caret first, then the anchor, and leaves a single selection. That
    // is why the virtual space is then applied to selection 0.
    SendScintilla(SCI_SETSELECTION, caret, anchor);
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchorVirtual);
    SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caretVirtual);
    SendScintilla(SCI_CHOOSECARETX);
}

void TEnhancedSynEdit::SetCaretXY(const TBufferCoord &pos)
{
    int virt = 0;
    // Anchor and caret get the same position, which clears the selection; the virtual space keeps
    // a column past the line end.
    const long p = PositionOf(pos, &virt);
    selectRange(p, p, virt, virt);
    checkStatus();
}

void TEnhancedSynEdit::moveCaretTo(const TBufferCoord &pos, bool extend)
{
    // With extend, SetBlockEnd keeps the anchor and moves only the caret. In either case the caret
    // is then scrolled into view.
    if (!extend) {
        SetCaretXY(pos);
        EnsureCursorPosVisible();
        return;
    }
    SetBlockEnd(pos);
    EnsureCursorPosVisible();
}

void TEnhancedSynEdit::EnsureCursorPosVisible()
{
    SendScintilla(SCI_SCROLLCARET);
}

int TEnhancedSynEdit::CharWidth() const
{
    // The width of "M" in the default style stands for every column, which fits a monospace font.
    // It is clamped to at least 1 so callers can divide by it.
    return std::max(1, int(SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, "M")));
}

int TEnhancedSynEdit::LineHeight() const
{
    return std::max(1, int(SendScintilla(SCI_TEXTHEIGHT, 0)));
}

int TEnhancedSynEdit::LeftChar() const
{
    // The horizontal pixel offset divided by the character width, plus one, so an offset of 0 is
    // column 1.
    return int(SendScintilla(SCI_GETXOFFSET)) / CharWidth() + 1;
}

void TEnhancedSynEdit::SetLeftChar(int column)
{
    SendScintilla(SCI_SETXOFFSET, std::max(0, column - 1) * CharWidth());
}

int TEnhancedSynEdit::TopLine() const
{
    // The first visible line is a display line; it is mapped to its document line and made
    // 1-based. SetTopLine maps the other way.
    return int(SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE))) + 1;
}

void TEnhancedSynEdit::SetTopLine(int line)
{
    SendScintilla(SCI_SETFIRSTVISIBLELINE, SendScintilla(SCI_VISIBLEFROMDOCLINE, std::max(0, line - 1)));
}

int TEnhancedSynEdit::CharsInWindow() const
{
    int margins = 0;
    // The widths of margins 0-2 are taken off the viewport width, and the rest divided by the
    // character width gives whole columns, never negative.
    for (int m = 0; m < 3; ++m) margins += int(SendScintilla(SCI_GETMARGINWIDTHN, m));
    return std::max(0, (viewport()->width() - margins) / CharWidth());
}

int TEnhancedSynEdit::LinesInWindow() const
{
    return int(SendScintilla(SCI_LINESONSCREEN));
}

TDisplayCoord TEnhancedSynEdit::BufferToDisplayPos(const TBufferCoord &pos) const
{
    int virt = 0;
    const long p = PositionOf(pos, &virt);
    // SCI_GETCOLUMN expands tabs to the tab width, so the display column can exceed the buffer
    // column. Virtual space is added on top, and the row is the display line.
    const int column = int(SendScintilla(SCI_GETCOLUMN, p)) + 1 + virt;
    const int row = int(SendScintilla(SCI_VISIBLEFROMDOCLINE, SendScintilla(SCI_LINEFROMPOSITION, p))) + 1;
    return {column, row};
}

QPoint TEnhancedSynEdit::RowColumnToPixels(const TDisplayCoord &pos) const
{
    int margins = 0;
    for (int m = 0; m < 3; ++m) margins += int(SendScintilla(SCI_GETMARGINWIDTHN, m));
    // x starts after the margins and moves left with the horizontal scroll. y is relative to the
    // first visible display line, so rows above the view give a negative y.
    const int x = margins + (pos.Column - 1) * CharWidth() - int(SendScintilla(SCI_GETXOFFSET));
    const int y = (pos.Row - 1 - int(SendScintilla(SCI_GETFIRSTVISIBLELINE))) * LineHeight();
    return {x, y};
}

int TEnhancedSynEdit::CaretXPix() const
{
    return RowColumnToPixels(BufferToDisplayPos(CaretXY())).x();
}

int TEnhancedSynEdit::CaretYPix() const
{
    return RowColumnToPixels(BufferToDisplayPos(CaretXY())).y();
}

// ---------------------------------------------------------------------------------------------
// Selection

TBufferCoord TEnhancedSynEdit::BlockBegin() const
{
    // For a rectangle the corners are combined per axis: the smaller column and the smaller line,
    // whichever end each comes from. Example: anchor (8,3) and caret (2,5) give a begin of (2,3).
    if (SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        const TBufferCoord a = CoordOf(SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR),
                                       int(SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)));
        const TBufferCoord c = CoordOf(SendScintilla(SCI_GETRECTANGULARSELECTIONCARET),
                                       int(SendScintilla(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)));
        return {std::min(a.Char, c.Char), std::min(a.Line, c.Line)};
    }
    const int main = int(SendScintilla(SCI_GETMAINSELECTION));
    const long anchor = SendScintilla(SCI_GETANCHOR), caret = SendScintilla(SCI_GETCURRENTPOS);
    const int av = int(SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main));
    const int cv = int(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main));
    // In a stream selection the earlier end wins. With equal positions, the end with less virtual
    // space wins.
    TBufferCoord b = (anchor < caret || (anchor == caret && av <= cv)) ? CoordOf(anchor, av) : CoordOf(caret, cv);
    // Line mode widens the start to column 1 when something is selected.
    if (m_selMode == smLine && SelAvail()) b.Char = 1;
    return b;
}

TBufferCoord TEnhancedSynEdit::BlockEnd() const
{
    if (SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        const TBufferCoord a = CoordOf(SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR),
                                       int(SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)));
        const TBufferCoord c = CoordOf(SendScintilla(SCI_GETRECTANGULARSELECTIONCARET),
                                       int(SendScintilla(SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE)));
        // Per axis the larger value wins; the example above gives an end of (8,5).
        return {std::max(a.Char, c.Char), std::max(a.Line, c.Line)};
    }
    const int main = int(SendScintilla(SCI_GETMAINSELECTION));
    const long anchor = SendScintilla(SCI_GETANCHOR), caret = SendScintilla(SCI_GETCURRENTPOS);
    const int av = int(SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main));
    const int cv = int(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main));
    TBufferCoord e = (anchor < caret || (anchor == caret && av <= cv)) ? CoordOf(caret, cv) : CoordOf(anchor, av);
    if (m_selMode == smLine && SelAvail()) {
        if (e.Line < m_lines.Count())
            e = {1, e.Line + 1};
        else
            e.Char = int(m_lines.Get(e.Line - 1).size()) + 1;
    }
    return e;
}

void TEnhancedSynEdit::SetBlockBegin(const TBufferCoord &pos)
{
    int virt = 0;
    // Collapses the selection onto pos, so a following SetBlockEnd extends from there.
    const long p = PositionOf(pos, &virt);
    selectRange(p, p, virt, virt);
    checkStatus();
}

void TEnhancedSynEdit::SetBlockEnd(const TBufferCoord &pos)
{
    // The anchor is kept and only the caret moves to pos. In a rectangle that is the rectangular
    // anchor; otherwise it is the main selection's anchor with its virtual space.
    const int main = int(SendScintilla(SCI_GETMAINSELECTION));
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const int av = int(SendScintilla(SCI_GETSELECTIONNANCHORVIRTUALSPACE, main));
    int virt = 0;
    const long p = PositionOf(pos, &virt);
    if (SendScintilla(SCI_SELECTIONISRECTANGLE))
        selectRange(SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR), p,
                    int(SendScintilla(SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE)), virt);
    else
        selectRange(anchor, p, av, virt);
    checkStatus();
}

int TEnhancedSynEdit::SelStart() const
{
    // Characters are counted from 0 up to the byte position, so a multibyte UTF-8 character counts
    // once and a CR LF counts two.
    return int(SendScintilla(SCI_COUNTCHARACTERS, 0, SendScintilla(SCI_GETSELECTIONSTART)));
}

int TEnhancedSynEdit::SelEnd() const
{
    return int(SendScintilla(SCI_COUNTCHARACTERS, 0, SendScintilla(SCI_GETSELECTIONEND)));
}

void TEnhancedSynEdit::SetSelStart(int offset)
{
    // SCI_POSITIONRELATIVE returns 0 when the offset runs past the text. A positive offset landing
    // on 0 therefore means past the end, and the text length is used instead.
    long p = SendScintilla(SCI_POSITIONRELATIVE, 0, std::max(0, offset));
    if (offset > 0 && p == 0) p = SendScintilla(SCI_GETLENGTH);
    selectRange(p, p);
    checkStatus();
}

void TEnhancedSynEdit::SetSelEnd(int offset)
{
    long p = SendScintilla(SCI_POSITIONRELATIVE, 0, std::max(0, offset));
    if (offset > 0 && p == 0) p = SendScintilla(SCI_GETLENGTH);
    // The current selection start becomes the anchor, and the caret goes to the offset.
    selectRange(SendScintilla(SCI_GETSELECTIONSTART), p);
    checkStatus();
}

bool TEnhancedSynEdit::SelAvail() const
{
    // A rectangle counts as a selection only when it has width; a zero-width block spanning lines
    // is just a column of carets.
    if (SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        const TBufferCoord b = BlockBegin(), e = BlockEnd();
        return b.Char != e.Char;
    }
    return SendScintilla(SCI_GETSELECTIONEMPTY) == 0;
}

QString TEnhancedSynEdit::SelText() const
{
    if (!SelAvail()) return {};
    // Reads the bytes straight from Scintilla's buffer through the range pointer and decodes them
    // as UTF-8. An empty or reversed range yields an empty string.
    auto range = [this](long s, long e) -> QString {
        if (e <= s) return {};
        const char *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, s, e - s));
        return p ? QString::fromUtf8(p, e - s) : QString();
    };
    if (SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        // Each line of a rectangle is its own Scintilla selection. Sorting them by start position
        // orders them top to bottom before they are joined with CR LF.
        QVector<QPair<long, long>> pieces;
        const int n = int(SendScintilla(SCI_GETSELECTIONS));
        for (int i = 0; i < n; ++i)
            pieces.push_back({SendScintilla(SCI_GETSELECTIONNSTART, i), SendScintilla(SCI_GETSELECTIONNEND, i)});
        std::sort(pieces.begin(), pieces.end());
        QStringList parts;
        for (const auto &p : pieces) parts << range(p.first, p.second);
        return parts.join(QLatin1String("\r\n"));
    }
    long s = SendScintilla(SCI_GETSELECTIONSTART), e = SendScintilla(SCI_GETSELECTIONEND);
    // Line mode takes whole lines: from the start of the first selected line to the start of the
    // line after the last, or to the text end on the final line. The last line's break is
    // therefore included when it has one.
    if (m_selMode == smLine) {
        const int l1 = int(SendScintilla(SCI_LINEFROMPOSITION, s));
        const int l2 = int(SendScintilla(SCI_LINEFROMPOSITION, e));
        s = SendScintilla(SCI_POSITIONFROMLINE, l1);
        e = l2 + 1 < SendScintilla(SCI_GETLINECOUNT) ? SendScintilla(SCI_POSITIONFROMLINE, l2 + 1)
                                                      : SendScintilla(SCI_GETLENGTH);
    }
    // Breaks come back as CR LF whatever style the document uses.
    return normalizeBreaks(range(s, e), QStringLiteral("\r\n"));
}

void TEnhancedSynEdit::SetSelTextExternal(const QString &text)
{
    // New breaks take the document's line-break style. Read-only is lifted for the edit and
    // restored afterwards, and the whole change is one undo block.
    const QString eol = QString::fromLatin1(TLines::LineBreak(m_lines.LineBreakStyle()));
    const bool ro = isReadOnly();
    if (ro) setReadOnly(false);
    BeginUndoBlock();
    if (SendScintilla(SCI_SELECTIONISRECTANGLE) && SelAvail()) {
        // One line of the text per line of the block, at the block's left column; lines beyond the
        // block go into the following lines.
        const QStringList parts = TLines::SplitText(text);
        const TBufferCoord b = BlockBegin(), e = BlockEnd();
        const int blockLines = e.Line - b.Line + 1;
        const int total = std::max<int>(blockLines, int(parts.size()));
        for (int i = total - 1; i >= 0; --i) {
            const int line = b.Line + i;
            const QString piece = i < parts.size() ? parts[i] : QString();
            while (line > m_lines.Count()) m_lines.Add(QString());
            QString current = m_lines.Get(line - 1);
            // Only lines inside the block lose the block's columns. Columns are 1-based, so b.Char
            // - 1 is the string index.
            if (i < blockLines) current.remove(b.Char - 1, e.Char - b.Char);
            if (!piece.isEmpty()) {
                // A line shorter than the block's left column is padded with spaces up to it
                // before the piece goes in.
                if (current.size() < b.Char - 1) current += QString(b.Char - 1 - current.size(), QLatin1Char(' '));
                current.insert(b.Char - 1, piece);
            }
            // Lines whose text did not change are not written back.
            if (current != m_lines.Get(line - 1)) m_lines.Put(line - 1, current);
        }
        const QString last = parts.isEmpty() ? QString() : parts.last();
        // The caret ends after the last piece on the last text line. Example: pieces "x" and "yz"
        // at (5,2) leave the caret at (7,3).
        SetCaretXY({b.Char + int(last.size()), b.Line + std::max(0, int(parts.size()) - 1)});
    } else {
        QString insert = normalizeBreaks(text, eol);
        long s = SendScintilla(SCI_GETSELECTIONSTART), e = SendScintilla(SCI_GETSELECTIONEND);
        // Line mode replaces whole lines, widened the same way SelText widens them.
        if (m_selMode == smLine && s != e) {
            const int l1 = int(SendScintilla(SCI_LINEFROMPOSITION, s));
            const int l2 = int(SendScintilla(SCI_LINEFROMPOSITION, e));
            s = SendScintilla(SCI_POSITIONFROMLINE, l1);
            e = l2 + 1 < SendScintilla(SCI_GETLINECOUNT) ? SendScintilla(SCI_POSITIONFROMLINE, l2 + 1)
                                                          : SendScintilla(SCI_GETLENGTH);
        } else if (s == e) {
            // A caret past the end of its line: the gap is filled with spaces.
            const int main = int(SendScintilla(SCI_GETMAINSELECTION));
            const int virt = int(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, main));
            if (virt > 0 && !insert.isEmpty()) insert.prepend(QString(virt, QLatin1Char(' ')));
        }
        // The text goes in as UTF-8 through the target range. The caret is placed after the
        // inserted bytes because positions are byte offsets.
        const QByteArray bytes = insert.toUtf8();
        SendScintilla(SCI_SETTARGETRANGE, s, e);
        SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
        const long caret = s + bytes.size();
        selectRange(caret, caret);
    }
    EndUndoBlock();
    if (ro) setReadOnly(true);
    checkStatus();
}

bool TEnhancedSynEdit::SelectionIsColumn() const
{
    return SendScintilla(SCI_SELECTIONISRECTANGLE) != 0;
}

void TEnhancedSynEdit::ReplaceRange(const TBufferCoord &from, const TBufferCoord &to, const QString &text)
{
    const QString eol = QString::fromLatin1(TLines::LineBreak(m_lines.LineBreakStyle()));
    ReplaceRangeUtf8(from, to, normalizeBreaks(text, eol).toUtf8());
}

void TEnhancedSynEdit::ReplaceRangeUtf8(const TBufferCoord &from, const TBufferCoord &to, QByteArrayView text)
{
    int fromVirtual = 0, toVirtual = 0;
    const long s = PositionOf(from, &fromVirtual);
    // The end never comes before the start, so a reversed range becomes an insertion at from; the
    // virtual space of to is not used.
    const long e = std::max(s, PositionOf(to, &toVirtual));
    // A start past the end of its line: the gap is filled with spaces.
    QByteArray padded;
    if (fromVirtual > 0 && !text.isEmpty()) {
        padded = QByteArray(fromVirtual, ' ');
        padded.append(text);
        text = padded;
    }
    const bool ro = isReadOnly();
    if (ro) setReadOnly(false);
    BeginUndoBlock();
    // A column selection is turned into a stream one before the caret is set after the new text.
    if (SelectionIsColumn()) setScintillaSelectionMode(SC_SEL_STREAM);
    SendScintilla(SCI_SETTARGETRANGE, s, e);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(text.size()), text.data());
    const long caret = s + long(text.size());
    SendScintilla(SCI_SETSELECTION, caret, caret);
    EndUndoBlock();
    if (ro) setReadOnly(true);
    checkStatus();
}

QByteArray TEnhancedSynEdit::Utf8Range(const TBufferCoord &from, const TBufferCoord &to) const
{
    // No virtual space is asked for, so columns past a line's end clamp to that line's end.
    const long s = PositionOf(from);
    const long e = std::max(s, PositionOf(to));
    // Scintilla ends the range it copies with a NUL.
    QByteArray bytes(e - s + 1, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), bytes.size());
    SendScintilla(SCI_GETTEXTRANGE, s, e, bytes.data());
    // Drops the terminating NUL, leaving exactly e - s bytes.
    bytes.resize(e - s);
    return bytes;
}

void TEnhancedSynEdit::SelectAll()
{
    selectAll(true);
    checkStatus();
}

QString TEnhancedSynEdit::GetWordAtRowCol(const TBufferCoord &pos) const
{
    // A position just after a word also finds that word: if the character at the column is not a
    // word character but the one before it is, the word ending there is used. Example: in "foo
    // bar", column 4 (the space) gives "foo" and column 5 gives "bar".
    if (pos.Line < 1 || pos.Line > m_lines.Count()) return {};
    const QString line = m_lines.Get(pos.Line - 1);
    int x = pos.Char - 1; // 0-based index of the character at the position
    if (x >= line.size() || x < 0 || !IsWordChar(line[x])) {
        if (x > 0 && x - 1 < line.size() && IsWordChar(line[x - 1]))
            --x;
        else
            return {};
    }
    // s and e are inclusive indices of the word's first and last characters.
    int s = x, e = x;
    while (s > 0 && IsWordChar(line[s - 1])) --s;
    while (e + 1 < line.size() && IsWordChar(line[e + 1])) ++e;
    return line.mid(s, e - s + 1);
}

QString TEnhancedSynEdit::WordAtCursor() const
{
    return GetWordAtRowCol(CaretXY());
}

void TEnhancedSynEdit::SetSelWord()
{
    const TBufferCoord c = CaretXY();
    if (c.Line > m_lines.Count()) return;
    const QString line = m_lines.Get(c.Line - 1);
    int x = c.Char - 1;
    if (x >= line.size() || x < 0 || !IsWordChar(line[x])) {
        if (x > 0 && x - 1 < line.size() && IsWordChar(line[x - 1]))
            --x;
        else
            return;
    }
    // Same lookup as GetWordAtRowCol, but e is exclusive, so it converts directly into the end
    // column e + 1.
    int s = x, e = x + 1;
    while (s > 0 && IsWordChar(line[s - 1])) --s;
    while (e < line.size() && IsWordChar(line[e])) ++e;
    selectRange(PositionOf({s + 1, c.Line}), PositionOf({e + 1, c.Line}));
    checkStatus();
}

void TEnhancedSynEdit::SetSelectionMode(int mode)
{
    // Out-of-range modes clamp into 0..2. Scintilla's mode is applied every time, but the status
    // change fires only when the mode actually changed.
    mode = std::clamp(mode, 0, 2);
    const bool changed = mode != m_selMode;
    m_selMode = mode;
    setScintillaSelectionMode(mode == smColumn ? SC_SEL_RECTANGLE : mode == smLine ? SC_SEL_LINES : SC_SEL_STREAM);
    if (changed) checkStatus(scSelection);
}

void TEnhancedSynEdit::reassertSelectionMode()
{
    // Runs on every UI update. While m_selMode is line mode and something is selected, it puts
    // Scintilla back into SC_SEL_LINES; an empty selection is left alone.
    if (m_selMode != smLine || SendScintilla(SCI_GETSELECTIONEMPTY)) return;
    setScintillaSelectionMode(SC_SEL_LINES);
}

// ---------------------------------------------------------------------------------------------
// Painting and undo

void TEnhancedSynEdit::Invalidate()
{
    updateSpecialLines();
    viewport()->update();
}

void TEnhancedSynEdit::Repaint()
{
    updateSpecialLines();
    viewport()->repaint();
}

void TEnhancedSynEdit::BeginUpdate()
{
    // Only the outermost call turns painting off; nested calls just count.
    if (m_updateCount++ == 0) viewport()->setUpdatesEnabled(false);
}

void TEnhancedSynEdit::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored. The last matching one turns painting
    // back on and schedules one repaint.
    if (m_updateCount == 0) return;
    if (--m_updateCount == 0) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

void TEnhancedSynEdit::BeginUpdateEx()
{
    BeginUpdate();
    ++m_updateExCount;
}

void TEnhancedSynEdit::EndUpdateEx()
{
    // Unlike EndUpdate, an EndUpdateEx without a matching BeginUpdateEx throws instead of being
    // ignored.
    if (m_updateExCount == 0) throw ETavlenError(Msg(msg::TooMuchEndUpdate));
    EndUpdate();
    --m_updateExCount;
}

// Closes every open BeginUpdateEx. BeginUpdate calls made directly stay counted.
void TEnhancedSynEdit::AdjustBeginEndUpdate()
{
    while (m_updateExCount > 0) EndUpdateEx();
}

void TEnhancedSynEdit::BeginUndoBlock()
{
    // The count lets EndUndoBlock ignore ends that have no begin, so Scintilla never gets an
    // unmatched SCI_ENDUNDOACTION.
    ++m_undoBlockCount;
    SendScintilla(SCI_BEGINUNDOACTION);
}

void TEnhancedSynEdit::EndUndoBlock()
{
    if (m_undoBlockCount == 0) return;
    --m_undoBlockCount;
    SendScintilla(SCI_ENDUNDOACTION);
}

void TEnhancedSynEdit::CutToClipboard()
{
    cut();
    checkStatus();
}

void TEnhancedSynEdit::CopyToClipboard()
{
    copy();
}

void TEnhancedSynEdit::PasteFromClipboard()
{
    paste();
    checkStatus();
}

// ---------------------------------------------------------------------------------------------
// Word navigation and highlighter

void TEnhancedSynEdit::PrepareIdentChars(TWordChars &identChars, TWordChars &whiteChars) const
{
    // Word characters are the identifier set joined with ExtraWordChars; every other character
    // counts as white.
    identChars = m_identChars;
    identChars |= ExtraWordChars;
    whiteChars = identChars.Complement();
}

bool TEnhancedSynEdit::IsWordChar(QChar c) const
{
    return m_identChars.Contains(c) || ExtraWordChars.Contains(c);
}

TBufferCoord TEnhancedSynEdit::NextWordPos() const
{
    TWordChars word, white;
    PrepareIdentChars(word, white);
    // The line source gives word navigation the line count and a 1-based getter over m_lines.
    const TLineSource src{m_lines.Count(), [this](int line) { return m_lines.Get(line - 1); }};
    return ::NextWordPos(src, word, CaretXY());
}

TBufferCoord TEnhancedSynEdit::PrevWordPos() const
{
    TWordChars word, white;
    PrepareIdentChars(word, white);
    const TLineSource src{m_lines.Count(), [this](int line) { return m_lines.Get(line - 1); }};
    return ::PrevWordPos(src, word, CaretXY());
}

TSynCustomHighlighter *TEnhancedSynEdit::GetCurrentHighLighter() const
{
    // A highlighter that embeds languages answers from the caret line's stored range.
    if (const TSynScintillaLexer *lexer = LexerOf(this); lexer && lexer->Highlighter() == m_highlighter)
        return lexer->CurrentHighlighter(CaretY() - 1);
    return m_highlighter;
}
