// TEnhancedSynEdit: commands by number, keys, bookmarks, appearance and the status-change event.
#include "editor/uEnhancedSynEdit.h"

#include "editor/uEditorEnvironment.h"

#include "highlighters/ui/uSynScintillaLexer.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Maps editor commands, keystrokes, mouse presses, bookmarks and display settings onto the
// Scintilla control's messages. Keys go through event() and keyPressEvent(): bound keystrokes,
// some moves and typed characters become command numbers for ExecuteCommand(). ExecuteCommand()
// gives each command to the registered handlers before and after runCommand() performs it.
// Bookmarks 0..9 are kept as Scintilla markers of the same numbers, with their columns held apart
// in m_bookmarkChar. Most paths end in checkStatus(), which compares a snapshot of the caret,
// scroll, mode and selection with the last one and emits StatusChanged with a mask of what
// differs.
constexpr int kBookmarkMargin = 1;
constexpr int kNumberMargin = 0;

// Shift with a digit key gives the shifted symbol on most layouts: map it back to the digit.
int digitKeyOf(const QKeyEvent *e)
{
    // Only Ctrl combinations reach this (see keyOf). Ctrl+Shift+1 on a US layout arrives as
    // Key_Exclam, index 1 of the table, so it is returned as Key_1.
    const int key = e->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    static const int shifted[] = {Qt::Key_ParenRight, Qt::Key_Exclam,     Qt::Key_At,        Qt::Key_NumberSign,
                                  Qt::Key_Dollar,     Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                  Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    for (int d = 0; d < 10; ++d)
        if (key == shifted[d]) return Qt::Key_0 + d;
    // The top row of a PC keyboard (X11 key codes 10..19 are 1..9, 0).
    const quint32 scan = e->nativeScanCode();
    if (scan >= 10 && scan <= 19) return scan == 19 ? Qt::Key_0 : int(Qt::Key_1 + (scan - 10));
    return key;
}

QKeySequence keyOf(const QKeyEvent *e)
{
    // Keypad and other modifiers are dropped, so a binding matches whether or not the key came
    // from the keypad.
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    int key = e->key();
    // Digit remapping applies only with Ctrl, so a binding for Ctrl+Shift+1 matches however the
    // layout shifts the digit; plain Shift+1 keeps its symbol for typing.
    if (mods & Qt::ControlModifier) key = digitKeyOf(e);
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

// Decimal digit count of n: 0 and 9 give 1, 10 gives 2, 12345 gives 5. Zero and negative values
// give 1.
int digitsOf(int n)
{
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// The editor commands that move the caret, as Scintilla messages: plain, extending, extending a
// column block.
struct TMove {
    int Command;
    int Plain, Extend, Rect;
};
// Document start and end have no column-block message, so in column mode their extending forms
// extend a stream selection instead.
constexpr TMove kMoves[] = {
    {eccmd::ecLeft, QsciScintillaBase::SCI_CHARLEFT, QsciScintillaBase::SCI_CHARLEFTEXTEND,
     QsciScintillaBase::SCI_CHARLEFTRECTEXTEND},
    {eccmd::ecRight, QsciScintillaBase::SCI_CHARRIGHT, QsciScintillaBase::SCI_CHARRIGHTEXTEND,
     QsciScintillaBase::SCI_CHARRIGHTRECTEXTEND},
    {eccmd::ecUp, QsciScintillaBase::SCI_LINEUP, QsciScintillaBase::SCI_LINEUPEXTEND,
     QsciScintillaBase::SCI_LINEUPRECTEXTEND},
    {eccmd::ecDown, QsciScintillaBase::SCI_LINEDOWN, QsciScintillaBase::SCI_LINEDOWNEXTEND,
     QsciScintillaBase::SCI_LINEDOWNRECTEXTEND},
    {eccmd::ecLineEnd, QsciScintillaBase::SCI_LINEEND, QsciScintillaBase::SCI_LINEENDEXTEND,
     QsciScintillaBase::SCI_LINEENDRECTEXTEND},
    {eccmd::ecPageUp, QsciScintillaBase::SCI_PAGEUP, QsciScintillaBase::SCI_PAGEUPEXTEND,
     QsciScintillaBase::SCI_PAGEUPRECTEXTEND},
    {eccmd::ecPageDown, QsciScintillaBase::SCI_PAGEDOWN, QsciScintillaBase::SCI_PAGEDOWNEXTEND,
     QsciScintillaBase::SCI_PAGEDOWNRECTEXTEND},
    {eccmd::ecEditorTop, QsciScintillaBase::SCI_DOCUMENTSTART, QsciScintillaBase::SCI_DOCUMENTSTARTEXTEND,
     QsciScintillaBase::SCI_DOCUMENTSTARTEXTEND},
    {eccmd::ecEditorBottom, QsciScintillaBase::SCI_DOCUMENTEND, QsciScintillaBase::SCI_DOCUMENTENDEXTEND,
     QsciScintillaBase::SCI_DOCUMENTENDEXTEND},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Commands

void TEnhancedSynEdit::AddCommandHandler(QObject *owner, TSynCommandHandler handler)
{
    // A null owner or an empty handler is ignored.
    if (!owner || !handler) return;
    // One handler per owner: registering again replaces the handler in place, keeping its place in
    // the calling order.
    for (auto &h : m_commandHandlers)
        if (h.first == owner) {
            h.second = std::move(handler);
            return;
        }
    // QPointer turns null when the owner is destroyed, which is how ExecuteCommand finds stale
    // entries.
    m_commandHandlers.push_back({QPointer<QObject>(owner), std::move(handler)});
}

void TEnhancedSynEdit::RemoveCommandHandler(QObject *owner)
{
    // Removes every entry for this owner; nothing happens if there is none.
    m_commandHandlers.removeIf([owner](const auto &h) { return h.first == owner; });
}

void TEnhancedSynEdit::SetReplaceTextProvider(
    QObject *owner,
    std::function<void(TEnhancedSynEdit &, const QString &, const QString &, int, int, int &)> provider)
{
    m_replaceText.Set(owner, std::move(provider));
}

void TEnhancedSynEdit::SetSpecialLineColorsProvider(
    QObject *owner, std::function<bool(TEnhancedSynEdit &, int, QColor &, QColor &)> provider)
{
    m_specialLineColors.Set(owner, std::move(provider));
}

void TEnhancedSynEdit::SetContextMenuProvider(QObject *owner,
                                              std::function<void(TEnhancedSynEdit &, const QPoint &)> provider)
{
    m_contextMenu.Set(owner, std::move(provider));
}

void TEnhancedSynEdit::FreeKey(const QKeySequence &key)
{
    // Only the first key of the sequence is used; the keystroke is cleared from both the primary
    // and the alternate binding of every standard command of the control, so the control no longer
    // acts on it itself.
    if (key.isEmpty()) return;
    const int k = key[0].toCombined();
    for (QsciCommand *cmd : standardCommands()->commands()) {
        if (cmd->key() == k) cmd->setKey(0);
        if (cmd->alternateKey() == k) cmd->setAlternateKey(0);
    }
}

void TEnhancedSynEdit::ExecuteCommand(int command, QChar aChar, void *commandData)
{
    bool handled = false;
    // Handlers whose owners are gone are dropped; a handler may register or remove others, and its
    // owner may go while the command runs.
    m_commandHandlers.removeIf([](const auto &h) { return !h.first; });
    // The snapshot is iterated, so handlers added or removed during the calls do not disturb the
    // loop, and both passes reach the same handlers.
    const auto handlers = m_commandHandlers;
    for (const auto &h : handlers)
        if (h.first) h.second(*this, false, handled, command, aChar, commandData);
    if (!handled) runCommand(command, aChar, commandData);
    // The second pass (true) starts with handled cleared again, so the after-handlers are not told
    // what the first pass decided.
    handled = false;
    for (const auto &h : handlers)
        if (h.first) h.second(*this, true, handled, command, aChar, commandData);
    checkStatus();
}

void TEnhancedSynEdit::runCommand(int command, QChar aChar, void *commandData)
{
    using namespace eccmd;
    // Selecting variants are numbered as ecSelection plus the plain command, and all of them lie
    // below ecSelectAll. For example ecSelection + ecDown gives extend true and base ecDown, which
    // sends SCI_LINEDOWNEXTEND, or SCI_LINEDOWNRECTEXTEND in column mode. The enum must keep this
    // order.
    const bool extend = command > ecSelection && command < ecSelectAll;
    const int base = extend ? command - ecSelection : command;
    // Plain and selecting caret moves both fall in this range; a base found in neither the table
    // nor the switch below does nothing.
    if (command >= ecLeft && command < ecSelectAll) {
        for (const TMove &m : kMoves) {
            if (m.Command != base) continue;
            SendScintilla(!extend ? m.Plain : m_selMode == smColumn ? m.Rect : m.Extend);
            return;
        }
        switch (base) {
        case ecWordLeft: moveCaretTo(PrevWordPos(), extend); return;
        case ecWordRight: moveCaretTo(NextWordPos(), extend); return;
        case ecLineStart: {
            // With eoEnhanceHomeKey the VCHOME messages go to the first non-blank character first,
            // and to column 1 when already there.
            const bool enhanced = m_options & eoEnhanceHomeKey;
            if (!extend)
                SendScintilla(enhanced ? SCI_VCHOME : SCI_HOME);
            else if (m_selMode == smColumn)
                SendScintilla(enhanced ? SCI_VCHOMERECTEXTEND : SCI_HOMERECTEXTEND);
            else
                SendScintilla(enhanced ? SCI_VCHOMEEXTEND : SCI_HOMEEXTEND);
            return;
        }
        case ecGotoXY:
            // commandData must point to a TBufferCoord; without it the command does nothing.
            if (commandData) moveCaretTo(*static_cast<TBufferCoord *>(commandData), extend);
            return;
        default: return;
        }
    }
    if (command >= ecGotoMarker0 && command <= ecGotoMarker0 + 9) {
        GotoBookmark(command - ecGotoMarker0);
        return;
    }
    if (command >= ecSetMarker0 && command <= ecSetMarker0 + 9) {
        // Acts as a toggle: a bookmark already on the caret line is removed, otherwise it is set
        // at or moved to the caret. Only the line is compared, not the column.
        const int n = command - ecSetMarker0;
        int x = 0, y = 0;
        const TBufferCoord c = CaretXY();
        if (GetBookmark(n, x, y) && y == c.Line)
            ClearBookmark(n);
        else
            SetBookmark(n, c.Char, c.Line);
        return;
    }
    switch (command) {
    case ecSelectAll: SelectAll(); break;
    case ecScrollUp: SendScintilla(SCI_LINESCROLLUP); break;
    case ecScrollDown: SendScintilla(SCI_LINESCROLLDOWN); break;
    case ecInsertMode: SetInsertMode(true); break;
    case ecOverwriteMode: SetInsertMode(false); break;
    case ecToggleMode: SetInsertMode(!InsertMode()); break;
    case ecNormalSelect: SetSelectionMode(smNormal); break;
    case ecColumnSelect: SetSelectionMode(smColumn); break;
    case ecLineSelect: SetSelectionMode(smLine); break;
    case ecMatchBracket: {
        // The caret goes onto the bracket matching the one at (or else just before) the caret.
        const long pos = SendScintilla(SCI_GETCURRENTPOS);
        long match = SendScintilla(SCI_BRACEMATCH, pos, 0L);
        // Example: the caret just after ')' at position 10 with no brace at 10 tries position 9,
        // the ')' itself.
        if (match < 0 && pos > 0) match = SendScintilla(SCI_BRACEMATCH, SendScintilla(SCI_POSITIONBEFORE, pos), 0L);
        if (match >= 0) {
            // An empty range at the match moves the caret there and drops any selection.
            selectRange(match, match);
            EnsureCursorPosVisible();
        }
        break;
    }
    case ecContextHelp: break; // the window's help command owns it
    case ecDeleteLastChar: SendScintilla(SCI_DELETEBACK); break;
    case ecDeleteChar: SendScintilla(SCI_CLEAR); break;
    case ecDeleteWord: SendScintilla(SCI_DELWORDRIGHT); break;
    case ecDeleteLastWord: SendScintilla(SCI_DELWORDLEFT); break;
    case ecDeleteBOL: SendScintilla(SCI_DELLINELEFT); break;
    case ecDeleteEOL: SendScintilla(SCI_DELLINERIGHT); break;
    case ecDeleteLine: SendScintilla(SCI_LINEDELETE); break;
    case ecClearAll: ClearAll(); break;
    case ecLineBreak: {
        if (isReadOnly()) break;
        // Trimming is skipped with several selections, since only the main caret's previous line
        // would be handled.
        const bool trim = (m_options & eoTrimTrailingSpaces) && SendScintilla(SCI_GETSELECTIONS) == 1;
        // One undo block, so a single undo removes both the line break and the trimmed spaces.
        BeginUndoBlock();
        SendScintilla(SCI_NEWLINE);
        if (trim) trimTrailingSpaces(CaretY() - 2);
        EndUndoBlock();
        break;
    }
    case ecInsertLine: {
        if (isReadOnly()) break;
        const TBufferCoord c = CaretXY();
        SendScintilla(SCI_NEWLINE);
        // Putting the caret back leaves the new line below it, with the caret where it was.
        SetCaretXY(c);
        break;
    }
    case ecChar: {
        if (aChar.isNull()) break;
        // The typing path of the control: overwrite mode, column blocks and auto-indent apply.
        QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, QString(aChar));
        // Goes to the base class directly, skipping this class's keyPressEvent, which would turn
        // the character back into an ecChar command and loop.
        QsciScintillaBase::keyPressEvent(&ev);
        break;
    }
    case ecString:
        // commandData must point to a QString that replaces the selection.
        if (commandData) SetSelTextExternal(*static_cast<const QString *>(commandData));
        break;
    case ecUndo: undo(); break;
    case ecRedo: redo(); break;
    case ecCut: CutToClipboard(); break;
    case ecCopy: CopyToClipboard(); break;
    case ecPaste: PasteFromClipboard(); break;
    case ecBlockIndent:
    case ecBlockUnindent: {
        if (isReadOnly()) break;
        const TBufferCoord b = BlockBegin(), e = BlockEnd();
        int last = e.Line;
        if (SelAvail() && e.Char == 1 && e.Line > b.Line && !SendScintilla(SCI_SELECTIONISRECTANGLE)) --last;
        const bool block = SelAvail();
        const TBufferCoord caret = CaretXY();
        // Length of the caret's line before indenting, for moving the caret with the text
        // afterwards.
        const int before = caret.Line <= m_lines.Count() ? int(m_lines.Get(caret.Line - 1).size()) : 0;
        BeginUndoBlock();
        for (int line = b.Line; line <= last; ++line)
            command == ecBlockIndent ? indent(line - 1) : unindent(line - 1);
        EndUndoBlock();
        if (!block && caret.Line <= m_lines.Count()) {
            // Without a block the caret moves with its line's text.
            const int after = int(m_lines.Get(caret.Line - 1).size());
            // Example: caret at char 5 of a 10-character line that grows to 14 moves to char 9. An
            // unindent that takes 4 characters with the caret at char 2 gives -2, which is clamped
            // to 1.
            SetCaretXY({std::max(1, caret.Char + after - before), caret.Line});
        }
        break;
    }
    case ecTab: SendScintilla(SCI_TAB); break;
    case ecShiftTab: SendScintilla(SCI_BACKTAB); break;
    case ecUpperCase: SendScintilla(SCI_UPPERCASE); break;
    case ecLowerCase: SendScintilla(SCI_LOWERCASE); break;
    default: break;
    }
}

void TEnhancedSynEdit::trimTrailingSpaces(int line)
{
    // line is 0-based; a line out of range is ignored.
    if (line < 0 || line >= m_lines.Count()) return;
    const QString text = m_lines.Get(line);
    int n = int(text.size());
    while (n > 0 && (text[n - 1] == u' ' || text[n - 1] == u'\t')) --n;
    // Nothing trailing to remove.
    if (n == text.size()) return;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    // Scintilla positions count bytes of the UTF-8 document, so the kept prefix is measured in
    // UTF-8 bytes. For "ab \t", n is 2 and the 2 bytes after "ab" are deleted.
    const long cut = start + text.left(n).toUtf8().size();
    SendScintilla(SCI_DELETERANGE, cut, end - cut);
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

bool TEnhancedSynEdit::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        const QKeySequence key = keyOf(ke);
        // Accepting the override makes Qt send the key to the editor as a KeyPress instead of
        // firing an application shortcut. Editor bindings are checked first, so they win over
        // window shortcuts.
        if (m_keystrokes.FindKey(key) != eccmd::ecNone) {
            ke->accept();
            return true;
        }
        if (m_environment && m_environment->IsWindowShortcut(key)) {
            // Ignoring the override lets the window's shortcut fire.
            ke->ignore();
            return false;
        }
    }
    return QsciScintilla::event(e);
}

QKeySequence TEnhancedSynEdit::KeyOfEvent(const QKeyEvent *e)
{
    // Gives other code the same key mapping the bindings are looked up with.
    return keyOf(e);
}

void TEnhancedSynEdit::keyPressEvent(QKeyEvent *e)
{
    using namespace eccmd;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The Linefeed key (which is how xdotool and some input methods send a typed "\n") has no Qt
    // key of its own, only its text: it breaks the line as Return does instead of being dropped.
    // (Ctrl+J carries the same text and stays a key of its own.)
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter && !(mods & (Qt::ControlModifier | Qt::AltModifier)) &&
        e->text() == QLatin1String("\n")) {
        // The synthetic event has key Return, so this recursive call does not land in this branch
        // again.
        QKeyEvent enter(e->type(), Qt::Key_Return, e->modifiers(), QStringLiteral("\r"), e->isAutoRepeat(), e->count());
        keyPressEvent(&enter);
        e->setAccepted(enter.isAccepted());
        return;
    }
    // Bound keystrokes are checked before any of the special handling below.
    const int command = m_keystrokes.FindKey(keyOf(e));
    if (command != ecNone) {
        e->accept();
        ExecuteCommand(command);
        return;
    }
    const bool shift = mods & Qt::ShiftModifier;
    // True with no modifier or with Shift alone.
    const bool plainOrShift = (mods & ~Qt::ShiftModifier) == 0;
    // Home, the half-page keys and the moves of a column block.
    if (plainOrShift) {
        int move = ecNone;
        switch (e->key()) {
        case Qt::Key_Home: move = ecLineStart; break;
        case Qt::Key_End: move = ecLineEnd; break;
        case Qt::Key_Left: move = ecLeft; break;
        case Qt::Key_Right: move = ecRight; break;
        case Qt::Key_Up: move = ecUp; break;
        case Qt::Key_Down: move = ecDown; break;
        case Qt::Key_PageUp: move = ecPageUp; break;
        case Qt::Key_PageDown: move = ecPageDown; break;
        default: break;
        }
        const bool halfPage = (m_options & eoHalfPageScroll) && (move == ecPageUp || move == ecPageDown);
        if (halfPage) {
            const int half = std::max(1, LinesInWindow() / 2);
            const int step = move == ecPageUp ? -half : half;
            const TBufferCoord c = CaretXY();
            TBufferCoord to{c.Char, std::clamp(c.Line + step, 1, std::max(1, m_lines.Count()))};
            SendScintilla(SCI_LINESCROLL, 0, step);
            ExecuteCommand(shift ? ecSelGotoXY : ecGotoXY, QChar(), &to);
            e->accept();
            return;
        }
        // Home always goes through ecLineStart so that eoEnhanceHomeKey applies. Other moves go
        // through commands only with Shift in column mode, to get the column-block messages; plain
        // moves fall through to the control.
        if (move == ecLineStart || (shift && m_selMode == smColumn && move != ecNone)) {
            ExecuteCommand(shift ? move + ecSelection : move);
            e->accept();
            return;
        }
        // Smart tabs: Tab moves to the next word start of the line above.
        if (e->key() == Qt::Key_Tab && !shift && (m_options & eoSmartTabs) && !SelAvail() && !isReadOnly()) {
            const TBufferCoord c = CaretXY();
            if (c.Line > 1 && c.Line - 1 <= m_lines.Count()) {
                const QString above = m_lines.Get(c.Line - 2);
                // Example: the line above is "int  x", caret at char 1. The scan skips "int" to
                // index 3 and the blanks to index 5, so 5 spaces are inserted and the caret ends
                // under the x.
                int i = c.Char - 1;
                while (i < above.size() && !above[i].isSpace()) ++i;
                while (i < above.size() && above[i].isSpace()) ++i;
                // If the caret is past the end of the line above, or no word starts after it, this
                // falls through to a normal Tab.
                if (i < above.size() && i > c.Char - 1) {
                    const QString spaces(i - (c.Char - 1), QLatin1Char(' '));
                    SetSelTextExternal(spaces);
                    e->accept();
                    return;
                }
            }
        }
    }
    // Typed characters run as commands, so that command handlers see them.
    const QString text = e->text();
    // Only text whose first character is printable is taken; each character of a multi-character
    // text becomes its own ecChar command.
    if (!text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier)) && text[0].isPrint()) {
        e->accept();
        for (QChar c : text) ExecuteCommand(ecChar, c);
        return;
    }
    // The control may switch overtype itself (on the Insert key), so the caret shape is compared
    // and refreshed afterwards.
    const bool wasInsert = InsertMode();
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) {
        // A key with Ctrl or Alt that nothing is bound to types nothing.
        QKeyEvent bare(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                       e->nativeModifiers(), QString(), e->isAutoRepeat(), e->count());
        // The copy has empty text, so the control can still act on the key combination but cannot
        // insert the character.
        QsciScintilla::keyPressEvent(&bare);
        e->setAccepted(bare.isAccepted());
    } else {
        QsciScintilla::keyPressEvent(e);
    }
    if (wasInsert != InsertMode()) applyCaret();
    checkStatus();
}

