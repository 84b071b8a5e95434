/*
 * Puts the plug-in manager into the main window and answers the modules' calls back into it.
 * Construction adds the plug-in actions, the login box on the connection bar and the Plug-ins menu
 * entries. LoadPlugins creates a TPlugins, which calls RegisterPlugin, BuildMenu and AddCommand as
 * the host; these build one TWindowPart per plug-in, found by its number as a position in m_parts,
 * so registration must run in number order and come before the other two. TPluginServices answers
 * the modules from the active editor and sends their log lines, data sets and status texts to that
 * plug-in's result tab and panels. The login box choice sets the active login, which drives the
 * status panels and the copy commands.
 */
#include "plugins/ui/uPluginCommands.h"

#include "about/ui/ufrmAbout.h"
#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "ui/uWindowServices.h"
#include "tools/ui/uToolBars.h"
#include "core/uAppPaths.h"
#include "core/uDesktop.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "plugins/uOfficeExport.h"
#include "plugins/ui/uDatabaseTabSheet.h"
#include "plugins/ui/uToolBarGrip.h"
#include "resources/uMessages.h"
#include "resources/messages/msgPlugins.h"
#include "scripting/objects/uShortCutText.h"
#include "settings/uIniFile.h"
#include "settings/uSettings.h"
#include "ui/uActionList.h"
#include "ui/uQtPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

// What the window holds of one plug-in.
struct TPluginCommands::TWindowPart {
    // Guarded pointers: each becomes null if its widget is deleted elsewhere, so the checks in
    // UnregisterPlugin and ShowResultTab stay valid.
    QPointer<QWidget> Tab;
    QPointer<TfDatabaseEnhancedTabSheet> Frame;
    // Menu and ToolBar stay null when the plug-in asks for neither; every use checks them.
    QPointer<QMenu> Menu;
    QPointer<QToolBar> ToolBar;
    // The View-menu toggle for the plug-in's tool bar; UnregisterPlugin removes it from the action
    // list.
    TAction *ToolBarAction = nullptr;
    // Actions in the order AddCommand made them; the current size becomes the next action's
    // object-name suffix.
    QVector<TAction *> Commands;
    // Where this plug-in's icons start in m_images: RegisterPlugin sets it to the list's end, and
    // BuildMenu then appends ImageCount icons there.
    int FirstImage = 0;
    int ImageCount = 0;
};

// The host services the modules call: the active document through the documents, the result
// tabs and status panels through the plug-in commands. Without a document every document
// service answers a neutral value.
class TPluginServices : public TInformationClass {
public:
    // Both references are held, not owned; the owner and the document access must outlive the
    // services.
    TPluginServices(TPluginCommands &owner, TDocumentAccess &documents) : m_owner(owner), m_documents(documents) {}
    virtual ~TPluginServices() = default;

