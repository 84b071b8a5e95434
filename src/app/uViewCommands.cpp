#include "app/uViewCommands.h"

#include "app/uDocuments.h"
#include "app/uWindowServices.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "tools/ui/uBookmarkList.h"
#include "tools/ui/uToolBarIcons.h"
#include "tools/ui/uViewDialogs.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TViewCommands::TViewCommands(TWindowServices &window, TDocuments &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("ViewCommands"));
    TActionList &list = m_window.Actions();
    const QString category = Msg(msg::MenuView);
    QMenu *view = m_window.Menu(TMainMenu::View);
    auto hasTab = [this](TAction &a) { a.setEnabled(m_documents.Count() > 0); };
    auto hasDocument = [this](TAction &a) { a.setEnabled(m_documents.ActiveEditor() != nullptr); };

    TAction &next = list.Add(QStringLiteral("actNextWindow"), Msg(msg::ActNextWindow), category);
    next.setShortcuts({QKeySequence(QStringLiteral("F6")), QKeySequence(QStringLiteral("Alt+Right"))});
    next.OnExecute([this](TAction &) { actNextWindowExecute(1); }).OnUpdate(hasTab);
    TAction &prev = list.Add(QStringLiteral("actPreviousWindow"), Msg(msg::ActPreviousWindow), category);
    prev.setShortcuts({QKeySequence(QStringLiteral("Shift+F6")), QKeySequence(QStringLiteral("Alt+Left"))});
    prev.OnExecute([this](TAction &) { actNextWindowExecute(-1); }).OnUpdate(hasTab);
    TAction &wl = list.Add(QStringLiteral("actWindowList"), Msg(msg::ActWindowList), category);
    wl.SetShortcutText(QStringLiteral("Alt+0")).OnExecute([this](TAction &) { actWindowListExecute(); });
    TAction &go = list.Add(QStringLiteral("actGoToLineNumber"), Msg(msg::ActGoToLineNumber), category);
    go.SetShortcutText(QStringLiteral("Ctrl+G"))
        .OnExecute([this](TAction &) { actGoToLineNumberExecute(); })
        .OnUpdate(hasDocument);
    TAction &ruler = list.Add(QStringLiteral("actShowHideRuler"), Msg(msg::ActShowHideRuler), category);
    ruler.SetCheckable(true)
        .OnExecute([this](TAction &) { actShowHideRulerExecute(); })
        .OnUpdate([this, hasDocument](TAction &a) {
            hasDocument(a);
            a.setChecked(EditorSettings().RulerVisible);
        });
    TAction &special = list.Add(QStringLiteral("actShowSpecialChars"), Msg(msg::ActShowSpecialChars), category);
    special.SetCheckable(true)
        .OnExecute([this](TAction &) { actShowSpecialCharsExecute(); })
        .OnUpdate([](TAction &a) { a.setChecked(EditorSettings().SpecialChars); });
    view->addSeparator();
    for (TAction *a : {&next, &prev, &wl, &go, &ruler, &special}) view->addAction(a);

    // The bookmark list on its page of the lower tool window, fed by every edit control.
    if (auto *tools = m_window.Window()->findChild<QTabWidget *>(QStringLiteral("pcEnhanced"))) {
        if (QWidget *page = tools->findChild<QWidget *>(QStringLiteral("tsBookmarks"))) {
            m_bookmarks = new TBookmarkList(page);
            page->layout()->addWidget(m_bookmarks);
            m_bookmarks->SetColumnWidths(Settings().BookmarkWidths);
            connect(m_bookmarks, &TBookmarkList::ColumnWidthsChanged, this,
                    [this] { Settings().BookmarkWidths = m_bookmarks->ColumnWidths(); });
            connect(m_bookmarks, &TBookmarkList::Activated, this, &TViewCommands::JumpToBookmark);
        }
    }
    for (int i = 0; i < m_documents.Count(); ++i) attachBookmarks(m_documents.Editor(i));
    connect(&m_documents, &TDocuments::NewSynEditCreated, this,
            [this](TEnhancedSynEdit *edit, const QString &) { attachBookmarks(edit); });
    connect(&m_documents, &TDocuments::SynEditBeforeDelete, this, [this](TEnhancedSynEdit *edit) {
        if (m_bookmarks) m_bookmarks->Forget(edit);
    });
    connect(&m_documents, &TDocuments::DocumentsChanged, this, &TViewCommands::renameBookmarkRows);
    connect(&m_documents, &TDocuments::ContextMenuAboutToShow, this, &TViewCommands::AddPagesMenu);

    if (QWidget *bar = m_window.RulerBar()) {
        bar->installEventFilter(this);
        m_documents.UpdateRulerVisibility();
        // It may already stand above a document opened at start, painted blank before this.
        bar->update();
        auto repaint = [bar] { bar->update(); };
        connect(&m_documents, &TDocuments::ScrolledSideways, bar, repaint);
        connect(&m_documents, &TDocuments::CurrentDocumentChanged, bar, repaint);
        connect(&m_documents, &TDocuments::StatusChanged, bar, [bar](TEnhancedSynEdit *, int changes) {
            if (changes & (scLeftChar | scAll)) bar->update();
        });
    }
}

