#pragma once
// Documents and their files: opening a file into a tab, saving (also under a new name), saving and
// closing all documents, reloading, noticing files changed or deleted by other programs, the
// read-only attribute and the line-break style. Every file is decoded and encoded by the one
// encoding mode of the window; a file opened and saved again without edits comes back byte for
// byte.
#include "document/uDocument.h"
#include "editor/uDocumentProviders.h"
#include "editor/uEnhancedSynEdit.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class TAction;
class TDocuments;
class TWindowServices;

// Asks the session's file manager (org.freedesktop.FileManager1 over D-Bus) to show a file's
// properties; false when no file manager answers.
bool ShowFileManagerProperties(const QString &fileName);

class TFiles : public QObject {
    Q_OBJECT
public:
    TFiles(TWindowServices &window, TDocuments &documents, QObject *parent = nullptr);
    ~TFiles() override;

    // The parts of the program the files ask (null: none). A new highlighter provider brings its
    // dialog filters.
    void SetHighlighterProvider(THighlighterProvider *provider);
    void SetProjectProvider(TProjectProvider *provider) { m_projects = provider; }
    // Unset, the session's file manager is asked (ShowFileManagerProperties).
    void SetFilePropertiesViewer(TFilePropertiesViewer *viewer) { m_propertiesViewer = viewer; }

    // --- opening, saving, closing ---
    // Loads a file into a document whose tab exists; on failure the document is gone.
    bool OpenFile(const QString &fileName, TEnhancedSynEdit *edit, bool fromReload);
    bool OpenOrSwitchFile(const QString &fileName);
    // Before a tab is made for a file: refuses, with its message, what is no regular file (a pipe,
    // a device, a folder) or too large; asks before a file with a line too long to show quickly;
    // clears what an interrupted save left beside the file.
    bool CheckOpenable(const QString &fileName) const;
    // The first document of the given file (SameFile), or null.
    TDocument *IsOpened(const QString &fileName) const;
    bool SaveFile(bool showDialog, TEnhancedSynEdit *edit);
    bool SaveFileAs(TEnhancedSynEdit *edit);
    // True when the caller may go on (saved, or the user chose not to save).
    bool IfModifiedAskAndSaveFile(TEnhancedSynEdit *edit, bool force);
    bool CloseFile(TDocument *document, bool ask);
    bool SaveAll(bool ask, bool allTitled, int projectSaveMode, bool forceUntitled);
    bool CloseAll();
    bool ReloadFile(TDocument *document, bool ask);
    // The state after a reload, a Save As or the external check: recorded values, read-only
    // state, modified flag and tab icon follow the file.
    void AfterReloadUpdate(TEnhancedSynEdit *edit);

    // --- dialogs ---
    void UpdateOpenSaveDialogFilters();
    // The 1-based filter entry for an extension ("*.pas", ".pas" or "pas"): the first highlighter
    // with a mask ending in it, else the "All files" entry.
    int GetDefaultFilter(const QString &extension) const;
    QString DialogFilter() const { return m_filter; }
    // The folder the next open or save dialog starts in (an opened project's directory).
    void SetDialogFolder(const QString &folder) { m_openDir = folder; }
    int FilterEntryCount() const { return int(m_entries.size()) + 1; }

    // --- the check for files changed outside (activation and restore of the application) ---
    void ApplicationActivated();

    // --- commands ---
    void actOpenFileExecute();
    void actSaveFileExecute();
    void actSwapReadOnlyAttributeExecute();
    void actShowFilePropertiesExecute();
    void SetLineBreakStyle(int style);

    // The current document's file name (empty without a document or for an untitled one).
    QString ActiveFileName() const;

    double LastActivationTime = 0;

Q_SIGNALS:
    // A file was opened or saved under a new name (the recent-files list takes it).
    void RecentFileUsed(const QString &fileName);
    // A document was saved under a new name (an open project renames its member).
    void FileRenamed(const QString &oldName, const QString &newName);
    // The application became active (a project's working time counts from it).
    void Activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void buildMenus();
    void checkPass();
    void checkDocument(TDocument *document, QList<QPointer<TDocument>> &toClose);
    QString askSaveName(TEnhancedSynEdit *edit, TDocument &document);
    void takeNewName(TDocument &document, const QString &oldName, const QString &name);
    void closeOtherDocumentsOf(TEnhancedSynEdit *edit, const QString &fileName);
    void writeDocument(TEnhancedSynEdit *edit, const QString &fileName);
    void showError(const QString &message) const;
    // The per-document encoding (uFiles.cpp, at the end).
    void takeFileEncoding(TDocument &document, int usedMode, int windowMode, bool fromReload);
    int saveModeOf(const TDocument &document) const;
    QString saveEncodingName(const TDocument &document) const;
    bool projectOpen() const { return m_projects && m_projects->IsOpen(); }
    QString captionOf(TEnhancedSynEdit *edit) const;
    TDocument &documentOf(TEnhancedSynEdit *edit) const;
    TEnhancedSynEdit *active() const;
    TAction &action(const char *name) const;

    TWindowServices &m_window;
    TDocuments &m_documents;
    THighlighterProvider *m_highlighters = nullptr;
    TProjectProvider *m_projects = nullptr;
    TFilePropertiesViewer *m_propertiesViewer = nullptr;
    QList<TDialogFilterEntry> m_entries;
    QString m_filter;
    QString m_openDir; // the dialogs' initial folder (cleared after each dialog)
    // While a file is read or written (the wait window lets events in), the check for changed
    // files waits until it is done.
    int m_busy = 0;
    bool m_checkWhenDone = false;
    friend class TFilesBusy;
};
