#pragma once
// What the document, file, encoding and highlighter commands need of the main window, and no
// more: its command list and menus, the document tab control, the status bar, the encoding mode,
// the state of the check for files changed outside, the untitled counter, the ruler, the tab
// icons and the window itself as the parent of dialogs. TfrmTavlen implements it.
#include <QString>
#include <QStringList>

class QMenu;
class QTabWidget;
class QWidget;
class TActionList;
class TImageList;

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
    // The document tabs (pcMain).
    virtual QTabWidget *DocumentTabs() = 0;

    // The status bar: panel 0 position, 1 modified marker, plug-in panels, file name last.
    virtual void SetStatusText(int panel, const QString &text) = 0;
    virtual int StatusPanelCount() const = 0;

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

    // The ruler shown over the current document (null before the first activation).
    virtual QWidget *RulerBar() = 0;
    // The tab icons: three groups (saved, modified, read-only) over the highlighter icons.
    virtual const TImageList &TabImages() const = 0;
};
