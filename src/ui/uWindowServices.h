#pragma once
// What the commands of every subsystem need of the main window, and no more: its command list and
// menus, the status bar, the tool-bar area and the lower tool window, the encoding mode, the state
// of the check for files changed outside, the untitled counter, the ruler, the tab icons, the
// operations on the documents' files (which ask and report through the prompter) and the window
// itself as the parent of dialogs. TfrmTavlen implements it; the documents themselves are reached
// through TDocumentAccess.
#include <QString>
#include <QStringList>
#include <Qt>

class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;
class QWidget;
class TActionList;
class TDocument;
class TEnhancedSynEdit;
class TImageList;
class TToolBars;

// Where the check for files changed outside stands.
enum class TFileCheckState {
    Starting,       // the start sequence has not finished
    Ready,          // a check may run
    CommandRunning, // a command is under way: no check now
    CheckingFiles,  // a check runs (its questions let further activations in)
};

// The main window's menus that the commands add their items to.
enum class TMainMenu { File, Edit, Search, View, Project, Compile, Special, Plugins, Settings, Help };

class TWindowServices {
public:
    virtual ~TWindowServices() = default;

    // The window: the parent of dialogs and wait windows, whose activation and state the
    // commands watch.
    virtual QWidget *Window() = 0;
    virtual TActionList &Actions() = 0;
    virtual QMenu *Menu(TMainMenu menu) = 0;
    virtual QMenuBar *MenuBar() = 0;
    // The tool-bar area (null before the first activation).
    virtual TToolBars *ToolBars() = 0;
    // The lower tool window: "Output", "Bookmarks" and the pages plug-ins add.
    virtual QTabWidget *ToolWindow() = 0;

    // The status bar: panel 0 position, 1 modified marker, plug-in panels, file name last.
    virtual void SetStatusText(int panel, const QString &text) = 0;
    virtual int StatusPanelCount() const = 0;
    // A plug-in's panel, placed before the file name; all of them go when the plug-ins unload.
    virtual QLabel *AddStatusPanel(int width, Qt::Alignment alignment) = 0;
    virtual void ClearPluginStatusPanels() = 0;

    // The encoding mode by which files are read and written, and the one chosen for the next
    // start while documents are open.
    virtual int EncodingMode() const = 0;
    virtual void SetEncodingMode(int mode) = 0;
    virtual int PendingEncodingMode() const = 0;
    virtual void SetPendingEncodingMode(int mode) = 0;

    virtual TFileCheckState FileCheckState() const = 0;
    virtual void SetFileCheckState(TFileCheckState state) = 0;
    // An activation arrived while a check ran: one more pass follows.
    virtual bool RecheckRequested() const = 0;
    virtual void SetRecheckRequested(bool requested) = 0;

    // The number of the next untitled document (counted up).
    virtual int TakeUntitledNumber() = 0;
    // The files to open at the next start (set when all documents close).
    virtual void SetLastFiles(const QStringList &files) = 0;
    // Opens a file or switches to its document, as every request to open a file does.
    virtual bool OpenOrSwitchFile(const QString &fileName) = 0;

    // --- the documents' files ---
    // The first document whose file is the given one (the same-file test), or null.
    virtual TDocument *OpenedDocument(const QString &fileName) const = 0;
    // Saves a document (Save As for an untitled one, or when asked to show the dialog); false when
    // the user cancelled or the write failed (the message was shown).
    virtual bool SaveDocument(TEnhancedSynEdit *edit, bool showDialog) = 0;
    // Save As, after which the document takes the highlighter of its new name.
    virtual bool SaveDocumentAs(TEnhancedSynEdit *edit) = 0;
    // True when the caller may go on: saved, or the user chose not to save.
    virtual bool IfModifiedAskAndSave(TEnhancedSynEdit *edit, bool force) = 0;
    // Closes a document, asking first to save it when `ask` is set; false when it stays open.
    virtual bool CloseDocument(TDocument *document, bool ask) = 0;
    // Closes every document, asking for each modified one; false when one stays open.
    virtual bool CloseAllDocuments() = 0;
    // Reads a document's file again (asking first when `ask` is set and it was edited).
    virtual bool ReloadDocument(TDocument *document, bool ask) = 0;
    virtual bool SaveAllDocuments(bool ask, bool allTitled, int projectSaveMode, bool forceUntitled) = 0;
    // Runs the check for files changed outside now (after a command that may have changed them).
    virtual void CheckFilesChangedOutside() = 0;
    // The open and save dialogs' filters follow the highlighters.
    virtual void UpdateOpenSaveDialogFilters() = 0;

    // The ruler shown over the current document (null before the first activation).
    virtual QWidget *RulerBar() = 0;
    // The tab icons: three groups (saved, modified, read-only) over the highlighter icons.
    virtual const TImageList &TabImages() const = 0;
};
