#pragma once
// The documents of the main window: one tab sheet of pcMain per document, holding its edit
// control (whose Tag is the document's TFileRecord). Creating, activating, reordering and closing
// tabs, the status bar texts, the tab icons, the window's reactions to the edit controls' events
// (wrap while typing, zoom, column-block mode) and the document and edit commands.
#include "editor/uEnhancedSynEdit.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>
#include <optional>

class TAction;
class TActionList;
class TfrmTavlen;
class QMenu;
class QTabWidget;

class TDocuments : public QObject {
    Q_OBJECT
public:
    explicit TDocuments(TfrmTavlen *window);
    ~TDocuments() override;

    // --- documents ---
    // Creates a document: an untitled one for an empty file name. HighlighterIndex (untitled
    // documents only) is -1 for the default highlighter or an index into the highlighter registry.
    // Returns the new tab sheet; on failure nothing is left behind and the error passes on.
    QWidget *NewTabSheet(const QString &fileName, int highlighterIndex);
    void NewFile();
    void NewFileWithHighlighter(int index);
    // Makes the active tab's document current and refreshes what depends on it.
    void pcMainChange();
    // Closes a document without asking (saving questions come with the files).
    void CloseSheet(QWidget *sheet);
    void CloseActive();
    bool CloseAll();

    int Count() const;
    QWidget *Sheet(int index) const;
    TEnhancedSynEdit *Editor(int index) const;
    static TEnhancedSynEdit *EditorOf(QWidget *sheet);
    QWidget *SheetOf(TEnhancedSynEdit *edit) const;
    // The current document (the active tab's edit control); null without a tab.
    TEnhancedSynEdit *ActiveEditor() const { return m_active; }
    QTabWidget *TabControl() const;

    // --- status bar ---
    void actWritePosExecute();
    void WriteFileNameToStatusBar();
    void WriteModifiedMarker();
    void GotoLine(int line);

    // --- tab icons: three groups of n icons (saved, modified, read-only) ---
    static int TabIconIndex(int highlighterIcon, int group, int groupSize);
    // The image index a document's tab shows now (-1 when there are no tab images).
    int TabImageIndex(QWidget *sheet) const;
    void UpdateTabIcon(QWidget *sheet);

    // --- the edit controls' events ---
    void SynEditStatusChange(TEnhancedSynEdit &edit, int changes);
    void SynEditCommandHandler(TEnhancedSynEdit &edit, bool afterProcessing, bool &handled, int &command,
                               QChar &aChar, void *data);
    void SynEditKeyUp(TEnhancedSynEdit &edit, int key, Qt::KeyboardModifiers modifiers);
    // Applies the editor settings to every open document (after the settings dialog).
    void ApplyEditorSettingsToAll();
    // Applies a new editor font size to every document (never below 1).
    void SetEditorFontSize(int size);

    // --- settings ---
    // Applies the tab settings (FilePageControl keys).
    void ApplyTabSettings();
    // Gives every open document the selection mode (the column-block switch with GlobalBlock).
    void SetSelectionModeOfAll(int mode, TEnhancedSynEdit *except = nullptr);

    // --- tab mouse actions ---
    int HighlightedTab() const { return m_highlighted; }
    bool Dragging() const { return m_dragging; }

    // --- commands ---
    void ColumnBlockExecute();
    // Leaves column selection (unchecking the switch; with GlobalBlock in every document).
    void SwitchColumnBlockOff();
    void EnhancedNewExecute();
    // The focused control's copy, as the Copy command does it; returns whether it copied.
    bool CopyFromFocus(bool execute);

    // --- hooks filled by other parts of the program ---
    QVector<std::function<void(TEnhancedSynEdit *, const QString &fileName)>> NewSynEditCreated;
    QVector<std::function<void(TEnhancedSynEdit *)>> SynEditBeforeDelete;
    // After pcMainChange made a document current (highlighter menu marks, user commands, ruler).
    QVector<std::function<void(TEnhancedSynEdit *)>> CurrentDocumentChanged;
    // Further items of an edit control's context menu (the highlighter submenu).
    QVector<std::function<void(QMenu &)>> ContextMenuItems;
    // Further reactions to status changes (the error line of the output window).
    QVector<std::function<void(TEnhancedSynEdit &, int changes)>> StatusChanged;
    // Chooses and applies a highlighter for a new document (file name, or the index for an
    // untitled one); returns its icon index, or -1 for none.
    std::function<int(TEnhancedSynEdit *, const QString &fileName, int index)> AssignHighlighter;
    // The names of the highlighters in registry order (the enhanced-new list).
    std::function<QStringList()> HighlighterNames;
    // A project is open: it is told that the documents changed; its word-wrap setting wins.
    std::function<void()> MarkProjectModified;
    std::function<std::optional<bool>()> ProjectWordWrap;
    // Cut and Copy hand the clipboard's text to the multi-clipboard.
    std::function<void()> AddClipboardToMultiClipboard;
    // The editor font changed by zooming (ruler, ASCII table).
    std::function<void(const QFont &)> EditorFontChanged;
    // The ruler is repainted when a document scrolls sideways.
    std::function<void()> RepaintRuler;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void buildMenus();
    void attachEditor(TEnhancedSynEdit *edit);
    void highlightTab(int index);
    void moveRulerOut();
    bool tabRowEvent(QEvent *event, const QPoint &pos);
    TAction &action(const char *name) const;
    void handToMultiClipboard();

    TfrmTavlen *m_window;
    QPointer<QTabWidget> m_tabs;
    QPointer<TEnhancedSynEdit> m_active;
    int m_highlighted = -1;
    bool m_dragCandidate = false;
    bool m_dragging = false;
    QPoint m_dragStart;
    bool m_changing = false;
};