    bool IsSomeFileOpened() override { return m_documents.Count() > 0; }
    // False when no document is open, as the other editor queries answer empty values then.
    bool IsActualFileReadOnly() override { return edit() && edit()->ReadOnly(); }
    // A null QUuid when nothing is loaded or no plug-in is active.
    QUuid GetActivePlugin() override
    {
        const int p = plugins() ? plugins()->ActivePlugin() : -1;
        return p >= 0 ? plugins()->Plugin(p).Info.GUID : QUuid();
    }
    // -1 when there is no active plug-in; otherwise the ID of the login selected in the login box.
    qint32 GetActiveID() override
    {
        if (!plugins() || plugins()->ActivePlugin() < 0) return -1;
        return plugins()->Logins().GetLogin(plugins()->ActiveLogin()).ID;
    }
    // For an unknown plug-in fileName is left as the caller passed it.
    void GetPluginFileName(const QUuid &plugin, QString &fileName) override
    {
        const int p = number(plugin);
        if (p >= 0) fileName = plugins()->Plugin(p).FileName;
    }
    QStringList GetActiveText() override { return edit() ? edit()->Lines().ToStringList() : QStringList(); }
    // Buffer coordinates come back as x = character, y = line, through point().
    QPoint GetActiveCursorPos() override { return edit() ? point(edit()->CaretXY()) : QPoint(); }
    QPoint GetActiveBlockBegin() override { return edit() ? point(edit()->BlockBegin()) : QPoint(); }
    QPoint GetActiveBlockEnd() override { return edit() ? point(edit()->BlockEnd()) : QPoint(); }
    // Both checks are needed: a selection flag alone can still come with empty text.
    bool IsSomeTextSelected() override { return edit() && edit()->SelAvail() && !edit()->SelText().isEmpty(); }
    QString GetSelText() override { return edit() ? edit()->SelText() : QString(); }
    QString GetWordAtCursorPos() override { return edit() ? edit()->WordAtCursor() : QString(); }
    void ClearDBLog(const QUuid &plugin) override
    {
        if (auto *frame = m_owner.Frame(number(plugin))) frame->ClearLog();
    }
    void WriteDBLogLine(const QUuid &plugin, const QString &text, bool show) override
    {
        // Appends the line, switches the tab to its log view, then brings the tab forward; show
        // decides whether a hidden tool window is opened as well.
        const int p = number(plugin);
        auto *frame = m_owner.Frame(p);
        if (!frame) return;
        frame->AppendLog(text);
        frame->SwitchToMemo();
        m_owner.ShowResultTab(p, show);
    }
    bool SetCursorPos(const QPoint &pos) override
    {
        TEnhancedSynEdit *e = edit();
        if (!e) return false;
        // At least 1, so an empty document still has a line to clamp to.
        const int count = qMax(1, e->Lines().Count());
        bool ok = true;
        // Coordinates below 1 are raised to 1 without making the call fail; only a line past the
        // end returns false.
        TBufferCoord target{qMax(1, pos.x()), qMax(1, pos.y())};
        if (target.Line > count) {
            target.Line = count;
            target.Char = e->Lines().Count() > 0 ? int(e->Lines()[count - 1].size()) + 1 : 1;
            ok = false;
        }
        e->SetCaretXY(target);
        e->EnsureCursorPosVisible();
        return ok;
    }
    void SetDBDataSource(const QUuid &plugin, QAbstractItemModel *dataSource) override
    {
        const int p = number(plugin);
        auto *frame = m_owner.Frame(p);
        if (!frame) return;
        frame->SetDataSource(dataSource);
        // Column widths are fitted only for a real data source and only when the setting asks; a
        // null data source just empties the grid.
        if (dataSource && Settings().DBPlugins.AutoCallUnExpand) frame->UpdateColumnWidths();
        // Setting a data set always opens the tool window, unlike a column description, which only
        // selects the tab.
        m_owner.ShowResultTab(p, true);
    }
    void AddResultSetDesc(const QUuid &plugin, const QString &name, const QString &type, qint32 length,
                          bool first) override
    {
        const int p = number(plugin);
        auto *frame = m_owner.Frame(p);
        if (!frame) return;
        frame->SwitchToGrid();
        frame->AddResultSetDesc(name, type, length, first);
        m_owner.ShowResultTab(p, false);
    }
    void AddStatusBarPanel(const QUuid &plugin, qint32 width, TPanelAlignment alignment) override
    {
        if (plugins()) plugins()->AddStatusBarPanel(plugin, width, alignment);
    }
    void UpdateStatusBarPanel(const QUuid &plugin, qint32 index, const QString &text) override
    {
        // Only the panels on show belong to the caller: those of the active plug-in.
        if (!plugins() || !plugins()->HasStatusPanel(plugin, index)) return;
        if (plugins()->ActivePlugin() != number(plugin)) return;
        // The window's panel number is the plug-in's index shifted by two: plug-in panel 0 is
        // written to window panel 2.
        m_owner.m_window.SetStatusText(index + 2, text);
    }
    void HelpTOC(const QString &helpFile) override
    {
        // An empty help file name does nothing.
        if (!helpFile.isEmpty()) Desktop().OpenFile(helpFile);
    }
    bool InputQuery(const QString &caption, const QString &prompt, QString &value, bool secret) override
    {
        // A password is typed into a box that hides it; scripted prompters (tests) answer it plainly.
        if (secret && dynamic_cast<TQtPrompter *>(&Prompter())) {
            bool ok = false;
            const QString v = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Password,
                                                    value, &ok);
            // The caller's value changes only when the dialog is accepted.
            if (ok) value = v;
            return ok;
        }
        return Prompter().InputQuery(caption, prompt, value);
    }
    QString ChooseFileToOpen(const QString &caption, const QString &filter) override
    {
        TFileDialogOptions o;
        o.Caption = caption;
        o.Filter = filter;
        const QStringList files = Prompter().OpenFiles(o);
        // Only the first chosen file is returned; an empty string means the dialog was cancelled.
        return files.isEmpty() ? QString() : files.first();
    }
    void ShowMessage(const QString &text) override { Prompter().ShowMessage(text); }
    bool ChooseColor(const QString &caption, quint32 &rgb) override { return Prompter().ChooseColor(caption, rgb); }
    bool ChooseFont(const QString &caption, QString &family, qint32 &pointSize) override
    {
        TFontChoice font;
        font.Family = family;
        font.Size = pointSize;
        // family and pointSize are written back only when a font was chosen.
        if (!Prompter().ChooseFont(caption, font)) return false;
        family = font.Family;
        pointSize = font.Size;
        return true;
    }