void TEnhancedSynEdit::keyReleaseEvent(QKeyEvent *e)
{
    QsciScintilla::keyReleaseEvent(e);
    // Emitted after the control has handled the release.
    Q_EMIT KeyReleased(e->key(), e->modifiers());
}

void TEnhancedSynEdit::mousePressEvent(QMouseEvent *e)
{
    // Without drag-and-drop editing a press inside the selection starts a new selection.
    if (!(m_options & eoDragDropEditing) && e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier) &&
        SelAvail()) {
        // Collapsing the selection to the clicked position before the control sees the press makes
        // the control start a new selection there instead of dragging the selected text.
        const long pos = SendScintilla(SCI_POSITIONFROMPOINT, long(e->position().x()), long(e->position().y()));
        if (pos >= SendScintilla(SCI_GETSELECTIONSTART) && pos <= SendScintilla(SCI_GETSELECTIONEND))
            SendScintilla(SCI_SETEMPTYSELECTION, pos);
    }
    // In column mode a drag selects a column block (as Alt does in the other modes).
    if (m_selMode == smColumn && e->button() == Qt::LeftButton && !(e->modifiers() & Qt::AltModifier)) {
        // The Alt modifier is added to a copy; the original event takes the copy's accepted state.
        QMouseEvent alt(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(), e->buttons(),
                        e->modifiers() | Qt::AltModifier, e->pointingDevice());
        QsciScintilla::mousePressEvent(&alt);
        e->setAccepted(alt.isAccepted());
    } else {
        QsciScintilla::mousePressEvent(e);
    }
    checkStatus();
}

