#include "tools/ui/uToolBars.h"

#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "tools/ui/uToolBarIcons.h"
#include "ui/uActionList.h"
#include "ui/uWindowServices.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Tool bars

namespace {

struct TBarSpec {
    const char *Name;    // object name of the tool bar
    const char *Caption; // its "Show" command's caption, also its title
    const char *Action;  // the "Show" command
    std::initializer_list<const char *> Buttons; // commands; "" separates groups
};

const TBarSpec BarSpecs[TToolBars::Count] = {
    {"tbFiles", msg::ActShowFiles, "actShowFiles",
     {"actNew", "actOpenFile", "actSaveFile", "actSaveAll", "", "actPrint", "actPrintPreview", "", "actCloseFile"}},
    {"tbEdits", msg::ActShowEdits, "actShowEdits", {"actUndo", "actRedo", "", "actCut", "actCopy", "actPaste"}},
    {"tbHelp", msg::ActShowHelp, "actShowHelp", {"actHelpContents", "actNewsFromWeb", "actAbout"}},
    {"tbSearch", msg::ActShowSearch, "actShowSearch", {"actFind", "actFindAndReplace", "actFindAgain"}},
    {"tbCompile", msg::ActShowCompile, "actShowCompile",
     {"actCompile", "actRun", "actCompileAndRun", "actRunScript", "", "actUserCommand1", "actUserCommand2",
      "actUserCommand3", "actUserCommand4", "actUserCommand5", "actUserCommand6"}},
    {"tbDBConnections", msg::ActShowConnection, "actShowConnection", {}},
};

// A login box narrower than this is not of use (a damaged settings file).
constexpr int MinConnectionBoxWidth = 40;

// The settings' record of each bar (the settings order differs from the bars').
TToolBarSettings &placeOf(TToolBarsSettings &s, int bar)
{
    switch (bar) {
    case TToolBars::Files: return s.Bars[TToolBarsSettings::Files];
    case TToolBars::Edits: return s.Bars[TToolBarsSettings::Edit];
    case TToolBars::Help: return s.Bars[TToolBarsSettings::Help];
    case TToolBars::Search: return s.Bars[TToolBarsSettings::Search];
    case TToolBars::Compile: return s.Bars[TToolBarsSettings::Compile];
    default: return s.DBConnections;
    }
}

// A button's picture: the desktop theme's icon, else the style's, else our own drawing.
QIcon buttonIcon(const QString &action)
{
    static const struct {
        const char *Action;
        const char *Theme;
        int Standard;      // QStyle::StandardPixmap, -1 none
        const char *Glyph; // ToolBarGlyph's kind, "" none
    } icons[] = {
        {"actNew", "document-new", QStyle::SP_FileIcon, ""},
        {"actOpenFile", "document-open", QStyle::SP_DialogOpenButton, ""},
        {"actSaveFile", "document-save", QStyle::SP_DialogSaveButton, ""},
        {"actSaveAll", "document-save-all", -1, "save-all"},
        {"actPrint", "document-print", -1, "print"},
        {"actPrintPreview", "document-print-preview", -1, "print-preview"},
        {"actCloseFile", "document-close", QStyle::SP_DialogCloseButton, ""},
        {"actUndo", "edit-undo", QStyle::SP_ArrowBack, ""},
        {"actRedo", "edit-redo", QStyle::SP_ArrowForward, ""},
        {"actCut", "edit-cut", -1, "cut"},
        {"actCopy", "edit-copy", -1, "copy"},
        {"actPaste", "edit-paste", -1, "paste"},
        {"actHelpContents", "help-contents", QStyle::SP_DialogHelpButton, ""},
        {"actNewsFromWeb", "internet-news-reader", -1, "news"},
        {"actAbout", "help-about", QStyle::SP_MessageBoxInformation, ""},
        {"actFind", "edit-find", -1, "find"},
        {"actFindAndReplace", "edit-find-replace", -1, "find-replace"},
        {"actFindAgain", "go-down-search", -1, "find-again"},
        {"actCompile", "run-build", -1, "compile"},
        {"actRun", "system-run", QStyle::SP_MediaPlay, ""},
        {"actCompileAndRun", "run-build-install", -1, "compile-run"},
    };
    for (const auto &i : icons) {
        if (action != QLatin1String(i.Action)) continue;
        const QString theme = QLatin1String(i.Theme);
        if (QIcon::hasThemeIcon(theme)) return QIcon::fromTheme(theme);
        if (i.Standard >= 0) return QApplication::style()->standardIcon(QStyle::StandardPixmap(i.Standard));
        return ToolBarGlyph(QLatin1String(i.Glyph));
    }
    return {};
}

} // namespace

TToolBars::TToolBars(TWindowServices &window, QMainWindow &mainWindow, QObject *parent)
    : QObject(parent), m_window(window), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("ToolBars"));
    TActionList &list = m_window.Actions();
    QMenu *show = m_window.Menu(TMainMenu::View)->addMenu(Msg(msg::MenuShowToolBars));
    show->setObjectName(QStringLiteral("miShowToolBars"));
    connect(show, &QMenu::aboutToShow, &list, &TActionList::UpdateAll);
    for (int i = 0; i < Count; ++i) {
        const TBarSpec &spec = BarSpecs[i];
        auto *bar = new QToolBar(Msg(spec.Caption), &m_mainWindow);
        bar->setObjectName(QLatin1String(spec.Name));
        // The settings keep rows of the top area only.
        bar->setAllowedAreas(Qt::TopToolBarArea);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        m_bars[size_t(i)] = bar;
        TAction &a = list.Add(QLatin1String(spec.Action), Msg(spec.Caption), Msg(msg::CategoryShow));
        a.SetCheckable(true)
            .OnExecute([this, i, bar](TAction &act) {
                actShowExecute(i);
                act.setChecked(!bar->isHidden());
            })
            .OnUpdate([bar](TAction &act) { act.setChecked(!bar->isHidden()); });
        show->addAction(&a);
    }
    // The settings' defaults: one row in the order above, the connection bar hidden until the
    // plug-ins show it.
    TToolBarsSettings defaults;
    for (int i = 0; i < Count; ++i) {
        const TToolBarSettings &p = placeOf(defaults, i);
        m_places << TToolBarPlace{p.Top, p.Left, p.Visible};
    }
    arrange();
    AddButtons();
}