private:
    TPlugins *plugins() const { return m_owner.Plugins(); }
    // -1 without a manager, so every caller's lookup through Frame() or part() then yields null.
    int number(const QUuid &plugin) const { return plugins() ? plugins()->IndexOf(plugin) : -1; }
    // Null when no document is open; every editor service checks this first.
    TEnhancedSynEdit *edit() const { return m_documents.Count() > 0 ? m_documents.ActiveEditor() : nullptr; }
    static QPoint point(const TBufferCoord &c) { return QPoint(c.Char, c.Line); }

    TPluginCommands &m_owner;
    TDocumentAccess &m_documents;
};

namespace {

QString toolBarSection(const QUuid &guid)
{
    // Upper case with braces, so the section name is the same whichever form the GUID arrived in;
    // saveToolBarSettings and storedToolBarPlace both build it here.
    return guid.toString(QUuid::WithBraces).toUpper();
}

// The key of a plug-in command's shortcut text (none when it does not parse).
QKeySequence pluginShortcut(const QString &text)
{
    const QKeyCombination key = TextToShortCut(text);
    // TextToShortCut gives key 0 for text it cannot read; that becomes an empty sequence, which
    // AddCommand treats as having no shortcut.
    return key.key() == Qt::Key(0) ? QKeySequence() : QKeySequence(key);
}

// Whether another enabled command holds the key: two commands on one key make Qt run neither.
bool keyTaken(const TActionList &list, const TAction &self, const QKeySequence &key)
{
    // Looks through the whole action list, built-in commands included; the command itself is
    // skipped so it never blocks its own key.
    for (const TAction *a : list.Actions())
        if (a != &self && a->isEnabled() && a->shortcuts().contains(key)) return true;
    return false;
}

void copyLines(const QStringList &lines)
{
    // JoinExportLines turns the lines into one clipboard text.
    QApplication::clipboard()->setText(JoinExportLines(lines));
}

} // namespace

// The window's action list, menus and tool-bar area must already exist, since createActions looks
// them up here. m_services is declared after the two references, so it is built once they are set.
TPluginCommands::TPluginCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents),
      m_services(std::make_unique<TPluginServices>(*this, documents))
{
    createActions();
}

TInformationClass &TPluginCommands::Services()
{
    return *m_services;
}

TPluginCommands::~TPluginCommands()
{
    // Saves the tool-bar places and frees the modules while the window parts they refer to still
    // exist.
    UnloadPlugins();
}

