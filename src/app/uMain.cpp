/*
 * Builds and runs the main window: the tab panels and splitters, the status bar with its plugin
 * panels, the menus and the command objects that work on the documents. The constructor lays out
 * panels, the status bar, the shell actions and the menus before it creates the document commands,
 * which add to menus and panels that already exist. FormActivate runs only after a start sequence
 * has been queued, by the first paint or by a 300 ms timer after showing; an activation in between
 * runs it at once, and FirstActivation guards each path. Closing calls FormCloseQuery at most once
 * at a time, and dropped local files go to WMDropFiles.
 */
#include "app/uMain.h"

#include "ui/uAncestor.h"
#include "core/uLog.h"
#include "core/uStartupTiming.h"
#include "app/uDocumentBlockTarget.h"
#include "app/uDocuments.h"
#include "editor/uEditorEnvironment.h"
#include "settings/uStringSaving.h"
#include "texttools/ui/uBlockActions.h"
#include "texttools/ui/ufrmSortCommand.h"
#include "encoding/ui/uEncodingCommands.h"
#include "highlighters/ui/uHighlighterCommands.h"
#include "templates/ui/uTemplateCommands.h"
#include "tools/ui/uToolCommands.h"
#include "app/uViewCommands.h"
#include "tools/ui/uToolBars.h"
#include "app/uRecovery.h"
#include "printing/ui/uPrintCommands.h"
#include "plugins/ui/uPluginCommands.h"
#include "news/ui/uNewsCommands.h"
#include "app/uFiles.h"
#include "ui/uLookAndFeel.h"
#include "clipboard/ui/uClipboardCommands.h"
#include "search/ui/uSearchCommands.h"
#include "settings/ui/uSettingsDialogCommands.h"
#include "help/ui/uHelpCommands.h"
#include "desktop/ui/uDesktopCommands.h"
#include "help/uHelpInterface.h"
#include "app/uSingleInstance.h"
#include "texttools/ui/uTextToolCommands.h"
#include "workspace/ui/uWorkspaceCommands.h"
#include "resources/uMessages.h"
#include "settings/ui/uSettingsCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>