void TEnhancedSynEdit::contextMenuEvent(QContextMenuEvent *e)
{
    // Without a provider the control's own menu is shown.
    if (!m_contextMenu) {
        QsciScintilla::contextMenuEvent(e);
        return;
    }
    e->accept();
    // The provider gets the global position of the request and shows the whole menu itself.
    m_contextMenu(*this, e->globalPos());
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

QVector<TSynEditMark> TEnhancedSynEdit::Marks() const
{
    QVector<TSynEditMark> out;
    for (int n = 0; n < 10; ++n) {
        // Bookmark n is marker n: the mask 1 << n finds the first line carrying it, and
        // SetBookmark keeps each bookmark on one line only. Lines are turned 1-based.
        const long line = SendScintilla(SCI_MARKERNEXT, 0, 1 << n);
        if (line < 0) continue;
        // Markers keep only the line; the column comes from m_bookmarkChar and does not follow
        // edits.
        out.push_back({int(line) + 1, m_bookmarkChar[n], n, true});
    }
    return out;
}

void TEnhancedSynEdit::SetBookmark(int number, int x, int y)
{
    if (number < 0 || number > 9 || y < 1 || y > std::max(1, m_lines.Count())) return;
    TSynEditMark mark{y, x, number, true};
    // Emitted before the marker moves, so a receiver that calls GetBookmark still sees the old
    // position.
    Q_EMIT BookmarkPlaced(mark);
    // Deleting first makes setting an existing bookmark move it rather than add a second line.
    SendScintilla(SCI_MARKERDELETEALL, number);
    SendScintilla(SCI_MARKERADD, mark.Line - 1, number);
    m_bookmarkChar[number] = mark.Char;
}

void TEnhancedSynEdit::ClearBookmark(int number)
{
    int x = 0, y = 0;
    if (!GetBookmark(number, x, y)) return;
    const TSynEditMark mark{y, x, number, true};
    // Emitted with the current position while the marker is still there.
    Q_EMIT BookmarkCleared(mark);
    SendScintilla(SCI_MARKERDELETEALL, number);
}

bool TEnhancedSynEdit::GetBookmark(int number, int &x, int &y) const
{
    if (number < 0 || number > 9) return false;
    const long line = SendScintilla(SCI_MARKERNEXT, 0, 1 << number);
    // On failure x and y are left unchanged.
    if (line < 0) return false;
    x = m_bookmarkChar[number];
    y = int(line) + 1;
    return true;
}

bool TEnhancedSynEdit::IsBookmark(int number) const
{
    int x = 0, y = 0;
    return GetBookmark(number, x, y);
}

void TEnhancedSynEdit::GotoBookmark(int number)
{
    int x = 0, y = 0;
    if (!GetBookmark(number, x, y)) return;
    // The stored column may lie past the end of a line that has since become shorter.
    SetCaretXY({x, y});
    EnsureCursorPosVisible();
}

// ---------------------------------------------------------------------------------------------
// Appearance

void TEnhancedSynEdit::SetOptions(TSynEditorOptions options)
{
    // Kept for the checks in runCommand, keyPressEvent and mousePressEvent; the rest is pushed
    // into the control here.
    m_options = options;
    setAutoIndent(options & eoAutoIndent);
    setBackspaceUnindents(options & eoSmartTabDelete);
    setIndentationsUseTabs(!(options & eoTabsToSpaces));
    const bool special = options & eoShowSpecialChars;
    setWhitespaceVisibility(special ? WsVisible : WsInvisible);
    setEolVisibility(special);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                  SCVS_RECTANGULARSELECTION | ((options & eoScrollPastEol) ? SCVS_USERACCESSIBLE : 0));
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, (options & eoAltSetsColumnMode) ? SCMOD_ALT : SCMOD_SUPER);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, (options & eoAutoSizeMaxLeftChar) ? 1 : 0);
}