void TPluginCommands::createActions()
{
    TActionList &list = m_window.Actions();
    const QString cat = Msg(msg::CategoryDBPlugins);
    TAction &load = list.Add(QStringLiteral("actLoadPlugins"), Msg(msg::ActLoadPlugins), cat);
    load.OnExecute([this](TAction &) {
        // The wait cursor is set around the load and restored once it returns.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LoadPlugins();
        QApplication::restoreOverrideCursor();
    });
    // Load stays disabled while a manager exists, even one holding no plug-ins; Unload needs at
    // least one loaded plug-in.
    load.OnUpdate([this](TAction &a) { a.setEnabled(!m_plugins); });
    TAction &unload = list.Add(QStringLiteral("actUnloadPlugins"), Msg(msg::ActUnloadPlugins), cat);
    unload.OnExecute([this](TAction &) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        UnloadPlugins();
        QApplication::restoreOverrideCursor();
    });
    unload.OnUpdate([this](TAction &a) { a.setEnabled(m_plugins && m_plugins->Count() > 0); });
    TAction &show = list.Add(QStringLiteral("actShowLoadedPlugins"), Msg(msg::ActShowLoadedPlugins), cat);
    show.OnExecute([this](TAction &) {
        // The about box is modal and lives only for this call.
        TfrmAbout about(m_window.Window());
        FillAboutPage(about);
        about.ShowPage(TfrmAbout::PluginsPage);
        about.exec();
    });

    // The connection bar is one of the tool-bar area's own (place and visibility in the settings);
    // the login box and its grip go on it.
    TToolBars *bars = m_window.ToolBars();
    m_connectionBar = bars->Bar(TToolBars::Connection);
    m_logins = new QComboBox(m_connectionBar);
    m_logins->setObjectName(QStringLiteral("cbDBLogins"));
    m_logins->setFixedWidth(Settings().ToolBars.DBConnectionsWidth);
    m_connectionBar->addWidget(m_logins);
    // The grip sits next to the login box on the connection bar.
    auto *grip = new TToolBarGrip(m_logins, m_connectionBar);
    m_connectionBar->addWidget(grip);
    bars->SetConnectionBox(m_logins);
    // activated fires only on a choice made by the user; the code's own setCurrentIndex calls do
    // not emit it, which is why onNewLogin and onLogout call AddStatusBarItems themselves.
    connect(m_logins, &QComboBox::activated, this, [this] {
        m_logins->setToolTip(m_logins->currentText());
        AddStatusBarItems();
    });
    // Looked up by name rather than made here; it goes into the Plug-ins menu below.
    actShowConnection = list.Find(QStringLiteral("actShowConnection"));

    list.Add(QStringLiteral("actUnExpandRows"), Msg(msg::ActUnExpandRows), cat).OnExecute([this](TAction &) {
        if (auto *frame = ActiveFrame()) frame->UpdateColumnWidths();
    });
    // The data-grid copy commands are enabled only while the active plug-in's result tab holds a
    // data source.
    const auto dataUpdate = [this](TAction &a) { a.setEnabled(ActiveDataSet() != nullptr); };
    list.Add(QStringLiteral("actCopyDBGridAsHTML"), Msg(msg::ActCopyDBGridAsHTML), cat)
        .OnExecute([this](TAction &) { actCopyDBGridAsHTMLExecute(); }).OnUpdate(dataUpdate);
    list.Add(QStringLiteral("actCopyDBGridAsSimpleText"), Msg(msg::ActCopyDBGridAsSimpleText), cat)
        .OnExecute([this](TAction &) { actCopyDBGridAsSimpleTextExecute(); }).OnUpdate(dataUpdate);
    list.Add(QStringLiteral("actCopyDBGridAsInsert"), Msg(msg::ActCopyDBGridAsInsert), cat)
        .OnExecute([this](TAction &) { actCopyDBGridAsInsertExecute(); }).OnUpdate(dataUpdate);
    list.Add(QStringLiteral("actCopyDBGridAsMSWordTable"), Msg(msg::ActCopyDBGridAsWordTable), cat)
        .OnExecute([this](TAction &) { actCopyDBGridAsOfficeExecute(false); }).OnUpdate(dataUpdate);
    list.Add(QStringLiteral("actCopyDBGridAsMSExcelTable"), Msg(msg::ActCopyDBGridAsExcelSheet), cat)
        .OnExecute([this](TAction &) { actCopyDBGridAsOfficeExecute(true); }).OnUpdate(dataUpdate);
    // The text-grid commands pass (whole, html): whole grid or selection, HTML or plain text.
    list.Add(QStringLiteral("actCopyWholeGridAsHTML"), Msg(msg::ActCopyWholeGridAsHTML), cat)
        .OnExecute([this](TAction &) { actCopyGridExecute(true, true); });
    list.Add(QStringLiteral("actCopyWholeGridAsText"), Msg(msg::ActCopyWholeGridAsText), cat)
        .OnExecute([this](TAction &) { actCopyGridExecute(true, false); });
    list.Add(QStringLiteral("actCopyTextGridAsHTML"), Msg(msg::ActCopyTextGridAsHTML), cat)
        .OnExecute([this](TAction &) { actCopyGridExecute(false, true); });
    list.Add(QStringLiteral("actCopyTextGridAsText"), Msg(msg::ActCopyTextGridAsText), cat)
        .OnExecute([this](TAction &) { actCopyGridExecute(false, false); });

    QMenu *menu = m_window.Menu(TMainMenu::Plugins);
    menu->addAction(&load);
    menu->addAction(&unload);
    menu->addAction(&show);
    menu->addSeparator();
    menu->addAction(actShowConnection);
    menu->addAction(list.Find(QStringLiteral("actUnExpandRows")));
}

void TPluginCommands::LoadPlugins()
{
    // A second load does not reload; it only tells whether plug-ins are already there.
    if (m_plugins) {
        Prompter().ShowMessage(Msg(m_plugins->Count() > 0 ? msg::PluginsAlreadyLoaded : msg::NoPlugins));
        return;
    }
    WriteLog(Msg(msg::LogLoadPlugins));
    QTabWidget *tools = m_window.ToolWindow();
    // Registering plug-ins adds tabs to the tool window, which can move the current page; it is
    // restored after loading.
    QWidget *activePage = tools->currentWidget();
    m_plugins = std::make_unique<TPlugins>(*this, *m_services, m_window.Window());
    // Connected before loading so that logins made while the modules load already reach the login
    // box.
    connect(&m_plugins->Logins(), &TLogins::OnNewLogin, this, &TPluginCommands::onNewLogin);
    connect(&m_plugins->Logins(), &TLogins::OnLogout, this, &TPluginCommands::onLogout);
    try {
        // A load that throws keeps the plug-ins loaded so far; the error is shown and the rest of
        // the setup still runs.
        m_plugins->LoadPlugins(AppPaths().PluginsDir);
    } catch (const std::exception &e) {
        Prompter().ShowError(Msg(msg::ErrorPluginsLoading) + ExceptionMessage(e) + QLatin1String("\r\n") +
                             Msg(msg::SomePluginsNotLoaded));
    }
    if (Settings().DBPlugins.ShowToolBar) m_connectionBar->setVisible(true);
    if (activePage) tools->setCurrentWidget(activePage);
    // Lets the actions recompute their enabled states now that a manager exists.
    m_window.Actions().RequestUpdate();
}

