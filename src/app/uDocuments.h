#pragma once
// The documents of the main window: one tab sheet of pcMain per document, holding its edit
// control; both are views of the document's model (TDocument). Creating, activating, reordering
// and closing tabs, the status bar texts, the tab icons, the window's reactions to the edit
// controls' events (wrap while typing, zoom, column-block mode) and the document and edit
// commands.
#include "app/uDocument.h"
#include "editor/uEnhancedSynEdit.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class TAction;
class TEditorEnvironment;
class THighlighterProvider;
class TProjectProvider;
class TWindowServices;
class QMenu;
class QTabWidget;

// A tab sheet of pcMain: the view of one document. It owns the document (a child object) and the
// document's edit control.
class TDocumentSheet : public QWidget {
    Q_OBJECT
public:
    TDocumentSheet();
    TDocument *Document() const { return m_document; }
    TEnhancedSynEdit *Editor() const { return m_editor; }

private:
    TDocument *m_document;
    TEnhancedSynEdit *m_editor;
};

class TDocuments : public QObject {
    Q_OBJECT
public:
    // Environment: what the edit controls share with the window; it is handed to every control.
    TDocuments(TWindowServices &window, TEditorEnvironment &environment, QObject *parent = nullptr);
    ~TDocuments() override;

    // The parts of the program the documents ask (null: none).
    void SetHighlighterProvider(THighlighterProvider *provider) { m_highlighters = provider; }
    void SetProjectProvider(TProjectProvider *provider) { m_projects = provider; }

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
    static TDocument *DocumentOf(QWidget *sheet);
    TDocument *DocumentOf(TEnhancedSynEdit *edit) const;
    QWidget *SheetOf(TEnhancedSynEdit *edit) const;
    // The current document (the active tab's edit control and model); null without a tab.
    TEnhancedSynEdit *ActiveEditor() const { return m_active; }
    TDocument *ActiveDocument() const { return m_active ? DocumentOf(m_active) : nullptr; }
    QTabWidget *TabControl() const;
    // The text of a document's tab.
    QString Caption(QWidget *sheet) const;

    // --- status bar ---
    void actWritePosExecute();
    void WriteFileNameToStatusBar();
    void WriteModifiedMarker();
    void GotoLine(int line);
    // Shows the ruler above the current document when the settings ask for it. Without a document
    // it stays hidden: a widget without a parent would stand on the screen as a window of its own
    // (and keep the program from ending when the main window closes).
    void UpdateRulerVisibility();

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
    // Tells those who follow the documents (an open project) that they changed.
    void NotifyDocumentsChanged() { Q_EMIT DocumentsChanged(); }

Q_SIGNALS:
    void NewSynEditCreated(TEnhancedSynEdit *edit, const QString &fileName);
    void SynEditBeforeDelete(TEnhancedSynEdit *edit);
    // After pcMainChange made a document current (null: none); the highlighter menu marks, user
    // commands and the ruler follow it.
    void CurrentDocumentChanged(TEnhancedSynEdit *edit);
    // The user asked to close a document from the tab row (the files close it, asking first).
    void CloseRequested(QWidget *sheet);
    // An edit control's context menu is about to open: further items may be added to it.
    void ContextMenuAboutToShow(QMenu *menu);
    // An edit control's status changed (the error line of the output window follows it).
    void StatusChanged(TEnhancedSynEdit *edit, int changes);
    // The set of documents, the current one or a document's text changed (an open project marks
    // itself modified).
    void DocumentsChanged();
    // Cut or Copy put a document's text on the clipboard (for the multi-clipboard).
    void CopiedToClipboard();
    // The editor font changed by zooming (ruler, ASCII table).
    void EditorFontChanged(const QFont &font);
    // A document scrolled sideways (the ruler repaints).
    void ScrolledSideways();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void buildMenus();
    TEnhancedSynEdit *createEditor(TDocumentSheet *sheet);
    void nameTheDocument(TDocumentSheet *sheet, const QString &fileName, int highlighterIndex, QString &caption);
    void attachEditor(TEnhancedSynEdit *edit);
    void watchDocument(TDocumentSheet *sheet);
    void placeRuler(QWidget *sheet);
    void setColumnBlockChecked(bool checked);
    void highlightTab(int index);
    void moveRulerOut();
    bool tabRowEvent(QEvent *event, const QPoint &pos);
    TAction &action(const char *name) const;
    void handToMultiClipboard();

    TWindowServices &m_window;
    TEditorEnvironment &m_environment;
    THighlighterProvider *m_highlighters = nullptr;
    TProjectProvider *m_projects = nullptr;
    QPointer<QTabWidget> m_tabs;
    QPointer<TEnhancedSynEdit> m_active;
    int m_highlighted = -1;
    bool m_dragCandidate = false;
    bool m_dragging = false;
    QPoint m_dragStart;
    bool m_changing = false;
};
