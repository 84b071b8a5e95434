#pragma once
// What the commands of every subsystem need of the open documents, and no more: how many there
// are, each one's model and edit control, the current one, switching to one and closing it, and
// the signals by which they follow the documents. The main window's documents (TDocuments)
// implement it; commands never see the tab control that shows them.
#include <QObject>
#include <QString>

class QFont;
class QMenu;
class TDocument;
class TEnhancedSynEdit;

class TDocumentAccess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // --- the documents, in tab order ---
    virtual int Count() const = 0;
    virtual TDocument *Document(int index) const = 0;
    virtual TEnhancedSynEdit *Editor(int index) const = 0;
    // -1 for a document that is not (or no longer) open.
    virtual int IndexOf(const TDocument *document) const = 0;
    virtual TEnhancedSynEdit *EditorOf(const TDocument *document) const = 0;
    virtual TDocument *DocumentOf(const TEnhancedSynEdit *edit) const = 0;
    // The text of a document's tab.
    virtual QString Caption(const TDocument *document) const = 0;

    // --- the current document (null: none) ---
    virtual TEnhancedSynEdit *ActiveEditor() const = 0;
    virtual TDocument *ActiveDocument() const = 0;
    // Makes a document current (its tab, the status bar and everything that follows it).
    virtual void Activate(TDocument *document) = 0;
    // Closes a document without asking (the window's files ask before they close one).
    virtual void Close(TDocument *document) = 0;

    // --- new documents ---
    virtual void NewFile() = 0;
    // An untitled document with the highlighter of the registry's index (-1: the default one).
    virtual void NewFileWithHighlighter(int index) = 0;

    // --- what follows a change of the settings ---
    virtual void ApplyEditorSettingsToAll() = 0;
    virtual void ApplyTabSettings() = 0;
    // The editor font size of every document (never below 1).
    virtual void SetEditorFontSize(int size) = 0;
    // The tab icon follows the document's state (saved, modified, read-only) and highlighter.
    virtual void UpdateTabIcon(TDocument *document) = 0;
    // The ruler above the current document follows the settings.
    virtual void UpdateRulerVisibility() = 0;
    // Puts the caret of the current document on a line (1-based; clamped to the text).
    virtual void GotoLine(int line) = 0;
    // Leaves column selection (with the global switch, in every document).
    virtual void SwitchColumnBlockOff() = 0;

Q_SIGNALS:
    void NewSynEditCreated(TEnhancedSynEdit *edit, const QString &fileName);
    void SynEditBeforeDelete(TEnhancedSynEdit *edit);
    // After a document was made current (null: none); the highlighter menu marks, user commands
    // and the ruler follow it.
    void CurrentDocumentChanged(TEnhancedSynEdit *edit);
    // The user asked to close a document from the tab row (the files close it, asking first).
    void CloseRequested(TDocument *document);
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
};