// Panel 1 of the status bar: "*" or " ", drawn as the modified image when it holds "*".
class TModifiedPanel : public QWidget {
public:
    // m_images refers to the list passed in, so that list must outlive the panel.
    TModifiedPanel(const TImageList &images, QWidget *parent) : QWidget(parent), m_images(images)
    {
        // Fixed width, so the panels to its right do not move when its text changes.
        setFixedWidth(20);
        setObjectName(QStringLiteral("StatusPanel1"));
    }
    QString Text() const { return m_text; }
    void SetText(const QString &text)
    {
        // Repaints only when the text really changes.
        if (text == m_text) return;
        m_text = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Only the exact text "*" draws the image at the top-left corner; any other text,
        // including the initial single space, is drawn centred.
        if (m_text == QLatin1String("*"))
            p.drawPixmap(0, 0, m_images.Image(mainimages::Modified));
        else
            p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    const TImageList &m_images;
    QString m_text = QStringLiteral(" ");
};

TfrmTavlen::TfrmTavlen(const QStringList &params, QWidget *parent) : QMainWindow(parent), Params(params)
{
    setObjectName(QStringLiteral("frmTavlen"));
    // Images come before BuildStatusBar, whose modified panel keeps a reference to them, and the
    // action list before the shell actions and menus that are added to it.
    MainImages = BuildMainImageList();
    ActionList = new TActionList(this);
    // A window never placed before: three quarters of the screen, centred.
    const QRect first = FirstStartGeometry(PrimaryScreenArea());
    resize(first.size());
    move(first.topLeft());
    startuptiming::Mark("window images");
    // Order matters: CreateDocumentCommands uses pcMain, pcProject, tsWorkspace, the menus and the
    // action list that the steps before it build.
    BuildPanels();
    BuildStatusBar();
    CreateShellActions();
    BuildMenus();
    startuptiming::Mark("panels, menus");
    CreateDocumentCommands();
    startuptiming::Mark("document commands");
    // FormCreate runs inside the form log's creation record.
    formlog::Create(objectName(), [this] { FormCreate(); });
}

TfrmTavlen::~TfrmTavlen()
{
    formlog::DestroyBefore(objectName());
    // FormDestroy runs while the document commands still exist; they are freed only after the form
    // log has recorded the destruction.
    FormDestroy();
    formlog::DestroyAfter(objectName());
    FreeDocumentCommands();
}

void TfrmTavlen::BuildPanels()
{
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setDocumentMode(true);
    pcMain->setMovable(true);

    pcProject = new QTabWidget(this);
    pcProject->setObjectName(QStringLiteral("pcProject"));
    pcProject->setTabPosition(QTabWidget::South);
    pcProject->setMinimumWidth(70);
    tsProject = new QWidget(pcProject);
    tsProject->setObjectName(QStringLiteral("tsProject"));
    tsProject->setLayout(new QVBoxLayout);
    tsProject->layout()->setContentsMargins(0, 0, 0, 0);
    tsWorkspace = new QWidget(pcProject);
    tsWorkspace->setObjectName(QStringLiteral("tsWorkspace"));
    tsWorkspace->setLayout(new QVBoxLayout);
    tsWorkspace->layout()->setContentsMargins(0, 0, 0, 0);
    pcProject->addTab(tsProject, Msg(msg::PageProject));
    pcProject->addTab(tsWorkspace, Msg(msg::PageComputer));
    // The project pane and the lower pane start hidden.
    pcProject->hide();

    pcEnhanced = new QTabWidget(this);
    pcEnhanced->setObjectName(QStringLiteral("pcEnhanced"));
    tsOutput = new QWidget(pcEnhanced);
    tsOutput->setObjectName(QStringLiteral("tsOutput"));
    tsOutput->setLayout(new QVBoxLayout);
    tsOutput->layout()->setContentsMargins(0, 0, 0, 0);
    tsBookmarks = new QWidget(pcEnhanced);
    tsBookmarks->setObjectName(QStringLiteral("tsBookmarks"));
    tsBookmarks->setLayout(new QVBoxLayout);
    tsBookmarks->layout()->setContentsMargins(0, 0, 0, 0);
    pcEnhanced->addTab(tsOutput, Msg(msg::PageOutput));
    pcEnhanced->addTab(tsBookmarks, Msg(msg::PageBookmarks));
    pcEnhanced->hide();

    splEnhanced = new QSplitter(Qt::Vertical, this);
    splEnhanced->setObjectName(QStringLiteral("splEnhanced"));
    splEnhanced->addWidget(pcMain);
    splEnhanced->addWidget(pcEnhanced);
    splEnhanced->setStretchFactor(0, 1);
    // pcMain takes all the extra height and cannot be collapsed, so the documents stay visible
    // however the splitter is dragged.
    splEnhanced->setCollapsible(0, false);

    splTreeView = new QSplitter(Qt::Horizontal, this);
    splTreeView->setObjectName(QStringLiteral("splTreeView"));
    splTreeView->addWidget(pcProject);
    splTreeView->addWidget(splEnhanced);
    splTreeView->setStretchFactor(1, 1);
    splTreeView->setCollapsible(1, false);
    // Starting widths 150 and 433; stretch factor 1 gives any extra width to the editor side.
    splTreeView->setSizes({150, 433});
    setCentralWidget(splTreeView);
}

void TfrmTavlen::BuildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    m_posPanel = new QLabel(bar);
    m_posPanel->setObjectName(QStringLiteral("StatusPanel0"));
    // Room for line 1,234,567 at column 12,345.
    m_posPanel->setFixedWidth(m_posPanel->fontMetrics().horizontalAdvance(QStringLiteral("0000000:00000")) + 16);
    m_posPanel->setAlignment(Qt::AlignCenter);
    m_modifiedPanel = new TModifiedPanel(MainImages, bar);
    m_pluginPanels = new QWidget(bar);
    auto *pl = new QHBoxLayout(m_pluginPanels);
    pl->setContentsMargins(0, 0, 0, 0);
    // A long path is shortened in the middle (the whole of it is the tool tip), so that it never
    // widens the window.
    m_fileNamePanel = new TElidedLabel(bar);
    m_fileNamePanel->setObjectName(QStringLiteral("StatusPanelFileName"));
    bar->addWidget(m_posPanel);
    bar->addWidget(m_modifiedPanel);
    bar->addWidget(m_pluginPanels);
    // Stretch 1: the file name panel takes the width that the fixed panels leave.
    bar->addWidget(m_fileNamePanel, 1);
}

