// The file commands of the main window: open, save, save as, save all, close, close all, reload,
// the read-only attribute, the file name and properties, and the line-break style.
#include "app/uFiles.h"

#include "core/uPrompter.h"
#include "core/uUtils.h"
#include "app/uDocuments.h"
#include "ui/uWindowServices.h"
#include "app/ufrmFileProperties.h"
#include "encoding/uFileText.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QUrl>
#ifdef TAVLEN_HAS_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

TAction &TFiles::action(const char *name) const
{
    return m_window.Actions()[QLatin1String(name)];
}

void TFiles::createActions()
{
    TActionList &list = m_window.Actions();
    const QString file = Msg(msg::CategoryFile);
    TDocuments *docs = &m_documents;
    auto anyTab = [docs](TAction &a) { a.setEnabled(docs->Count() > 0); };
    auto current = [this](TAction &a) { a.setEnabled(active() != nullptr); };
    auto titled = [docs](TAction &a) { a.setEnabled(docs->ActiveDocument() && !docs->ActiveDocument()->Untitled()); };

    list.Add(QStringLiteral("actOpenFile"), Msg(msg::ActOpenFile), file)
        .SetShortcutText(QStringLiteral("Ctrl+O"))
        .OnExecute([this](TAction &) { actOpenFileExecute(); });
    list.Add(QStringLiteral("actSaveFile"), Msg(msg::ActSaveFile), file)
        .SetShortcutText(QStringLiteral("Ctrl+S"))
        .OnExecute([this](TAction &) { actSaveFileExecute(); })
        .OnUpdate([this](TAction &a) { a.setEnabled(active() && !active()->ReadOnly()); });
    list.Add(QStringLiteral("actSaveAs"), Msg(msg::ActSaveAs), file)
        .OnExecute([this](TAction &) {
            if (active()) SaveFileAs(active());
        })
        .OnUpdate(anyTab);
    list.Add(QStringLiteral("actSaveAll"), Msg(msg::ActSaveAll), file)
        .OnExecute([this](TAction &) { SaveAll(false, true, 3, projectOpen()); })
        .OnUpdate([this, docs](TAction &a) {
            bool any = projectOpen() && m_projects->IsModified();
            for (int i = 0; i < docs->Count() && !any; ++i)
                any = docs->Editor(i) && docs->Editor(i)->Modified();
            a.setEnabled(any);
        });
    list.Add(QStringLiteral("actCloseFile"), Msg(msg::ActCloseFile), file)
        .SetShortcutText(QStringLiteral("Ctrl+F4"))
        .OnExecute([this](TAction &) {
            if (TDocument *document = m_documents.CurrentTabDocument()) CloseFile(document, true);
        })
        .OnUpdate(anyTab);
    list.Add(QStringLiteral("actCloseAll"), Msg(msg::ActCloseAll), file)
        .OnExecute([this](TAction &) { CloseAll(); })
        .OnUpdate(anyTab);
    list.Add(QStringLiteral("actReloadFile"), Msg(msg::ActReloadFile), file)
        .OnExecute([this](TAction &) {
            if (TDocument *document = m_documents.CurrentTabDocument()) ReloadFile(document, true);
        })
        .OnUpdate(titled);
    list.Add(QStringLiteral("actSwapReadOnlyAttribute"), Msg(msg::ActSwapReadOnlyAttribute), file)
        .OnExecute([this](TAction &) { actSwapReadOnlyAttributeExecute(); })
        .OnUpdate(titled);
    list.Add(QStringLiteral("actCopyActualFileName"), Msg(msg::ActCopyActualFileName), file)
        .OnExecute([this](TAction &) {
            if (active()) QApplication::clipboard()->setText(ActiveFileName());
        })
        .OnUpdate(current);
    list.Add(QStringLiteral("actShowFileProperties"), Msg(msg::ActShowFileProperties), file)
        .OnExecute([this](TAction &) { actShowFilePropertiesExecute(); })
        .OnUpdate(titled);

    const struct {
        const char *name;
        const char *caption;
        int style;
    } breaks[] = {{"actWindowsLineBreak", msg::ActWindowsLineBreak, lbsWindows},
                  {"actUNIXLineBreak", msg::ActUNIXLineBreak, lbsUnix},
                  {"actMacLineBreak", msg::ActMacLineBreak, lbsMacintosh}};
    for (const auto &b : breaks) {
        TAction &a = list.Add(QLatin1String(b.name), Msg(b.caption), file);
        a.Tag = b.style;
        a.SetCheckable(true)
            .OnExecute([this, style = b.style](TAction &) { SetLineBreakStyle(style); })
            .OnUpdate([this](TAction &act) {
                act.setEnabled(active() != nullptr);
                act.setChecked(active() && active()->Lines().LineBreakStyle() == act.Tag);
            });
    }
}