void TPluginCommands::UnloadPlugins()
{
    if (!m_plugins) return;
    // Each plug-in's tool-bar place is saved before anything is freed, because saving needs both
    // its window part and its plug-in information.
    for (int i = 0; i < m_plugins->Count(); ++i) {
        try {
            saveToolBarSettings(i);
        } catch (const std::exception &) {
        }
    }
    m_plugins->FreePlugins();
    m_plugins.reset();
    // With the manager gone this only empties the login box.
    rebuildLoginBox();
    m_window.ClearPluginStatusPanels();
    if (Settings().DBPlugins.ShowToolBar) m_connectionBar->setVisible(false);
}

TPluginCommands::TWindowPart *TPluginCommands::part(int plugin) const
{
    // Any number outside the list gives null, which every caller checks.
    return plugin >= 0 && plugin < int(m_parts.size()) ? m_parts[plugin].get() : nullptr;
}

TfDatabaseEnhancedTabSheet *TPluginCommands::Frame(int plugin) const
{
    TWindowPart *p = part(plugin);
    return p ? p->Frame.data() : nullptr;
}

TfDatabaseEnhancedTabSheet *TPluginCommands::ActiveFrame() const
{
    return m_plugins ? Frame(m_plugins->ActivePlugin()) : nullptr;
}

QAbstractItemModel *TPluginCommands::ActiveDataSet() const
{
    TfDatabaseEnhancedTabSheet *frame = ActiveFrame();
    return frame ? frame->DataSource() : nullptr;
}

QVector<TAction *> TPluginCommands::CommandsOf(int plugin) const
{
    TWindowPart *p = part(plugin);
    return p ? p->Commands : QVector<TAction *>();
}

QMenu *TPluginCommands::PluginMenu(int plugin) const
{
    TWindowPart *p = part(plugin);
    return p ? p->Menu.data() : nullptr;
}

void TPluginCommands::ShowResultTab(int plugin, bool showWindow)
{
    TWindowPart *p = part(plugin);
    // An unknown plug-in, or one whose tab is already gone, does nothing.
    if (!p || !p->Tab) return;
    QTabWidget *tools = m_window.ToolWindow();
    // Only a hidden tool window is opened, and only when asked; the tab is selected in either
    // case.
    if (showWindow && tools->isHidden()) tools->setVisible(true);
    tools->setCurrentWidget(p->Tab);
}

void TPluginCommands::RegisterPlugin(int number, const TPlugin &plugin)
{
    auto wp = std::make_unique<TWindowPart>();
    QTabWidget *tools = m_window.ToolWindow();
    auto *tab = new QWidget(tools);
    // The number only names the widgets; the part's place in m_parts comes from the push_back
    // below.
    tab->setObjectName(QStringLiteral("tsPlugin%1").arg(number));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new TfDatabaseEnhancedTabSheet(tab);
    layout->addWidget(frame);
    tools->addTab(tab, plugin.Info.TabCaption);
    wp->Tab = tab;
    wp->Frame = frame;
    // A failed sort in the result grid is shown to the user as an error.
    connect(frame, &TfDatabaseEnhancedTabSheet::SortFailed, this, [](const QString &message) { Prompter().ShowError(message); });
    // The grids' pop-up menus hold the copy commands.
    TActionList &list = m_window.Actions();
    // With this policy each grid's added actions become its pop-up menu.
    frame->dbgSelect()->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char *name : {"actCopyDBGridAsHTML", "actCopyDBGridAsSimpleText", "actCopyDBGridAsInsert",
                             "actCopyDBGridAsMSWordTable", "actCopyDBGridAsMSExcelTable", "actUnExpandRows"})
        frame->dbgSelect()->addAction(list.Find(QLatin1String(name)));
    frame->sgGrid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char *name : {"actCopyWholeGridAsHTML", "actCopyWholeGridAsText", "actCopyTextGridAsHTML",
                             "actCopyTextGridAsText"})
        frame->sgGrid()->addAction(list.Find(QLatin1String(name)));
    // Set before BuildMenu appends this plug-in's icons, so it marks where they start.
    wp->FirstImage = int(m_images.size());
    m_parts.push_back(std::move(wp));
}