void TEnhancedSynEdit::SetRightEdge(int column)
{
    // A column of zero or less hides the edge line.
    setEdgeMode(column > 0 ? EdgeLine : EdgeNone);
    setEdgeColumn(std::max(0, column));
}

void TEnhancedSynEdit::SetMaxLeftChar(int columns)
{
    m_maxLeftChar = std::max(1, columns);
    // The scroll width is in pixels: 80 columns with 8-pixel characters give 640. SetFont repeats
    // this because the character width changes.
    SendScintilla(SCI_SETSCROLLWIDTH, m_maxLeftChar * CharWidth());
}

bool TEnhancedSynEdit::InsertMode() const
{
    // Overtype 0 means insert mode.
    return SendScintilla(SCI_GETOVERTYPE) == 0;
}

void TEnhancedSynEdit::SetInsertMode(bool insert)
{
    SendScintilla(SCI_SETOVERTYPE, insert ? 0 : 1);
    applyCaret();
    checkStatus();
}

void TEnhancedSynEdit::SetInsertCaret(int kind)
{
    // Clamping keeps any value among the four kinds; kinds other than the two line kinds are drawn
    // as the block.
    m_insertCaret = std::clamp(kind, 0, 3);
    applyCaret();
}

void TEnhancedSynEdit::SetOverwriteCaret(int kind)
{
    m_overwriteCaret = std::clamp(kind, 0, 3);
    applyCaret();
}