int TfrmTavlen::StatusPanelCount() const
{
    // Panels: 0 the position, 1 the modified mark, then the plugin labels, last the file name.
    // With two plugin labels the count is 5 and the file name is panel 4.
    return 3 + int(m_pluginLabels.size());
}

// The file name is tested before the plugin labels, so the last index always means the file name.
// Example: with one plugin label, panel 2 is that label and panel 3 the file name; an index past
// the last changes nothing.
void TfrmTavlen::SetStatusText(int panel, const QString &text)
{
    if (panel == 0) m_posPanel->setText(text);
    else if (panel == 1) m_modifiedPanel->SetText(text);
    else if (panel == StatusPanelCount() - 1) {
        m_fileNamePanel->setText(text);
        m_fileNamePanel->setToolTip(text);
    }
    else if (panel - 2 < m_pluginLabels.size()) m_pluginLabels[panel - 2]->setText(text);
}

QString TfrmTavlen::StatusText(int panel) const
{
    if (panel == 0) return m_posPanel->text();
    if (panel == 1) return m_modifiedPanel->Text();
    if (panel == StatusPanelCount() - 1) return m_fileNamePanel->text();
    // Indexes below 0 and past the last panel give an empty string.
    if (panel >= 2 && panel - 2 < m_pluginLabels.size()) return m_pluginLabels[panel - 2]->text();
    return {};
}

// The new label comes after the earlier plugin labels, so it becomes panel 2 plus their number,
// and the file name panel moves one index up.
QLabel *TfrmTavlen::AddStatusPanel(int width, Qt::Alignment alignment)
{
    auto *label = new QLabel(m_pluginPanels);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    m_pluginPanels->layout()->addWidget(label);
    m_pluginLabels << label;
    return label;
}

void TfrmTavlen::ClearPluginStatusPanels()
{
    // Deleting the labels also takes them out of the layout; the file name becomes panel 2 again.
    qDeleteAll(m_pluginLabels);
    m_pluginLabels.clear();
}

void TfrmTavlen::CreateShellActions()
{
    // Quit goes through close(), so closeEvent and its query still decide.
    ActionList->Add(QStringLiteral("actQuit"), Msg(msg::ActQuit), QStringLiteral("File"))
        .SetHint(Msg(msg::ActQuitHint))
        .OnExecute([this](TAction &) { close(); });
    ActionList->Add(QStringLiteral("actAlwaysOnTop"), Msg(msg::ActAlwaysOnTop), QStringLiteral("View"))
        .SetCheckable(true)
        .OnExecute([this](TAction &a) { SetAlwaysOnTop(a.isChecked()); });
}

void TfrmTavlen::BuildMenus()
{
    QMenuBar *bar = menuBar();
    auto add = [&](QMenu *&menu, const char *name, const char *caption) {
        menu = bar->addMenu(Msg(caption));
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        connect(menu, &QMenu::aboutToShow, ActionList, &TActionList::UpdateAll);
    };
    add(miSystem, "miSystem", msg::MenuFile);
    add(miEdit, "miEdit", msg::MenuEdit);
    add(miSearch, "miSearch", msg::MenuSearch);
    add(miView, "miView", msg::MenuView);
    add(miProject, "miProject", msg::MenuProject);
    add(miCompile, "miCompile", msg::MenuCompile);
    add(miSpecial, "miSpecial", msg::MenuSpecial);
    add(miPlugins, "miPlugins", msg::MenuPlugins);
    add(miSettings, "miSettings", msg::MenuSettings);
    add(miHelp, "miHelp", msg::MenuHelp);
    miSystem->addAction(&(*ActionList)[QStringLiteral("actQuit")]);
    miView->addAction(&(*ActionList)[QStringLiteral("actAlwaysOnTop")]);
    m_settingsCommands = new TSettingsCommands(*ActionList, *this, this);
    miSettings->addAction(m_settingsCommands->actSaveSettingsNow);
}