void TPluginCommands::BuildMenu(int number, const TPlugin &plugin)
{
    TWindowPart *wp = part(number);
    if (plugin.Info.WantsMenu) {
        // Every plug-in menu goes directly before "Special": a later one lands before an earlier one.
        QMenuBar *bar = m_window.MenuBar();
        auto *menu = new QMenu(plugin.MenuName, bar);
        menu->setObjectName(QStringLiteral("miPlugin%1").arg(number));
        connect(menu, &QMenu::aboutToShow, &m_window.Actions(), &TActionList::UpdateAll);
        QAction *before = m_window.Menu(TMainMenu::Special)->menuAction();
        // Inserts before the lowest-numbered earlier plug-in that has a menu. With menus for
        // plug-ins 0 and 2, plug-in 0 goes before Special and plug-in 2 before plug-in 0, giving
        // 2, 0, Special.
        for (int i = 0; i < number; ++i)
            if (part(i) && part(i)->Menu) {
                before = part(i)->Menu->menuAction();
                break;
            }
        bar->insertMenu(before, menu);
        wp->Menu = menu;
    }
    if (plugin.Info.WantsToolBar) {
        auto *bar = new QToolBar(plugin.MenuName, m_window.Window());
        bar->setObjectName(QStringLiteral("tbPlugin%1").arg(number));
        wp->ToolBar = bar;
        TAction &toggle = m_window.Actions().Add(QStringLiteral("actPluginToolBar%1").arg(number),
                                                  plugin.MenuName + Msg(msg::PluginToolBarSuffix),
                                                  QStringLiteral("_@PLUGINSHOWTB@_"));
        toggle.SetHint(toggle.text()).SetCheckable(true);
        // Checking shows the bar and unchecking hides it; the update below keeps the check in step
        // with the bar's own visibility.
        toggle.OnExecute([bar](TAction &a) { bar->setVisible(a.isChecked()); });
        toggle.OnUpdate([bar](TAction &a) { a.setChecked(!bar->isHidden()); });
        m_window.Menu(TMainMenu::View)->addAction(&toggle);
        wp->ToolBarAction = &toggle;
        // Where the bar stood when the plug-in was last unloaded; a new one gets a row of its own.
        TToolBarPlace place{TToolBars::NewRow, 0, true};
        try {
            place = storedToolBarPlace(plugin.Info.GUID);
        } catch (const std::exception &) {
        }
        m_window.ToolBars()->AddBar(bar, place);
        // Aligns the check with the bar's visibility after it is placed.
        toggle.setChecked(!bar->isHidden());
    }
    for (const QString &image : plugin.Images) {
        // Relative paths are taken from the plug-in file's folder, so "icons/a.png" next to
        // /p/x.so becomes /p/icons/a.png; paths starting with ':' (Qt resources) and absolute ones
        // stay as they are.
        const QString file = QDir::isRelativePath(image) && !image.startsWith(u':')
                                 ? QFileInfo(plugin.FileName).absoluteDir().filePath(image)
                                 : image;
        m_images << QIcon(file);
    }
    // One icon is appended per image entry, even for a file that does not load, so the count
    // matches the entries.
    wp->ImageCount = int(plugin.Images.size());
}

void TPluginCommands::AddCommand(const TPluginCommand &command)
{
    TWindowPart *wp = part(command.Plugin);
    // A command for an unregistered plug-in is dropped.
    if (!wp) return;
    if (command.IsSeparator()) {
        if (wp->Menu) wp->Menu->addSeparator();
        // A separator reaches the tool bar only when the command asks for it there.
        if (command.OnToolBar && wp->ToolBar) wp->ToolBar->addSeparator();
        return;
    }
    TAction &action = m_window.Actions().Add(
        QStringLiteral("actPlugin%1_%2").arg(command.Plugin).arg(wp->Commands.size()), command.Caption,
        QStringLiteral("_@PLUGIN@_"));
    action.SetHint(command.Hint);
    const QKeySequence shortcut = pluginShortcut(command.ShortCutText);
    action.setShortcut(shortcut);
    // The index is checked against the whole shared icon list, not this plug-in's share;
    // out-of-range values leave the command without an icon.
    if (command.ImageIndex >= 0 && command.ImageIndex < m_images.size()) action.setIcon(m_images[command.ImageIndex]);
    action.OnExecute([this, command](TAction &) {
        // The command is captured by value; it runs only while a manager exists.
        if (m_plugins) m_plugins->RunCommand(command);
    });
    // A disabled command gives its key back to the built-in commands; an enabled one takes it only
    // when no other enabled command holds it.
    action.OnUpdate([this, command, shortcut](TAction &a) {
        const bool enabled = m_plugins && m_plugins->IsCommandEnabled(command);
        a.setEnabled(enabled);
        const bool takeKey = enabled && !shortcut.isEmpty() && !keyTaken(m_window.Actions(), a, shortcut);
        a.setShortcut(takeKey ? shortcut : QKeySequence());
    });
    // Runs the update once now so the new action starts with the right enabled state and shortcut.
    action.Update();
    if (wp->Menu) wp->Menu->addAction(&action);
    if (command.OnToolBar && wp->ToolBar) wp->ToolBar->addAction(&action);
    wp->Commands << &action;
}

