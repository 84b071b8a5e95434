#pragma once
// TEnhancedSynEdit: Tavlen's edit control over QScintilla. Everything the program does with a
// document's text goes through its members: 1-based (column, line) positions where a column is a
// character of the line (a tab counts one), selection modes, painting and undo grouping, editor
// commands by number with removable key bindings, bookmarks, the status-change event and the
// command handler hook, and Tavlen's own word navigation.
#include "editor/uLines.h"
#include "editor/uSynEditTypes.h"
#include "editor/uTextLoad.h"
#include "editor/uWordNavigation.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QPointer>
#include <QVector>

#include <functional>
#include <memory>

class TEditorEnvironment;
class TEnhancedSynEdit;
class QKeyEvent;

// Marker and indicator numbers the control reserves: bookmarks use markers 0-9.
inline constexpr int SpecialLineMarker = 20;
inline constexpr int SpecialLineIndicator = 8;
inline constexpr int BookmarkMarginWidth = 16;

// The gutter: line numbers and the bookmark column.
struct TSynGutter {
    bool Visible = true;
    bool AutoSize = true;
    bool ShowLineNumbers = true;
    bool LeadingZeros = false;
    bool ZeroStart = false;
    int DigitCount = 4;
    QColor Color = QColor(240, 240, 240);
    QFont Font;
};

// One key binding of an editor command.
struct TSynEditKeyStroke {
    int Command = eccmd::ecNone;
    QKeySequence ShortCut;
};

// The editor's own key bindings for the commands it runs by number. FindCommand gives the index of
// the first binding of a command (-1 when none); a binding with an empty ShortCut is switched off.
class TSynEditKeyStrokes {
public:
    int Count() const { return int(m_items.size()); }
    TSynEditKeyStroke &operator[](int index) { return m_items[index]; }
    const TSynEditKeyStroke &operator[](int index) const { return m_items[index]; }
    int FindCommand(int command) const;
    // The command bound to a key (ecNone when none).
    int FindKey(const QKeySequence &key) const;
    void Add(int command, const QKeySequence &key) { m_items.push_back({command, key}); }
    void Clear() { m_items.clear(); }

private:
    QVector<TSynEditKeyStroke> m_items;
};

// Editor options (the component's names).
enum TSynEditorOption : unsigned {
    eoAltSetsColumnMode = 1u << 0,
    eoAutoIndent = 1u << 1,
    eoAutoSizeMaxLeftChar = 1u << 2,
    eoDisableScrollArrows = 1u << 3,
    eoDragDropEditing = 1u << 4,
    eoEnhanceHomeKey = 1u << 5,
    eoHalfPageScroll = 1u << 6,
    eoKeepCaretX = 1u << 7,
    eoScrollHintFollows = 1u << 8,
    eoScrollPastEol = 1u << 9,
    eoShowScrollHint = 1u << 10,
    eoShowSpecialChars = 1u << 11,
    eoSmartTabDelete = 1u << 12,
    eoSmartTabs = 1u << 13,
    eoTabsToSpaces = 1u << 14,
    eoTrimTrailingSpaces = 1u << 15,
};
using TSynEditorOptions = unsigned;

// Caret shapes: 0 vertical line, 1 horizontal line, 2 half block, 3 block.
enum TSynEditCaretType { ctVerticalLine = 0, ctHorizontalLine = 1, ctHalfBlock = 2, ctBlock = 3 };

// A command handler: called before (AfterProcessing false) and after (true) every command the
// control runs by number; setting Handled before skips the command.
using TSynCommandHandler = std::function<void(TEnhancedSynEdit &sender, bool afterProcessing, bool &handled,
                                              int &command, QChar &aChar, void *data)>;

// A hook through which another object answers the control (unlike a signal, it gives something
// back). It is tied to the object that set it and is dropped when that object is destroyed, so
// nobody has to unhook it by hand and a hook never outlives what it captured.
template <class Signature> class TOwnedProvider {
public:
    void Set(QObject *owner, std::function<Signature> provider)
    {
        m_owner = owner;
        m_provider = owner ? std::move(provider) : nullptr;
    }
    explicit operator bool() const { return m_owner && m_provider; }
    template <class... Args> auto operator()(Args &&...args) const
    {
        return m_provider(std::forward<Args>(args)...);
    }

private:
    QPointer<QObject> m_owner;
    std::function<Signature> m_provider;
};