void TFiles::buildMenus()
{
    QMenu *file = m_window.Menu(TMainMenu::File);
    QAction *quit = m_window.Actions().Find(QStringLiteral("actQuit"));
    if (quit && !file->actions().contains(quit)) quit = nullptr;
    auto add = [&](const char *name) { file->insertAction(quit, &action(name)); };
    for (const char *name : {"actOpenFile", "actSaveFile", "actSaveAs", "actSaveAll"}) add(name);
    file->insertSeparator(quit);
    for (const char *name : {"actReloadFile", "actCloseFile", "actCloseAll"}) add(name);
    file->insertSeparator(quit);
    auto *breaks = new QMenu(Msg(msg::MenuLineBreaks), file);
    breaks->setObjectName(QStringLiteral("miLineBreaks"));
    for (const char *name : {"actWindowsLineBreak", "actUNIXLineBreak", "actMacLineBreak"}) breaks->addAction(&action(name));
    connect(breaks, &QMenu::aboutToShow, &m_window.Actions(), &TActionList::UpdateAll);
    file->insertMenu(quit, breaks);
    for (const char *name : {"actSwapReadOnlyAttribute", "actCopyActualFileName", "actShowFileProperties"}) add(name);
    if (quit) file->insertSeparator(quit);
}

void TFiles::actOpenFileExecute()
{
    TFileDialogOptions options;
    options.Filter = m_filter;
    options.MultiSelect = true;
    options.InitialDir = m_openDir;
    TEnhancedSynEdit *edit = active();
    if (!edit || Settings().System.DefaultAllFiles)
        options.FilterIndex = GetDefaultFilter(QStringLiteral("*.*"));
    else
        options.FilterIndex = GetDefaultFilter(QFileInfo(ActiveFileName()).suffix());
    const QStringList files = Prompter().OpenFiles(options);
    // The next dialog opens where the user last was.
    m_openDir.clear();
    for (const QString &f : files) m_window.OpenOrSwitchFile(f);
}

void TFiles::actSaveFileExecute()
{
    TEnhancedSynEdit *edit = active();
    if (!edit) return;
    if (documentOf(edit).Untitled())
        SaveFileAs(edit);
    else
        SaveFile(false, edit);
}

void TFiles::actSwapReadOnlyAttributeExecute()
{
    TEnhancedSynEdit *edit = active();
    if (!edit) return;
    const QString name = documentOf(edit).FileName();
    if (name.isEmpty()) {
        Prompter().MessageDlg(Msg(msg::FileIsNotSaved), TMsgDlgType::Information, mbOK);
        return;
    }
    if (edit->Modified() && !edit->ReadOnly() && !IfModifiedAskAndSaveFile(edit, false)) return;
    if (SwapReadOnlyAttribute(name) != 0) {
        Prompter().ShowError(Msg(msg::CannotSwapReadOnly));
        return;
    }
    if (TDocument *document = m_documents.DocumentOf(edit)) ReloadFile(document, false);
}

bool ShowFileManagerProperties(const QString &fileName)
{
#ifdef TAVLEN_HAS_DBUS
    // The freedesktop.org file manager interface (Nautilus, Dolphin, Nemo, Caja...).
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service)) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       service, QStringLiteral("ShowItemProperties"));
    call << QStringList{QUrl::fromLocalFile(fileName).toString()} << QString();
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
#else
    Q_UNUSED(fileName);
    return false;
#endif
}

void TFiles::actShowFilePropertiesExecute()
{
    TEnhancedSynEdit *edit = active();
    if (!edit || documentOf(edit).Untitled()) return;
    const QString name = documentOf(edit).FileName();
    // The desktop's own window when there is one, else ours.
    if (m_propertiesViewer ? m_propertiesViewer->ShowProperties(name) : ShowFileManagerProperties(name)) return;
    if (!TfrmFileProperties::Execute(name, m_window.Window()))
        Prompter().ShowError(Msg(msg::CannotOpenFileProperties));
}

void TFiles::SetLineBreakStyle(int style)
{
    TEnhancedSynEdit *edit = active();
    if (!edit) return;
    edit->Lines().SetLineBreakStyle(style);
    documentOf(edit).ChangeFinalLineBreak(style);
    edit->SetModified(true);
    m_window.Actions().RequestUpdate();
}
