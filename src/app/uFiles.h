#pragma once
// Documents and their files: opening a file into a tab, saving (also under a new name), saving and
// closing all documents, reloading, noticing files changed or deleted by other programs, the
// read-only attribute and the line-break style. Every file is decoded and encoded by the one
// global encoding mode (TfrmTavlen::EncodingMode); a file opened and saved again without edits
// comes back byte for byte.
#include "editor/uEnhancedSynEdit.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TAction;
class TfrmTavlen;

// Asks the session's file manager (org.freedesktop.FileManager1 over D-Bus) to show a file's
// properties; false when no file manager answers.
bool ShowFileManagerProperties(const QString &fileName);

// What a document's text alone does not say about its file: kept beside the edit control (a
// child object of it) so that saving writes the file back as it was read.
class TDocumentFormat : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The format of a document: created with the properties of a new document when it has none.
    static TDocumentFormat &Of(TEnhancedSynEdit *edit);

    bool FromFile = false;      // read from or written to a file (else a new document's defaults apply)
    int FinalLineBreak = -1;    // the break that ended the file (flbNone: none)
    bool HadBom = false;        // the file began with a byte-order mark (Unicode modes)
    QByteArray Tail;            // an odd last byte of a UTF-16 file
    // The file as of the last load or save, for the check for changes made outside.
    double FileTime = 0;
    qint64 FileSize = 0;
    bool ReadOnly = false;
};

// One entry of the open and save dialogs' filter list: a highlighter's default filter.
struct TDialogFilterEntry {
    QString Filter;      // "Pascal files (*.pas;*.pp)|*.pas;*.pp"
    QStringList Masks;   // "*.pas", "*.pp"
};

// Flags of WasFileChanged.
enum TFileChange : int {
    fcNothing = 0,
    fcDeleted = 1,   // returned alone
    fcAttributes = 2,
    fcSize = 4,
    fcTime = 8,
};

class TFiles : public QObject {
    Q_OBJECT
public:
    explicit TFiles(TfrmTavlen *window);
    ~TFiles() override;

    // --- the Part's interfaces ---
    // Loads a file into a document whose tab exists; on failure the document is gone.
    bool OpenFile(const QString &fileName, TEnhancedSynEdit *edit, bool fromReload);
    bool OpenOrSwitchFile(const QString &fileName);
    // The first tab whose file is the given one (names compared ignoring case), or null.
    QWidget *IsOpened(const QString &fileName) const;
    bool SaveFile(bool showDialog, TEnhancedSynEdit *edit);
    bool SaveFileAs(TEnhancedSynEdit *edit);
    // True when the caller may go on (saved, or the user chose not to save).
    bool IfModifiedAskAndSaveFile(TEnhancedSynEdit *edit, bool force);
    bool CloseFile(QWidget *sheet, bool ask);
    bool SaveAll(bool ask, bool allTitled, int projectSaveMode, bool forceUntitled);
    bool CloseAll();
    bool ReloadFile(QWidget *sheet, bool ask);
    static int WasFileChanged(const TFileRecord &record);
    // The state after a reload, a Save As or the external check: recorded values, read-only
    // state, modified flag and tab icon follow the file.
    void AfterReloadUpdate(TEnhancedSynEdit *edit);

    // --- dialogs ---
    void UpdateOpenSaveDialogFilters();
    // The 1-based filter entry for an extension ("*.pas", ".pas" or "pas"): the first highlighter
    // with a mask ending in it, else the "All files" entry.
    int GetDefaultFilter(const QString &extension) const;
    QString DialogFilter() const { return m_filter; }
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

    // --- hooks filled by other parts of the program ---
    // The highlighters' dialog filters in registry order (none until the registry exists).
    std::function<QList<TDialogFilterEntry>()> HighlighterFilterEntries;
    // The registry index of a document's highlighter (-1 for none).
    std::function<int(TEnhancedSynEdit *)> HighlighterIndexOf;
    // Chooses the highlighter for a file name (after Save As).
    std::function<void(TEnhancedSynEdit *, const QString &fileName)> ChooseHighlighterForFile;
    std::function<void(const QString &fileName)> AddToRecentFiles;
    // Projects: whether one is open, saving it with a save mode, closing it (asking), renaming a
    // member file, destroying the group's projects after Close all.
    std::function<bool()> ProjectIsOpen;
    std::function<bool()> ProjectModified;
    std::function<bool(int saveMode)> SaveProject;
    std::function<bool()> CloseProject;
    std::function<void(const QString &oldName, const QString &newName)> RenameInProject;
    std::function<void()> DestroyProjects;
    // Activation of the application (a project's working time counts from it).
    std::function<void()> Activated;
    // Opens the desktop's properties window of a file; false when there is none. Unset, the
    // session's file manager is asked (ShowFileManagerProperties).
    std::function<bool(const QString &fileName)> ShowDesktopFileProperties;

    double LastActivationTime = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void buildMenus();
    void checkPass();
    void recordFileInformation(TEnhancedSynEdit *edit, const QString &fileName);
    void clearFileInformation(TEnhancedSynEdit *edit);
    void writeDocument(TEnhancedSynEdit *edit, const QString &fileName);
    void showError(const QString &message) const;
    bool projectOpen() const { return ProjectIsOpen && ProjectIsOpen(); }
    QString captionOf(TEnhancedSynEdit *edit) const;
    TEnhancedSynEdit *active() const;
    TAction &action(const char *name) const;

    TfrmTavlen *m_window;
    QList<TDialogFilterEntry> m_entries;
    QString m_filter;
    QString m_openDir; // the dialogs' initial folder (cleared after each dialog)
    // While a file is read or written (the wait window lets events in), the check for changed
    // files waits until it is done.
    int m_busy = 0;
    bool m_checkWhenDone = false;
    friend class TFilesBusy;
};