void TEnhancedSynEdit::applyCaret()
{
    // The control draws a line (at most 3 pixels) or a block; in overwrite mode a line caret is a
    // bar under the character. Half and full block both become the block.
    const int kind = InsertMode() ? m_insertCaret : m_overwriteCaret;
    switch (kind) {
    case ctVerticalLine:
        SendScintilla(SCI_SETCARETSTYLE, CARETSTYLE_LINE);
        SendScintilla(SCI_SETCARETWIDTH, 1);
        break;
    case ctHorizontalLine:
        SendScintilla(SCI_SETCARETSTYLE, CARETSTYLE_LINE);
        SendScintilla(SCI_SETCARETWIDTH, 3);
        break;
    default: SendScintilla(SCI_SETCARETSTYLE, CARETSTYLE_BLOCK); break;
    }
}

void TEnhancedSynEdit::SetSelectedColor(const QColor &background, const QColor &foreground)
{
    // Kept so that SetFont can apply them again after setting the font.
    m_selBack = background;
    m_selFore = foreground;
    setSelectionBackgroundColor(background);
    setSelectionForegroundColor(foreground);
}

void TEnhancedSynEdit::SetFont(const QFont &font)
{
    m_font = font;
    // Read before setFont, since setting the font resets them.
    const QColor paperColor = paper(), textColor = color();
    setFont(font);
    // Setting the font resets the style colours: give them back.
    setPaper(paperColor);
    setColor(textColor);
    SetSelectedColor(m_selBack, m_selFore);
    // The highlighter's styles start from the editor font too.
    if (TSynScintillaLexer *lexer = LexerOf(this)) lexer->SetBaseFont(font);
    // The scroll width depends on the character width, which depends on the font.
    SendScintilla(SCI_SETSCROLLWIDTH, m_maxLeftChar * CharWidth());
    applyGutter();
}