void TPluginCommands::UnregisterPlugin(int number)
{
    TWindowPart *wp = part(number);
    if (!wp) return;
    TActionList &list = m_window.Actions();
    // The actions are removed from the list before the menu and tool bar that show them are
    // deleted.
    for (TAction *a : wp->Commands) list.Remove(a);
    if (wp->ToolBarAction) list.Remove(wp->ToolBarAction);
    if (wp->ToolBar) m_window.ToolBars()->RemoveBar(wp->ToolBar);
    // Deleting through the guarded pointers is harmless when the widget is already gone.
    delete wp->ToolBar.data();
    delete wp->Menu.data();
    // The views let go of the plug-in's models before its code goes.
    if (wp->Frame) wp->Frame->SetDataSource(nullptr);
    delete wp->Tab.data();
    // Clamped to the list's end: with FirstImage 3, ImageCount 4 and 5 icons, only 2 are removed.
    m_images.remove(wp->FirstImage, qMin(wp->ImageCount, int(m_images.size()) - wp->FirstImage));
    // Erasing shifts every later part down by one, so their numbers drop by one too.
    m_parts.erase(m_parts.begin() + number);
    // Rebuilds the status panels, since the active plug-in may have changed.
    AddStatusBarItems();
}

void TPluginCommands::rebuildLoginBox()
{
    m_logins->clear();
    if (!m_plugins) return;
    const TLogins &logins = m_plugins->Logins();
    for (int i = 0; i < logins.GetCount(); ++i)
        if (!logins.GetLogin(i).Name.isEmpty()) m_logins->addItem(logins.GetLogin(i).Name, i);
}

void TPluginCommands::onNewLogin(int)
{
    rebuildLoginBox();
    // Selects the last item, the newest named login since rebuilding adds them in order.
    m_logins->setCurrentIndex(m_logins->count() - 1);
    m_logins->setToolTip(m_logins->currentText());
    AddStatusBarItems();
}

void TPluginCommands::onLogout(int number)
{
    // Logins are found by the index stored as item data, not by their position in the box.
    const int removed = m_logins->findData(number);
    if (removed >= 0) {
        m_logins->removeItem(removed);
        // The item before the removed one is selected; removing the first selects the new first
        // item, or none when the box is empty. From A, B, C, removing B selects A, and removing A
        // selects B.
        if (removed == 0) m_logins->setCurrentIndex(m_logins->count() > 0 ? 0 : -1);
        else m_logins->setCurrentIndex(removed - 1);
    }
    m_logins->setToolTip(m_logins->currentText());
    AddStatusBarItems();
}

void TPluginCommands::AddStatusBarItems()
{
    // The old panels are cleared first, so after an unload the status bar has no plug-in panels
    // left.
    m_window.ClearPluginStatusPanels();
    if (!m_plugins) return;
    const QVariant selected = m_logins->currentData();
    // The active login follows the login box; -1 when nothing is selected.
    m_plugins->SetActiveLogin(selected.isValid() ? selected.toInt() : -1);
    const int plugin = m_plugins->ActivePlugin();
    if (plugin < 0) return;
    for (const TPluginPanel &panel : m_plugins->Plugin(plugin).Panels) {
        // Right and Center map to themselves; any other alignment becomes left.
        const Qt::Alignment align = panel.Alignment == TPanelAlignment::Right    ? Qt::AlignRight
                                    : panel.Alignment == TPanelAlignment::Center ? Qt::AlignHCenter
                                                                                 : Qt::AlignLeft;
        m_window.AddStatusPanel(panel.Width, align);
    }
    try {
        // The plug-in's status call may throw; the error is only logged so the panels stay.
        m_plugins->CallStatusProc(plugin);
    } catch (const std::exception &e) {
        WriteLog(ExceptionMessage(e));
    }
    m_window.Actions().RequestUpdate();
}

void TPluginCommands::saveToolBarSettings(int plugin)
{
    TWindowPart *wp = part(plugin);
    if (!wp || !wp->ToolBar) return;
    const TToolBarPlace place = m_window.ToolBars()->PlaceOf(wp->ToolBar);
    TIniFile ini(AppPaths().PluginsIni);
    const QString section = toolBarSection(m_plugins->Plugin(plugin).Info.GUID);
    ini.BeginUpdate();
    ini.WriteInteger(section, QStringLiteral("ToolBarTop"), place.Top);
    ini.WriteInteger(section, QStringLiteral("ToolBarLeft"), place.Left);
    ini.WriteBool(section, QStringLiteral("ToolBarVisible"), place.Visible);
    ini.EndUpdate();
}

