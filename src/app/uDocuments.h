#pragma once
// The documents of the main window: one tab sheet of pcMain per document, holding its edit
// control; both are views of the document's model (TDocument). Creating, activating, reordering
// and closing tabs, the status bar texts, the tab icons, the window's reactions to the edit
// controls' events (wrap while typing, zoom, column-block mode) and the document and edit
// commands.
#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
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

class TDocuments : public TDocumentAccess {
    Q_OBJECT
public:
    // Tabs: the window's document tab control, whose pages these documents are. Environment: what
    // the edit controls share with the window; it is handed to every control.
    TDocuments(TWindowServices &window, QTabWidget *tabs, TEditorEnvironment &environment, QObject *parent = nullptr);
    ~TDocuments() override;

    // The parts of the program the documents ask (null: none).
    void SetHighlighterProvider(THighlighterProvider *provider) { m_highlighters = provider; }
    void SetProjectProvider(TProjectProvider *provider) { m_projects = provider; }

    // --- documents ---
    // Creates a document: an untitled one for an empty file name. HighlighterIndex (untitled
    // documents only) is -1 for the default highlighter or an index into the highlighter registry.
    // Returns the new document; on failure nothing is left behind and the error passes on.
    TDocument *NewDocument(const QString &fileName, int highlighterIndex);
    void NewFile() override;
    void NewFileWithHighlighter(int index) override;
    // Makes the active tab's document current and refreshes what depends on it.
    void pcMainChange();
    // Closes a document without asking (saving questions come with the files).
    void Close(TDocument *document) override;
    void CloseActive();
    bool CloseAll();
    // The document of the tab shown now (it becomes the active one when the tab change is handled).
    TDocument *CurrentTabDocument() const;

    int Count() const override;
    TDocument *Document(int index) const override;
    TEnhancedSynEdit *Editor(int index) const override;
    int IndexOf(const TDocument *document) const override;
    TEnhancedSynEdit *EditorOf(const TDocument *document) const override;
    TDocument *DocumentOf(const TEnhancedSynEdit *edit) const override;
    // The current document (the active tab's edit control and model); null without a tab.
    TEnhancedSynEdit *ActiveEditor() const override { return m_active; }
    TDocument *ActiveDocument() const override { return m_active ? DocumentOf(m_active) : nullptr; }
    void Activate(TDocument *document) override;
    // The text of a document's tab.
    QString Caption(const TDocument *document) const override;

    // --- status bar ---
    void actWritePosExecute();
    void WriteFileNameToStatusBar();
    void WriteModifiedMarker();
    void GotoLine(int line) override;
    // Shows the ruler above the current document when the settings ask for it. Without a document
    // it stays hidden: a widget without a parent would stand on the screen as a window of its own
    // (and keep the program from ending when the main window closes).
    void UpdateRulerVisibility() override;

    // --- tab icons: three groups of n icons (saved, modified, read-only) ---
    static int TabIconIndex(int highlighterIcon, int group, int groupSize);
    // The image index a document's tab shows now (-1 when there are no tab images).
    int TabImageIndex(const TDocument *document) const;
    void UpdateTabIcon(TDocument *document) override;

    // --- the edit controls' events ---
    void SynEditStatusChange(TEnhancedSynEdit &edit, int changes);
    void SynEditCommandHandler(TEnhancedSynEdit &edit, bool afterProcessing, bool &handled, int &command,
                               QChar &aChar, void *data);
    void SynEditKeyUp(TEnhancedSynEdit &edit, int key, Qt::KeyboardModifiers modifiers);
    // Applies the editor settings to every open document (after the settings dialog).
    void ApplyEditorSettingsToAll() override;
    // Applies a new editor font size to every document (never below 1).
    void SetEditorFontSize(int size) override;

    // --- settings ---
    // Applies the tab settings (FilePageControl keys).
    void ApplyTabSettings() override;
    // Gives every open document the selection mode (the column-block switch with GlobalBlock).
    void SetSelectionModeOfAll(int mode, TEnhancedSynEdit *except = nullptr);

    // --- tab mouse actions ---
    int HighlightedTab() const { return m_highlighted; }
    bool Dragging() const { return m_dragging; }

    // --- commands ---
    void ColumnBlockExecute();
    // Leaves column selection (unchecking the switch; with GlobalBlock in every document).
    void SwitchColumnBlockOff() override;
    void EnhancedNewExecute();
    // The focused control's copy, as the Copy command does it; returns whether it copied.
    bool CopyFromFocus(bool execute);
    // Tells those who follow the documents (an open project) that they changed.
    void NotifyDocumentsChanged() { Q_EMIT DocumentsChanged(); }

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
    TDocumentSheet *sheetAt(int index) const;
    static TDocumentSheet *sheetOf(const TDocument *document);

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