void TEnhancedSynEdit::SetEditorColors(const QColor &background, const QColor &foreground)
{
    setPaper(background);
    setColor(foreground);
}

void TEnhancedSynEdit::SetGutter(const TSynGutter &gutter)
{
    m_gutter = gutter;
    // Clears the cache key of fillLineNumberMargin so the margin text is written again.
    m_marginLines = -1;
    applyGutter();
}

int TEnhancedSynEdit::RealGutterWidth(int charWidth) const
{
    // A hidden gutter takes no width.
    if (!m_gutter.Visible) return 0;
    int width = BookmarkMarginWidth;
    if (m_gutter.ShowLineNumbers) {
        int digits = m_gutter.DigitCount;
        if (m_gutter.AutoSize) digits = std::max(digits, digitsOf(std::max(1, m_lines.Count())));
        // Example: DigitCount 3, AutoSize and 12000 lines give 5 digits; with 8-pixel digits that
        // is 5*8+8 = 48 pixels, plus the bookmark margin. The 8 is padding.
        width += digits * charWidth + 8;
    }
    return width;
}

void TEnhancedSynEdit::applyGutter()
{
    setMarginsFont(m_gutter.Font);
    setMarginsBackgroundColor(m_gutter.Color);
    if (!m_gutter.Visible) {
        setMarginWidth(kNumberMargin, 0);
        setMarginWidth(kBookmarkMargin, 0);
        return;
    }
    setMarginWidth(kBookmarkMargin, BookmarkMarginWidth);
    if (!m_gutter.ShowLineNumbers) {
        setMarginWidth(kNumberMargin, 0);
        return;
    }
    // Scintilla's number margin can only show plain 1-based numbers, so leading zeros or numbering
    // from 0 need a right-aligned text margin that is filled by hand.
    const bool textMargin = m_gutter.LeadingZeros || m_gutter.ZeroStart;
    SendScintilla(SCI_SETMARGINTYPEN, kNumberMargin, textMargin ? SC_MARGIN_RTEXT : SC_MARGIN_NUMBER);
    const QFontMetrics fm(m_gutter.Font);
    // The width of the digit '9' in the gutter font measures one digit.
    const int charWidth = fm.horizontalAdvance(QLatin1Char('9'));
    // The number margin gets the gutter width without the bookmark margin.
    setMarginWidth(kNumberMargin, RealGutterWidth(charWidth) - BookmarkMarginWidth);
    m_marginLines = -1;
    fillLineNumberMargin();
}