// Changing the window flags hides a visible window, so it is shown again; the action's check is
// set here so that calls from elsewhere keep the menu and the window in step.
void TfrmTavlen::SetAlwaysOnTop(bool onTop)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) show();
    (*ActionList)[QStringLiteral("actAlwaysOnTop")].setChecked(onTop);
}

void TfrmTavlen::contextMenuEvent(QContextMenuEvent *event)
{
    // The window's own menu (its frame, status bar and tool-bar area).
    QMenu menu(this);
    menu.addAction(&(*ActionList)[QStringLiteral("actAlwaysOnTop")]);
    // Right-clicking the tool-bar area offers its bars too.
    ActionList->UpdateAll();
    menu.addSeparator();
    for (TAction *a : ActionList->Actions())
        if (a->Category == Msg(msg::CategoryShow)) menu.addAction(a);
    menu.exec(event->globalPos());
}

void TfrmTavlen::SetSingleInstance(TSingleInstance *instance)
{
    m_singleInstance = instance;
    if (!instance) return;
    // The single-instance service asks for the caption, passes on what another start sends
    // (WMCopyData) and raises this window.
    instance->CaptionProvider = [this] { return windowTitle(); };
    instance->OnOpen = [this](const QByteArray &payload) { WMCopyData(payload); };
    instance->OnRaise = [this] { BringToFront(); };
}

void TfrmTavlen::BringToFront()
{
    // A minimized window is restored first; raise and activateWindow then bring it to the front.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

bool TfrmTavlen::event(QEvent *e)
{
    // Each event passes through the form log, which calls the base handler; while FirstActivation
    // holds, a paint queues the start sequence.
    const bool handled = formlog::Event(this, e, [this](QEvent *ev) { return QMainWindow::event(ev); });
    if (e->type() == QEvent::Paint && FirstActivation) QueueStartSequence();
    return handled;
}

void TfrmTavlen::QueueStartSequence()
{
    // Queued at most once; the zero-delay timer runs FormActivate after the paint has been
    // handled, unless activation has run it first.
    if (m_startSequenceQueued) return;
    m_startSequenceQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (FirstActivation) FormActivate();
    });
}

void TfrmTavlen::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // Activation may come before the first paint: the start sequence still waits for it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && FirstActivation && m_startSequenceQueued) FormActivate();
}

void TfrmTavlen::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Without a window manager the window may never be activated, and a display that never
    // exposes it never paints it: the start sequence runs anyway.
    if (FirstActivation)
        QTimer::singleShot(300, this, [this] {
            if (FirstActivation) QueueStartSequence();
        });
}

void TfrmTavlen::closeEvent(QCloseEvent *e)
{
    // Once accepted, later close events pass without asking again.
    if (m_closeAccepted) {
        e->accept();
        return;
    }
    // A close that arrives while FormCloseQuery is still running is refused, so the query is never
    // nested.
    if (m_closing) {
        e->ignore();
        return;
    }
    m_closing = true;
    const bool canClose = FormCloseQuery();
    m_closing = false;
    if (canClose) {
        m_closeAccepted = true;
        e->accept();
    } else {
        e->ignore();
    }
}

namespace {

// The local files a drag carries (none for a text drag).
QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    // Only local files count; a text drag or one of remote URLs gives an empty list, so the window
    // does not accept it.
    if (!data || !data->hasUrls()) return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

} // namespace

