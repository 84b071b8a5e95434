#pragma once
// The header a Tavlen plug-in includes. A plug-in is a shared object (*.so) under the program's
// Plugins/ folder, built against the same Qt as the editor, that exports C functions:
//
//   GetInformation(TPluginInformation *info, QObject *applicationWindow, TInformationClass *host)
//       always; fills the record; the host object stays valid until the plug-in is unloaded
//   GetMenuName(QString *name)            when WantsMenu or WantsToolBar is set
//   GetMenuImages(QStringList *images)    the same; image files (or resource paths) of the commands
//   GetMenuItems(TBuildMenuProc proc, void *data)   the same; calls proc once per command
//   EnhancedInfo()                        when HasEnhancedInfo is set
//   the procedures the record and the menu items name (see the typedefs below)
//
// Texts are QString and lists QStringList: host and plug-in share Qt's allocator, so either side
// may keep what the other made. A data set is a QAbstractItemModel whose horizontal header holds
// the field names (Qt::DisplayRole) and each field's QMetaType id (Qt::UserRole); a null value is
// a null QVariant.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtGlobal>

class QAbstractItemModel;
class QObject;

// The only interface version the host accepts.
inline constexpr qint32 TavlenPluginInterfaceVersion = 1;

struct TPluginInformation {
    qint32 Reserved = 0;           // not read by the host
    qint32 Version = 0;            // TavlenPluginInterfaceVersion
    QString Description;           // shown in the list of loaded plug-ins
    QString VersionText;           // shown beside the description
    bool HasEnhancedInfo = false;  // the module exports EnhancedInfo
    QUuid GUID;                    // no two loaded plug-ins may share it
    QString AfterLoadSettingsProc; // export called after the plug-in's settings are loaded
    QString BeforeUnloadProc;      // export called before the plug-ins are unloaded
    bool WantsMenu = false;        // a top-level menu
    bool WantsToolBar = false;     // a tool bar
    QString TabCaption;            // caption of the plug-in's result tab
    QString AfterRegisterProc;     // export called right after the plug-in is registered
    QString StatusBarProc;         // export called whenever the status bar shows its panels
};

// Command kinds of a menu item.
enum TPluginCommandKind : quint8 {
    pckProcedure = 1, // void Proc()
    pckLogin = 2,     // qint32 Proc(QString *loginName, qint32 *loginID): 0 = a login was opened
    pckLogout = 3,    // qint32 Proc(qint32 loginID): 0 = the login was closed
};

enum class TPanelAlignment : qint32 { Left = 0, Right = 1, Center = 2 };

// The editor's services. The slot order is fixed: new services are only ever appended.
// A plug-in GUID argument names the calling plug-in. Without an open document the services that
// read it answer neutral values (false, empty, (0, 0)).
class TInformationClass {
public:
    virtual bool IsSomeFileOpened() = 0;
    virtual bool IsActualFileReadOnly() = 0;
    // The plug-in that owns the login selected in the connection box (null GUID: none).
    virtual QUuid GetActivePlugin() = 0;
    // The ID of the selected login (-1: none).
    virtual qint32 GetActiveID() = 0;
    // Sets FileName to the module file of that plug-in; unchanged when no plug-in has the GUID.
    virtual void GetPluginFileName(const QUuid &plugin, QString &fileName) = 0;
    // The active document's lines (a copy).
    virtual QStringList GetActiveText() = 0;
    // Caret, selection start and end as (column, line), counted from 1.
    virtual QPoint GetActiveCursorPos() = 0;
    virtual QPoint GetActiveBlockBegin() = 0;
    virtual QPoint GetActiveBlockEnd() = 0;
    virtual bool IsSomeTextSelected() = 0;
    virtual QString GetSelText() = 0;
    virtual QString GetWordAtCursorPos() = 0;
    // The text view of the plug-in's result tab.
    virtual void ClearDBLog(const QUuid &plugin) = 0;
    virtual void WriteDBLogLine(const QUuid &plugin, const QString &text, bool show) = 0;
    // Moves the caret; false (caret at the end of the last line) when the line lies beyond it.
    virtual bool SetCursorPos(const QPoint &pos) = 0;
    // Binds the result tab's data grid to a data set (null: back to the text view). The plug-in
    // keeps owning the model and calls this with null before it deletes it.
    virtual void SetDBDataSource(const QUuid &plugin, QAbstractItemModel *dataSource) = 0;
    // One row of the field summary; First starts a new summary.
    virtual void AddResultSetDesc(const QUuid &plugin, const QString &name, const QString &type, qint32 length,
                                  bool first) = 0;
    // Only while the plug-in loads (from AfterRegisterProc or AfterLoadSettingsProc).
    virtual void AddStatusBarPanel(const QUuid &plugin, qint32 width, TPanelAlignment alignment) = 0;
    virtual void UpdateStatusBarPanel(const QUuid &plugin, qint32 index, const QString &text) = 0;
    virtual void HelpTOC(const QString &helpFile) = 0;

    // --- appended services: the editor's own dialogs, which tests can answer ---
    // An input box; Secret hides the typed text. False when cancelled (Value unchanged).
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value, bool secret) = 0;
    // A file to open ("Name (*.a)|*.a" filter pairs); empty when cancelled.
    virtual QString ChooseFileToOpen(const QString &caption, const QString &filter) = 0;
    virtual void ShowMessage(const QString &text) = 0;
    // Colour chooser (0xRRGGBB); false when cancelled.
    virtual bool ChooseColor(const QString &caption, quint32 &rgb) = 0;
    // Font chooser (family and size in points); false when cancelled.
    virtual bool ChooseFont(const QString &caption, QString &family, qint32 &pointSize) = 0;

protected:
    // The host owns the object; a plug-in never deletes it.
    ~TInformationClass() = default;
};

// The menu callback handed to GetMenuItems with its data pointer. Caption "-" is a separator;
// ShortCut is menu text such as "Ctrl+Shift+F5"; ImageIndex counts within GetMenuImages' list
// (-1: none); UpdateProcName names a bool Proc() that tells whether the command is enabled.
using TBuildMenuProc = void (*)(void *data, const QString &caption, const QString &shortCut, const QString &hint,
                                const QString &procName, const QString &updateProcName, quint8 kind,
                                qint32 imageIndex, bool onToolBar);

using TGetInformationProc = void (*)(TPluginInformation *info, QObject *applicationWindow, TInformationClass *host);
using TGetMenuNameProc = void (*)(QString *name);
using TGetMenuImagesProc = void (*)(QStringList *images);
using TGetMenuItemsProc = void (*)(TBuildMenuProc proc, void *data);
using TPluginProc = void (*)();
using TPluginLoginProc = qint32 (*)(QString *loginName, qint32 *loginID);
using TPluginLogoutProc = qint32 (*)(qint32 loginID);
using TPluginUpdateProc = bool (*)();

#define TAVLEN_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