class TEnhancedSynEdit : public QsciScintilla {
    Q_OBJECT
public:
    explicit TEnhancedSynEdit(QWidget *parent = nullptr);
    ~TEnhancedSynEdit() override;

    // --- the environment the control shares with its window (null: none) ---
    TEditorEnvironment *Environment() const { return m_environment; }
    void SetEnvironment(TEditorEnvironment *environment) { m_environment = environment; }

    // --- text and lines ---
    TLines &Lines() { return m_lines; }
    const TLines &Lines() const { return m_lines; }
    bool Modified() const;
    void SetModified(bool modified);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly);
    QString Text() const { return m_lines.Text(); }
    void SetText(const QString &text) { m_lines.SetText(text); }
    QString LineText() const;
    void SetLineText(const QString &text);
    void ClearAll();
    // The whole text as UTF-8 bytes, for reading and writing files (uEnhancedSynEditFiles.cpp).
    // LoadUtf8Text replaces the text by the bytes given with their length (NUL and bytes that are
    // not UTF-8 kept as they are) in one step without undo history, makes `lineBreakStyle` the style
    // of new breaks without touching the breaks of the text, and puts the caret at the start.
    void LoadUtf8Text(QByteArrayView utf8, int lineBreakStyle);
    // LoadFromFile reads a file into the control piece by piece (see LoadFileText in uTextLoad.h).
    TLoadedFile LoadFromFile(const QString &fileName, int mode, bool utf8OrCp1250, qsizetype breakLinesLongerThan = 0,
                             const TLoadProgress &progress = {});
    // The text byte for byte as the control holds it.
    QByteArray Utf8Text() const;
    // The same without a copy: the control's own buffer, valid only until the text changes.
    QByteArrayView Utf8TextView() const;

    // --- caret and view ---
    int CaretX() const { return CaretXY().Char; }
    int CaretY() const { return CaretXY().Line; }
    void SetCaretX(int x) { SetCaretXY({x, CaretY()}); }
    void SetCaretY(int y) { SetCaretXY({CaretX(), y}); }
    TBufferCoord CaretXY() const;
    // Moves the caret (clamped to the text; past the end of a line is allowed) and clears the
    // selection.
    void SetCaretXY(const TBufferCoord &pos);
    void EnsureCursorPosVisible();
    int LeftChar() const;   // first visible column
    void SetLeftChar(int column);
    int TopLine() const;    // first visible line
    void SetTopLine(int line);
    int CharsInWindow() const;
    int LinesInWindow() const;
    int CharWidth() const;
    int LineHeight() const;
    QPoint RowColumnToPixels(const TDisplayCoord &pos) const;
    TDisplayCoord BufferToDisplayPos(const TBufferCoord &pos) const;
    int CaretXPix() const;
    int CaretYPix() const;

    // --- selection ---
    TBufferCoord BlockBegin() const;
    TBufferCoord BlockEnd() const;
    void SetBlockBegin(const TBufferCoord &pos);
    void SetBlockEnd(const TBufferCoord &pos);
    // Character offsets from the start of the text (a CR LF counts two).
    int SelStart() const;
    int SelEnd() const;
    void SetSelStart(int offset);
    void SetSelEnd(int offset);
    bool SelAvail() const;
    QString SelText() const;
    // Replaces the selection (every piece of a column block) by the text as one undoable step.
    void SetSelTextExternal(const QString &text);
    void SelectAll();
    // Whether the selection is a column block now.
    bool SelectionIsColumn() const;
    // Replaces the text from From up to (not including) To by Text, as one undoable step; the
    // breaks in Text become the document's. The caret ends after the new text.
    void ReplaceRange(const TBufferCoord &from, const TBufferCoord &to, const QString &text);
    // The same with UTF-8 whose breaks are already the document's, put in byte for byte (bytes that
    // are not UTF-8 included): large texts go in without a round trip through UTF-16.
    void ReplaceRangeUtf8(const TBufferCoord &from, const TBufferCoord &to, QByteArrayView text);
    // The bytes from From up to (not including) To as the control holds them.
    QByteArray Utf8Range(const TBufferCoord &from, const TBufferCoord &to) const;
    void SetSelWord();
    QString WordAtCursor() const;
    QString GetWordAtRowCol(const TBufferCoord &pos) const;
    int SelectionMode() const { return m_selMode; }
    void SetSelectionMode(int mode);

    // --- painting, undo, clipboard ---
    void Invalidate();
    void Repaint();
    // Suspend and resume painting (nested).
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }
    // Updates counted for scripts: EndUpdateEx without a matching BeginUpdateEx raises
    // "Too much of calling EndUpdate method."; AdjustBeginEndUpdate ends every open one.
    void BeginUpdateEx();
    void EndUpdateEx();
    void AdjustBeginEndUpdate();
    int UpdateExCount() const { return m_updateExCount; }
    void BeginUndoBlock();
    void EndUndoBlock();
    void Undo() { undo(); }
    void Redo() { redo(); }
    bool CanUndo() const { return isUndoAvailable(); }
    bool CanRedo() const { return isRedoAvailable(); }
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

    // --- commands ---
    void ExecuteCommand(int command, QChar aChar = QChar(), void *data = nullptr);
    TSynEditKeyStrokes &Keystrokes() { return m_keystrokes; }
    // Registers a command handler of an owner (one per owner: a second replaces the first); it is
    // dropped when the owner is destroyed.
    void AddCommandHandler(QObject *owner, TSynCommandHandler handler);
    void RemoveCommandHandler(QObject *owner);
    // Takes a key away from the control's built-in key map, so that a window action can have it.
    void FreeKey(const QKeySequence &key);

    // --- search ---
    TSynSearchEngine *SearchEngine() const { return m_searchEngine; }
    void SetSearchEngine(TSynSearchEngine *engine) { m_searchEngine = engine; }
    // Searches from the caret (or the whole scope with ssoEntireScope, the block with
    // ssoSelectedOnly); hits never span lines. Without ssoReplace the first hit is selected; with it
    // the hits are replaced (one, or all with ssoReplaceAll), asking OnReplaceText first with
    // ssoPrompt; all replacements are one undoable step, and the hits that nobody is asked about are
    // replaced together in one change of the text. Returns the number of hits found (searching) or
    // replaced; `found` receives the number of hits found, skipped ones included. A bad regular
    // expression throws ETavlenError.
    int SearchReplace(const QString &search, const QString &replace, int options, int *found = nullptr);

    // --- bookmarks and marks ---
    QVector<TSynEditMark> Marks() const;
    void SetBookmark(int number, int x, int y);
    void ClearBookmark(int number);
    bool GetBookmark(int number, int &x, int &y) const;
    bool IsBookmark(int number) const;
    void GotoBookmark(int number);

    // --- word navigation ---
    TWordChars ExtraWordChars; // empty at construction
    // The highlighter's identifier characters; letters and digits without a highlighter.
    void SetIdentChars(const TWordChars &chars) { m_identChars = chars; }
    // Word characters (identifier plus extra) and white characters (the others).
    void PrepareIdentChars(TWordChars &identChars, TWordChars &whiteChars) const;
    bool IsWordChar(QChar c) const;
    virtual TBufferCoord NextWordPos() const;
    virtual TBufferCoord PrevWordPos() const;

    // --- highlighter ---
    TSynCustomHighlighter *Highlighter() const { return m_highlighter; }
    void SetHighlighter(TSynCustomHighlighter *highlighter) { m_highlighter = highlighter; }
    // The highlighter in force at the caret line: for one that embeds other languages, the
    // embedded one whose part the caret line belongs to.
    TSynCustomHighlighter *GetCurrentHighLighter() const;

    // --- appearance and settings ---
    TSynEditorOptions Options() const { return m_options; }
    void SetOptions(TSynEditorOptions options);
    int TabWidth() const { return tabWidth(); }
    void SetTabWidth(int width) { setTabWidth(std::max(1, width)); }
    int RightEdge() const { return edgeColumn(); }
    void SetRightEdge(int column);
    QColor RightEdgeColor() const { return edgeColor(); }
    void SetRightEdgeColor(const QColor &color) { setEdgeColor(color); }
    int MaxUndo() const { return m_maxUndo; }
    void SetMaxUndo(int depth) { m_maxUndo = depth; }
    int MaxLeftChar() const { return m_maxLeftChar; }
    void SetMaxLeftChar(int columns);
    bool InsertMode() const;
    void SetInsertMode(bool insert);
    int InsertCaret() const { return m_insertCaret; }
    int OverwriteCaret() const { return m_overwriteCaret; }
    void SetInsertCaret(int kind);
    void SetOverwriteCaret(int kind);
    void SetSelectedColor(const QColor &background, const QColor &foreground);
    QColor SelectedBackground() const { return m_selBack; }
    QColor SelectedForeground() const { return m_selFore; }
    bool WantTabs() const { return true; }
    QFont Font() const { return m_font; }
    void SetFont(const QFont &font);
    void SetEditorColors(const QColor &background, const QColor &foreground);
    const TSynGutter &Gutter() const { return m_gutter; }
    void SetGutter(const TSynGutter &gutter);
    // The gutter's width in pixels for a character width.
    int RealGutterWidth(int charWidth) const;

    // --- what others answer the control (one provider each, dropped with its owner) ---
    // Asked before each replacement when ssoPrompt is set; Action is a TSynReplaceAction.
    void SetReplaceTextProvider(QObject *owner, std::function<void(TEnhancedSynEdit &, const QString &search,
                                                                    const QString &replace, int line, int column,
                                                                    int &action)> provider);
    // Asked per visible line (1-based); returns true with colours for a specially coloured line.
    void SetSpecialLineColorsProvider(
        QObject *owner, std::function<bool(TEnhancedSynEdit &, int line, QColor &foreground, QColor &background)> provider);
    // The control's context menu; without a provider the control shows its own.
    void SetContextMenuProvider(QObject *owner, std::function<void(TEnhancedSynEdit &, const QPoint &globalPos)> provider);
    bool HasSpecialLineColorsProvider() const { return bool(m_specialLineColors); }