void TEnhancedSynEdit::fillLineNumberMargin()
{
    // Leading zeros and numbering from 0 are drawn as text, for the visible lines only.
    if (!m_gutter.Visible || !m_gutter.ShowLineNumbers || !(m_gutter.LeadingZeros || m_gutter.ZeroStart)) return;
    // First visible display line turned into a document line, so folding and wrapping are taken
    // into account.
    const int first = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE)));
    const int count = int(SendScintilla(SCI_GETLINECOUNT));
    // One line beyond the lines on screen covers a partly shown last line; lines outside this
    // range keep whatever text they had.
    const int last = std::min(count - 1, first + int(SendScintilla(SCI_LINESONSCREEN)) + 1);
    int digits = m_gutter.DigitCount;
    if (m_gutter.AutoSize) digits = std::max(digits, digitsOf(std::max(1, count)));
    // Packs the visible range and digit count into one value: first 100, 3 digits and last 140
    // give 6400 + 3 + (140 << 20). An unchanged view skips the rewrite.
    const int key = first * 64 + digits + (last << 20);
    if (key == m_marginLines) return;
    m_marginLines = key;
    for (int line = first; line <= last; ++line) {
        const int number = m_gutter.ZeroStart ? line : line + 1;
        const QString text = m_gutter.LeadingZeros ? QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'))
                                                   : QString::number(number);
        // Latin-1 is enough for digits, and MarginText reads it back the same way.
        const QByteArray bytes = text.toLatin1();
        SendScintilla(SCI_MARGINSETTEXT, line, bytes.constData());
        SendScintilla(SCI_MARGINSETSTYLE, line, STYLE_LINENUMBER);
    }
}