void TViewCommands::actNextWindowExecute(int step)
{
    QTabWidget *tabs = m_window.DocumentTabs();
    const int n = tabs->count();
    if (n == 0) return;
    tabs->setCurrentIndex(((tabs->currentIndex() + step) % n + n) % n);
}

void TViewCommands::actWindowListExecute()
{
    if (m_documents.Count() == 0) {
        Prompter().ShowMessage(Msg(msg::NoOpenedFile));
        return;
    }
    QStringList names, paths;
    int current = 0;
    for (int i = 0; i < m_documents.Count(); ++i) {
        QWidget *sheet = m_documents.Sheet(i);
        names << m_documents.Caption(sheet);
        TDocument *d = TDocuments::DocumentOf(sheet);
        paths << (d ? d->FileName() : QString());
        if (TDocuments::EditorOf(sheet) == m_documents.ActiveEditor()) current = i;
    }
    TfrmWindowList dialog(names, paths, current, m_window.Window());
    if (dialog.exec() != QDialog::Accepted) return;
    const int index = dialog.SelectedIndex();
    if (index < 0 || index >= m_documents.Count()) return;
    m_window.DocumentTabs()->setCurrentWidget(m_documents.Sheet(index));
    m_documents.pcMainChange();
}

void TViewCommands::actGoToLineNumberExecute()
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return;
    TfrmGoToLine dialog(m_lastLine, m_window.Window());
    if (dialog.exec() != QDialog::Accepted) return;
    // A line before the first or past the last lands on the first or the last.
    const int line = std::clamp(dialog.Line(), 1, std::max(1, edit->Lines().Count()));
    m_lastLine = line;
    m_documents.GotoLine(line);
}

void TViewCommands::actShowHideRulerExecute()
{
    TEditorRecord &s = EditorSettings();
    s.RulerVisible = !s.RulerVisible;
    m_documents.UpdateRulerVisibility();
    m_window.Actions().RequestUpdate();
}

void TViewCommands::actShowSpecialCharsExecute()
{
    TEditorRecord &s = EditorSettings();
    s.SpecialChars = !s.SpecialChars;
    s.Options.ShowSpecialChars = s.SpecialChars;
    m_documents.ApplyEditorSettingsToAll();
    m_window.Actions().RequestUpdate();
}

void TViewCommands::attachBookmarks(TEnhancedSynEdit *edit)
{
    if (!edit) return;
    edit->OnPlaceBookmark = [this](TEnhancedSynEdit &e, TSynEditMark &mark) {
        if (!m_bookmarks) return;
        QWidget *sheet = nullptr;
        for (int i = 0; i < m_documents.Count() && !sheet; ++i)
            if (m_documents.Editor(i) == &e) sheet = m_documents.Sheet(i);
        TDocument *d = sheet ? TDocuments::DocumentOf(sheet) : nullptr;
        m_bookmarks->Place(&e, mark.BookmarkNumber, mark.Line, mark.Char, sheet ? m_documents.Caption(sheet) : QString(),
                           d ? d->FileName() : QString());
    };
    edit->OnClearBookmark = [this](TEnhancedSynEdit &e, const TSynEditMark &mark) {
        if (m_bookmarks) m_bookmarks->Clear(&e, mark.BookmarkNumber);
    };
}

void TViewCommands::renameBookmarkRows()
{
    if (!m_bookmarks || m_bookmarks->RowCount() == 0) return;
    for (int i = 0; i < m_documents.Count(); ++i) {
        QWidget *sheet = m_documents.Sheet(i);
        TDocument *d = TDocuments::DocumentOf(sheet);
        m_bookmarks->Rename(TDocuments::EditorOf(sheet), m_documents.Caption(sheet), d ? d->FileName() : QString());
    }
}