void TfrmTavlen::dragEnterEvent(QDragEnterEvent *e)
{
    // The window accepts a drag only when it carries local files.
    if (!droppedFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void TfrmTavlen::dropEvent(QDropEvent *e)
{
    const QStringList files = droppedFiles(e->mimeData());
    if (files.isEmpty()) return;
    e->acceptProposedAction();
    WMDropFiles(files);
}

bool TfrmTavlen::eventFilter(QObject *watched, QEvent *e)
{
    // A document's text area takes text drags itself; files go to the window.
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event is also a drag-move event, so the one cast serves both types.
        auto *drag = static_cast<QDragMoveEvent *>(e);
        // Without files the event goes on to the text area, which takes text drags itself.
        if (droppedFiles(drag->mimeData()).isEmpty()) break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(e);
        const QStringList files = droppedFiles(drop->mimeData());
        if (files.isEmpty()) break;
        drop->acceptProposedAction();
        WMDropFiles(files);
        return true;
    }
    default: break;
    }
    return QMainWindow::eventFilter(watched, e);
}

QRect PrimaryScreenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area at the origin.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMenu *TfrmTavlen::Menu(TMainMenu menu)
{
    switch (menu) {
    case TMainMenu::File: return miSystem;
    case TMainMenu::Edit: return miEdit;
    case TMainMenu::Search: return miSearch;
    case TMainMenu::View: return miView;
    case TMainMenu::Project: return miProject;
    case TMainMenu::Compile: return miCompile;
    case TMainMenu::Special: return miSpecial;
    case TMainMenu::Plugins: return miPlugins;
    case TMainMenu::Settings: return miSettings;
    case TMainMenu::Help: return miHelp;
    }
    // Reached only with a value outside the enumeration.
    return nullptr;
}

void TfrmTavlen::CreateDocumentCommands()
{
    // Each command object gets the window's services and the siblings it works with; the
    // highlighter commands serve the documents and the files as their highlighter provider.
    m_editorEnvironment = std::make_unique<TEditorEnvironment>(ActionList);
    // Documents first: the block target, the files and most commands take them.
    m_documents = new TDocuments(*this, pcMain, *m_editorEnvironment, this);
    BuildBlockOperations();
    m_files = new TFiles(*this, *m_documents, this);
    m_encodingCommands = new TEncodingCommands(*this, *m_documents, this);
    // A permanent widget sits at the right of the status bar, after the panels added with
    // addWidget.
    statusBar()->addPermanentWidget(m_encodingCommands->StatusPanel());
    m_highlighterCommands = new THighlighterCommands(*this, *m_documents, this);
    m_documents->SetHighlighterProvider(m_highlighterCommands);
    m_files->SetHighlighterProvider(m_highlighterCommands);
    m_templateCommands = new TTemplateCommands(*this, *m_documents, this);
    m_textToolCommands = new TTextToolCommands(*this, *m_documents, this);
    m_workspaceCommands = new TWorkspaceCommands(*this, pcProject, tsWorkspace, this);
    // A file dropped on a document opens like one dropped anywhere else on the window.
    connect(m_documents, &TDocuments::NewSynEditCreated, this,
            [this](TEnhancedSynEdit *edit, const QString &) { edit->viewport()->installEventFilter(this); });
    // One line-break style per document: radio items.
    MakeRadioGroup(this,
                   {ActionList->Find(QStringLiteral("actWindowsLineBreak")), ActionList->Find(QStringLiteral("actUNIXLineBreak")),
                    ActionList->Find(QStringLiteral("actMacLineBreak"))},
                   true);
    // Created after the documents and the files, whose state it works on.
    m_recovery = new TRecovery(*this, *m_documents, this);
    m_searchCommands = new TSearchCommands(*this, *m_documents, this);
    m_clipboardCommands = new TClipboardCommands(*this, *m_documents, this);
    m_printCommands = new TPrintCommands(*this, *m_documents, this);
    m_newsCommands = new TNewsCommands(*this, this);
    m_toolBars = new TToolBars(*this, *this, this);
    CreateProjectCommands();
    m_helpCommands = new THelpCommands(*this, this);
    m_settingsDialogCommands = new TSettingsDialogCommands(*this, *m_documents, this);
    // The settings dialog reaches other commands only through these callbacks, which read the
    // members when they are called.
    m_settingsDialogCommands->Targets.ClipboardSettings = [this] { m_clipboardCommands->ApplySettings(); };
    m_settingsDialogCommands->Targets.AfterExtensions = [this] { pcMainChange(); };
    m_settingsDialogCommands->Targets.Help = [](const QString &topic) { ShowHelpTopic(topic); };
    m_settingsDialogCommands->Targets.RegisterContextMenu = [] { desktopcommands::RegisterContextMenu(); };
    m_settingsDialogCommands->Targets.RegisterProjectExtension = [] { desktopcommands::RegisterProjectExtension(); };
    m_settingsDialogCommands->Targets.RegisterExtensions = [](TMyHighlighter &e) { desktopcommands::RegisterExtensions(e); };
    m_pluginCommands = new TPluginCommands(*this, *m_documents, this);
    // Plugin commands are created last, and these two callbacks, set after it, reach them through
    // the member when called.
    m_textToolCommands->ActiveDataSet = [this] { return m_pluginCommands->ActiveDataSet(); };
    m_newsCommands->PrepareAbout = [this](TfrmAbout &about) { m_pluginCommands->FillAboutPage(about); };
}