TToolBarPlace TPluginCommands::storedToolBarPlace(const QUuid &guid)
{
    TIniFile ini(AppPaths().PluginsIni);
    const QString section = toolBarSection(guid);
    TToolBarPlace place{TToolBars::NewRow, 0, true};
    // Visibility defaults to shown when nothing is stored.
    place.Visible = ini.ReadBool(section, QStringLiteral("ToolBarVisible"), true);
    // Top and Left are read only when ToolBarTop is stored; negative values are raised to 0.
    // Without it the bar gets a new row.
    if (ini.ValueExists(section, QStringLiteral("ToolBarTop"))) {
        place.Top = std::max(0, ini.ReadInteger(section, QStringLiteral("ToolBarTop"), 0));
        place.Left = std::max(0, ini.ReadInteger(section, QStringLiteral("ToolBarLeft"), 0));
    }
    return place;
}

void TPluginCommands::FillAboutPage(TfrmAbout &about)
{
    QVector<TAboutPluginRow> rows;
    if (m_plugins)
        for (int i = 0; i < m_plugins->Count(); ++i) {
            const TPlugin &p = m_plugins->Plugin(i);
            // Rows follow plug-in order, so a row number is also the plug-in number passed to
            // CallEnhancedInfo.
            rows.push_back({FormatMsg(msg::PluginRow, {p.Info.Description, p.Info.VersionText}), p.FileName,
                            p.Info.HasEnhancedInfo});
        }
    about.SetPluginRows(rows, m_plugins != nullptr);
    about.EnhancedInfo = [this](int row) {
        try {
            if (m_plugins) m_plugins->CallEnhancedInfo(row);
        } catch (const std::exception &e) {
            // An error from the plug-in's info call is shown instead of leaving the about box.
            Prompter().ShowError(ExceptionMessage(e));
        }
    };
}

void TPluginCommands::actCopyDBGridAsHTMLExecute()
{
    QAbstractItemModel *model = ActiveDataSet();
    if (!model) return;
    TExportLines out(TExportLines::AsText);
    GetDBGridToHTMLTable(*model, out);
    QApplication::clipboard()->setText(out.Text());
}

void TPluginCommands::actCopyDBGridAsSimpleTextExecute()
{
    const TDBPluginRecord &s = Settings().DBPlugins;
    QAbstractItemModel *model = ActiveDataSet();
    if (!model) return;
    TExportLines out(TExportLines::AsText);
    GetDBGridToText(*model, s.DBSimpleTextSeparator, s.DBSeparatorEOF, out);
    QApplication::clipboard()->setText(out.Text());
}

void TPluginCommands::actCopyDBGridAsInsertExecute()
{
    QAbstractItemModel *model = ActiveDataSet();
    if (!model) return;
    QString table;
    // Cancelling the table-name prompt copies nothing.
    if (!Prompter().InputQuery(Msg(msg::TableNameCaption), Msg(msg::TableNamePrompt), table)) return;
    TExportLines out(TExportLines::AsText);
    GetDBGridToInsertCommand(*model, table, Settings().DBPlugins.DateTimeFormat, out);
    QApplication::clipboard()->setText(out.Text());
}

void TPluginCommands::actCopyDBGridAsOfficeExecute(bool excel)
{
    QAbstractItemModel *model = ActiveDataSet();
    if (!model) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The file goes into the writable cache folder, created when missing; a time stamp down to
        // milliseconds keeps successive exports apart.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(
            QStringLiteral("result-%1.%2").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")),
                                               excel ? QStringLiteral("xlsx") : QStringLiteral("docx")));
        if (excel) WriteXlsx(*model, file);
        else WriteDocx(*model, file);
        // A file that cannot be opened becomes an error, shown like a failed write.
        if (!Desktop().OpenFile(file))
            throw ETavlenError(Msg(excel ? msg::CannotOpenExcelSheet : msg::CannotOpenWordTable));
    } catch (const std::exception &e) {
        // The cursor is restored on the error path before the message, and after success below.
        QApplication::restoreOverrideCursor();
        Prompter().ShowError(Msg(msg::ErrorDuringOperation) + ExceptionMessage(e));
        return;
    }
    QApplication::restoreOverrideCursor();
}

void TPluginCommands::actCopyGridExecute(bool whole, bool html)
{
    TfDatabaseEnhancedTabSheet *frame = ActiveFrame();
    if (!frame) return;
    // Whole grid or only the selection; the separator settings apply to the plain-text form.
    const QVector<QStringList> cells = whole ? frame->WholeGridCells() : frame->SelectedGridCells();
    const TDBPluginRecord &s = Settings().DBPlugins;
    copyLines(html ? GetStringGridToHTML(cells) : GetStringGridToSimpleText(cells, s.SGSimpleTextSeparator, s.SGSeparatorEOF));
}