void TViewCommands::JumpToBookmark(TEnhancedSynEdit *edit, int number)
{
    for (int i = 0; i < m_documents.Count(); ++i) {
        if (m_documents.Editor(i) != edit) continue;
        m_window.DocumentTabs()->setCurrentWidget(m_documents.Sheet(i));
        m_documents.pcMainChange();
        edit->GotoBookmark(number);
        edit->setFocus();
        return;
    }
}

void TViewCommands::AddPagesMenu(QMenu *menu)
{
    QMenu *pages = menu->addMenu(Msg(msg::MenuPages));
    pages->setObjectName(QStringLiteral("miPages"));
    struct TPage {
        QString Caption;
        QString Text;
        QWidget *Sheet;
    };
    QList<TPage> list;
    for (int i = 0; i < m_documents.Count(); ++i) {
        QWidget *sheet = m_documents.Sheet(i);
        const QString caption = m_documents.Caption(sheet);
        TDocument *d = TDocuments::DocumentOf(sheet);
        const QString file = d ? d->FileName() : QString();
        // A file name may hold '&', which a menu would take for an accelerator.
        QString text = file.isEmpty() ? caption : caption + QStringLiteral(" (") + file + u')';
        list.push_back({caption, text.replace(u'&', QStringLiteral("&&")), sheet});
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const TPage &a, const TPage &b) { return a.Caption.compare(b.Caption, Qt::CaseInsensitive) < 0; });
    QWidget *current = m_window.DocumentTabs()->currentWidget();
    for (const TPage &page : list) {
        QAction *item = pages->addAction(page.Text);
        item->setCheckable(true);
        item->setChecked(page.Sheet == current);
        QPointer<QWidget> sheet(page.Sheet);
        connect(item, &QAction::triggered, this, [this, sheet] {
            if (!sheet || m_window.DocumentTabs()->indexOf(sheet) < 0) return;
            m_window.DocumentTabs()->setCurrentWidget(sheet);
            m_documents.pcMainChange();
            if (TEnhancedSynEdit *edit = TDocuments::EditorOf(sheet)) edit->setFocus();
        });
    }
    pages->setEnabled(!list.isEmpty());
}

int TViewCommands::RulerTickX(const TEnhancedSynEdit *edit, const QWidget *ruler, int column)
{
    auto *e = const_cast<TEnhancedSynEdit *>(edit);
    // Where the control draws the start of a line (after its margins, moved by the horizontal
    // scroll), and the exact advance of a column of its font: a hundred columns measured at once.
    const long lineStart = e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(e->TopLine() - 1));
    const long origin = e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, lineStart);
    static const QByteArray hundred(100, 'x');
    const long width100 = e->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, long(QsciScintillaBase::STYLE_DEFAULT),
                                           hundred.constData());
    const int dx = e->viewport()->mapToGlobal(QPoint(0, 0)).x() - ruler->mapToGlobal(QPoint(0, 0)).x();
    return int(dx + origin + std::floor(double(column) * double(width100) / 100.0));
}

void TViewCommands::RullerBarCustomDraw(QPainter &painter, const QWidget *ruler, const TEnhancedSynEdit *edit)
{
    painter.fillRect(ruler->rect(), ruler->palette().window());
    if (!edit) return;
    const int cw = std::max(1, RulerTickX(edit, ruler, 1) - RulerTickX(edit, ruler, 0));
    const int bottom = ruler->height() - 1;
    painter.setPen(ruler->palette().windowText().color());
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const QFontMetrics fm(font);
    const int first = std::max(0, (RulerTickX(edit, ruler, 0) < 0) ? -RulerTickX(edit, ruler, 0) / cw : 0);
    for (int column = first;; ++column) {
        const int x = RulerTickX(edit, ruler, column);
        if (x > ruler->width()) break;
        if (x < 0) continue;
        const int height = column % 5 == 0 ? 5 : 2;
        painter.drawLine(x, bottom, x, bottom - height + 1);
        if (column % 10 == 0 && column > 0) {
            const QString text = QString::number(column);
            painter.drawText(x - fm.horizontalAdvance(text) / 2, bottom - 6, text);
        }
    }
}

bool TViewCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == m_window.RulerBar()) {
        QWidget *bar = m_window.RulerBar();
        QPainter painter(bar);
        RullerBarCustomDraw(painter, bar, m_documents.ActiveEditor());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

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