QString TEnhancedSynEdit::MarginText(int line) const
{
    // A null buffer makes Scintilla return only the length; the second call fills a buffer one
    // byte larger for the terminating zero.
    const long length = SendScintilla(SCI_MARGINGETTEXT, line, static_cast<const char *>(nullptr));
    if (length <= 0) return {};
    QByteArray buf(length + 1, '\0');
    SendScintilla(SCI_MARGINGETTEXT, line, buf.data());
    return QString::fromLatin1(buf.constData(), length);
}

void TEnhancedSynEdit::updateSpecialLines()
{
    QVector<int> lines;
    QVector<QPair<QColor, QColor>> colors;
    if (m_specialLineColors) {
        const int first = TopLine();
        // TopLine and the provider work with 1-based lines; one line beyond the window covers a
        // partly shown line.
        const int last = std::min(m_lines.Count(), first + LinesInWindow() + 1);
        for (int line = first; line <= last; ++line) {
            QColor fg, bg;
            if (m_specialLineColors(*this, line, fg, bg)) {
                lines << line;
                colors.push_back({fg, bg});
            }
        }
    }
    // When there are no special lines now and none were applied before, there is nothing to clear.
    if (lines == m_specialLines && lines.isEmpty()) return;
    SendScintilla(SCI_MARKERDELETEALL, SpecialLineMarker);
    SendScintilla(SCI_SETINDICATORCURRENT, SpecialLineIndicator);
    // Both marks are cleared over the whole document before the current lines are applied again,
    // so lines that stopped being special lose their colours.
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
    for (int i = 0; i < lines.size(); ++i) {
        // Turns the 1-based line into Scintilla's 0-based numbering.
        const int line = lines[i] - 1;
        const QColor fg = colors[i].first, bg = colors[i].second;
        // An invalid colour leaves that part unchanged: the background comes from the marker, the
        // text colour from the indicator over the line's text.
        if (bg.isValid()) {
            setMarkerBackgroundColor(bg, SpecialLineMarker);
            SendScintilla(SCI_MARKERADD, line, SpecialLineMarker);
        }
        if (fg.isValid()) {
            SendScintilla(SCI_INDICSETFORE, SpecialLineIndicator, fg);
            const long s = SendScintilla(SCI_POSITIONFROMLINE, line);
            SendScintilla(SCI_INDICATORFILLRANGE, s, SendScintilla(SCI_GETLINEENDPOSITION, line) - s);
        }
    }
    // Remembered only for the empty check above.
    m_specialLines = lines;
}

// ---------------------------------------------------------------------------------------------
// Status changes

void TEnhancedSynEdit::checkStatus(int extra)
{
    TStatusSnapshot now;
    now.Caret = CaretXY();
    now.TopLine = int(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    now.XOffset = int(SendScintilla(SCI_GETXOFFSET));
    now.Insert = InsertMode();
    now.Modified = Modified();
    now.ReadOnly = isReadOnly();
    now.Anchor = SendScintilla(SCI_GETANCHOR);
    now.CaretPos = SendScintilla(SCI_GETCURRENTPOS);
    now.Selections = int(SendScintilla(SCI_GETSELECTIONS));
    now.SelMode = m_selMode;
    // extra lets a caller force flags into the mask even when the snapshot shows no change.
    int changes = extra;
    if (now.Caret.Char != m_status.Caret.Char) changes |= scCaretX;
    if (now.Caret.Line != m_status.Caret.Line) changes |= scCaretY;
    if (now.XOffset != m_status.XOffset) changes |= scLeftChar;
    if (now.TopLine != m_status.TopLine) changes |= scTopLine;
    if (now.Insert != m_status.Insert) changes |= scInsertMode;
    if (now.Modified != m_status.Modified) changes |= scModified;
    if (now.ReadOnly != m_status.ReadOnly) changes |= scReadOnly;
    // The caret position counts as part of the selection, so a plain caret move with no selection
    // reports scSelection along with scCaretX or scCaretY.
    if (now.Anchor != m_status.Anchor || now.CaretPos != m_status.CaretPos || now.SelMode != m_status.SelMode ||
        now.Selections != m_status.Selections)
        changes |= scSelection;
    // The snapshot is stored before the signal, so a receiver that calls checkStatus again sees no
    // repeated change.
    m_status = now;
    if (changes) Q_EMIT StatusChanged(changes);
}