void TToolBars::AddButtons()
{
    TActionList &list = m_window.Actions();
    for (int i = 0; i < Count; ++i) {
        const TBarSpec &spec = BarSpecs[i];
        if (spec.Buttons.size() == 0) continue; // the plug-ins fill the connection bar
        QToolBar *bar = m_bars[size_t(i)];
        // Rebuilt whole: separators stand only between groups that have buttons.
        for (QAction *a : bar->actions()) {
            bar->removeAction(a);
            if (a->parent() == bar) delete a;
        }
        bool groupStarted = false, separatorDue = false;
        for (const char *name : spec.Buttons) {
            if (!*name) {
                separatorDue = groupStarted;
                continue;
            }
            TAction *a = list.Find(QLatin1String(name));
            if (!a) continue;
            if (separatorDue) bar->addSeparator();
            separatorDue = false;
            groupStarted = true;
            if (a->icon().isNull()) a->setIcon(buttonIcon(a->Name()));
            bar->addAction(a);
        }
    }
}

void TToolBars::actShowExecute(int bar)
{
    QToolBar *b = Bar(bar);
    // Qt hides the tool-bar area by itself when no bar in it is visible.
    b->setVisible(b->isHidden());
    m_window.Actions().RequestUpdate();
}

void TToolBars::Apply(const TToolBarsSettings &settings)
{
    if (m_connectionBox) m_connectionBox->setFixedWidth(std::max(settings.DBConnectionsWidth, MinConnectionBoxWidth));
    TToolBarsSettings s = settings;
    refreshPlaces();
    QList<TToolBarPlace> places = m_places;
    for (int i = 0; i < Count; ++i) {
        const TToolBarSettings &p = placeOf(s, i);
        places[i] = TToolBarPlace{p.Top, p.Left, p.Visible};
    }
    // Settings applied again unchanged (after a settings dialog) leave the bars where the user
    // has dragged them since.
    if (places == m_places) return;
    m_places = places;
    arrange();
    m_window.Actions().RequestUpdate();
}

void TToolBars::Collect(TToolBarsSettings &settings)
{
    refreshPlaces();
    for (int i = 0; i < Count; ++i) {
        TToolBarSettings &p = placeOf(settings, i);
        p.Top = m_places[i].Top;
        p.Left = m_places[i].Left;
        p.Visible = m_places[i].Visible;
    }
    if (m_connectionBox) settings.DBConnectionsWidth = m_connectionBox->minimumWidth();
}

void TToolBars::AddBar(QToolBar *bar, TToolBarPlace place)
{
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    refreshPlaces();
    if (place.Top == NewRow) {
        place.Top = 0;
        for (const TToolBarPlace &p : m_places) place.Top = std::max(place.Top, p.Top + 1);
        place.Left = 0;
    }
    m_extraBars << bar;
    m_places << place;
    arrange();
    // A bar deleted without RemoveBar is dropped unread: it is no widget any more.
    connect(bar, &QObject::destroyed, this, [this, bar] { forget(bar); });
}

void TToolBars::RemoveBar(QToolBar *bar)
{
    if (!m_extraBars.contains(bar)) return;
    refreshPlaces();
    forget(bar);
}

void TToolBars::forget(QToolBar *bar)
{
    const qsizetype i = m_extraBars.indexOf(bar);
    if (i < 0) return;
    m_extraBars.removeAt(i);
    m_places.removeAt(Count + i);
}

TToolBarPlace TToolBars::PlaceOf(QToolBar *bar)
{
    refreshPlaces();
    const qsizetype i = allBars().indexOf(bar);
    return i >= 0 ? m_places[i] : TToolBarPlace{};
}

QList<QToolBar *> TToolBars::allBars() const
{
    return QList<QToolBar *>(m_bars.begin(), m_bars.end()) + m_extraBars;
}

namespace {

// The bars that are on show, row by row and in their order within a row: the arrangement the
// places describe, whatever their numbers (rows that hold no visible bar do not count).
QList<QList<int>> arrangement(const QList<TToolBarPlace> &places, const QList<QToolBar *> &bars)
{
    QList<int> order;
    for (int i = 0; i < bars.size(); ++i)
        if (!bars[i]->isHidden()) order << i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(places[a].Top, places[a].Left) < std::pair(places[b].Top, places[b].Left);
    });
    QList<QList<int>> rows;
    int row = 0;
    for (int i : order) {
        if (rows.isEmpty() || places[i].Top != row) rows << QList<int>();
        row = places[i].Top;
        rows.last() << i;
    }
    return rows;
}

} // namespace

void TToolBars::refreshPlaces()
{
    const QList<QToolBar *> bars = allBars();
    const QList<TToolBarPlace> now = ToolBarPlaces(m_mainWindow, bars, m_places);
    if (arrangement(now, bars) != arrangement(m_places, bars)) {
        m_places = now;
        return;
    }
    for (int i = 0; i < bars.size(); ++i) m_places[i].Visible = now[i].Visible;
}

void TToolBars::arrange()
{
    ArrangeToolBars(m_mainWindow, allBars(), m_places);
}