void TfrmTavlen::FreeDocumentCommands()
{
    // The documents hand the editor environment to their edit controls: they go while it exists,
    // the commands that use them first. Going first, the recovery removes its copies: this is
    // the clean shut-down.
    delete m_pluginCommands;
    m_pluginCommands = nullptr;
    delete m_recovery;
    m_recovery = nullptr;
    FreeProjectCommands();
    delete m_newsCommands;
    m_newsCommands = nullptr;
    delete m_settingsDialogCommands;
    m_settingsDialogCommands = nullptr;
    delete m_helpCommands;
    m_helpCommands = nullptr;
    delete m_printCommands;
    m_printCommands = nullptr;
    delete m_templateCommands;
    m_templateCommands = nullptr;
    delete m_workspaceCommands;
    m_workspaceCommands = nullptr;
    delete m_textToolCommands;
    m_textToolCommands = nullptr;
    delete m_viewCommands;
    m_viewCommands = nullptr;
    delete m_toolCommands;
    m_toolCommands = nullptr;
    delete m_clipboardCommands;
    m_clipboardCommands = nullptr;
    delete m_searchCommands;
    m_searchCommands = nullptr;
    delete m_highlighterCommands;
    m_highlighterCommands = nullptr;
    delete m_encodingCommands;
    m_encodingCommands = nullptr;
    // Files go before the documents, which go last of all.
    delete m_files;
    m_files = nullptr;
    delete m_documents;
    m_documents = nullptr;
}

void TfrmTavlen::BuildBlockOperations()
{
    // The block target works on the documents, so this runs after m_documents exists.
    m_blockTarget = std::make_unique<TDocumentBlockTarget>(*m_documents);
    m_blockOperations = new TBlockOperations(*ActionList, *m_blockTarget, this);
    m_blockOperations->SetPrefixHistory(&StringLists().InsertToBeginHistory);
    // Edit: the block submenu and the insertions; Special: the two dialogs.
    QMenu *block = miEdit->addMenu(Msg(msg::MenuBlockOperations));
    block->setObjectName(QStringLiteral("miBlockOperations"));
    connect(block, &QMenu::aboutToShow, ActionList, &TActionList::UpdateAll);
    // Each name must already be in the action list, which its operator[] looks up.
    for (const char *name : {"actBlockUpperCase", "actBlockLowerCase", "actIndentBlock", "actUnindentBlock"})
        block->addAction(&(*ActionList)[QLatin1String(name)]);
    // The sort command registers actSort, looked up on the next line; the window, its parent,
    // keeps it.
    new TSortCommand(*ActionList, *m_blockTarget, this);
    block->addAction(&(*ActionList)[QStringLiteral("actSort")]);
    miEdit->addSeparator();
    for (const char *name : {"actInsertDate", "actInsertTime", "actInsertGUID"})
        miEdit->addAction(&(*ActionList)[QLatin1String(name)]);
    // The two dialogs go to the Special menu, the insertions above to the Edit menu after a
    // separator.
    for (const char *name : {"actDeleteRedundantSpaces", "actCharToBeginOfLine"})
        miSpecial->addAction(&(*ActionList)[QLatin1String(name)]);
}