Q_SIGNALS:
    // The text changed.
    void Changed();
    void KeyReleased(int key, Qt::KeyboardModifiers modifiers);
    // The caret, selection, view or state changed (TSynStatusChange flags).
    void StatusChanged(int changes);
    void BookmarkPlaced(const TSynEditMark &mark);
    void BookmarkCleared(const TSynEditMark &mark);

public:

    // The key of a key event as the key bindings hold it (Ctrl+Shift+digit on any layout).
    static QKeySequence KeyOfEvent(const QKeyEvent *e);
    // The text of the line-number column for a 0-based line when it is drawn as text.
    QString MarginText(int line) const;

    // Position conversion between the control's byte positions and (column, line).
    long PositionOf(const TBufferCoord &pos, int *virtualSpace = nullptr) const;
    TBufferCoord CoordOf(long position, int virtualSpace = 0) const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    bool event(QEvent *e) override;

private:
    void applyCaret();
    void applyGutter();
    void fillLineNumberMargin();
    void updateSpecialLines();
    void checkStatus(int extra = 0);
    void runCommand(int command, QChar aChar, void *data);
    void moveCaretTo(const TBufferCoord &pos, bool extend);
    void reassertSelectionMode();
    void setScintillaSelectionMode(int mode);
    void selectRange(long anchor, long caret, int anchorVirtual = 0, int caretVirtual = 0);
    void trimTrailingSpaces(int line);

    struct TStatusSnapshot {
        TBufferCoord Caret;
        int TopLine = 0;
        int XOffset = 0;
        bool Insert = true;
        bool Modified = false;
        bool ReadOnly = false;
        long Anchor = 0, CaretPos = 0;
        int SelMode = 0;
        int Selections = 1;
    };

    TLines m_lines;
    // A key of a command of the window wins over the control's own key map (the control's
    // bindings in Keystrokes still come first).
    TEditorEnvironment *m_environment = nullptr;
    TSynEditKeyStrokes m_keystrokes;
    QVector<QPair<QPointer<QObject>, TSynCommandHandler>> m_commandHandlers;
    TOwnedProvider<void(TEnhancedSynEdit &, const QString &, const QString &, int, int, int &)> m_replaceText;
    TOwnedProvider<bool(TEnhancedSynEdit &, int, QColor &, QColor &)> m_specialLineColors;
    TOwnedProvider<void(TEnhancedSynEdit &, const QPoint &)> m_contextMenu;
    TSynGutter m_gutter;
    TWordChars m_identChars;
    TSynCustomHighlighter *m_highlighter = nullptr;
    TSynSearchEngine *m_searchEngine = nullptr;
    TSynEditorOptions m_options = 0;
    QFont m_font;
    QColor m_selBack, m_selFore;
    TStatusSnapshot m_status;
    int m_bookmarkChar[10] = {};
    QVector<int> m_specialLines;
    int m_selMode = smNormal;
    int m_updateCount = 0;
    int m_updateExCount = 0;
    int m_undoBlockCount = 0;
    int m_maxUndo = 1024;
    int m_maxLeftChar = 1024;
    int m_insertCaret = ctVerticalLine;
    int m_overwriteCaret = ctBlock;
    int m_marginLines = -1;
    bool m_inCommand = false;
};
