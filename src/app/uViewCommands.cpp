/*
 * Registers the View commands, adds them to the View menu, and wires the bookmark list and the
 * ruler bar. The constructor adds each command to the window's action list with an execute handler
 * and an update handler that sets its enabled and checked state. The bookmark list is fed by each
 * edit control's BookmarkPlaced and BookmarkCleared signals, and its rows are renamed when the
 * documents change. The ruler bar is painted through this object's event filter:
 * RullerBarCustomDraw places every tick with RulerTickX, which measures positions in the active
 * edit control.
 */
#include "app/uViewCommands.h"
#include "tools/ui/uToolBars.h"

#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "ui/uWindowServices.h"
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

TViewCommands::TViewCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("ViewCommands"));
    TActionList &list = m_window.Actions();
    const QString category = Msg(msg::MenuView);
    QMenu *view = m_window.Menu(TMainMenu::View);
    // Shared update handlers: hasTab enables an action only while a document is open, hasDocument
    // only while there is an active editor.
    auto hasTab = [this](TAction &a) { a.setEnabled(m_documents.Count() > 0); };
    auto hasDocument = [this](TAction &a) { a.setEnabled(m_documents.ActiveEditor() != nullptr); };

    TAction &next = list.Add(QStringLiteral("actNextWindow"), Msg(msg::ActNextWindow), category);
    // Each direction has two shortcuts; both go through actNextWindowExecute, with step +1 or -1.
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
    // The six commands follow a separator, in this order.
    for (TAction *a : {&next, &prev, &wl, &go, &ruler, &special}) view->addAction(a);

    // The bookmark list on its page of the lower tool window, fed by every edit control.
    if (auto *tools = m_window.Window()->findChild<QTabWidget *>(QStringLiteral("pcEnhanced"))) {
        // The list is built only when both the tool tab widget and its Bookmarks page are found;
        // otherwise m_bookmarks stays null, and every use below checks for that.
        if (QWidget *page = tools->findChild<QWidget *>(QStringLiteral("tsBookmarks"))) {
            m_bookmarks = new TBookmarkList(page);
            page->layout()->addWidget(m_bookmarks);
            // Column widths are restored from the settings and written back on each change.
            m_bookmarks->SetColumnWidths(Settings().BookmarkWidths);
            connect(m_bookmarks, &TBookmarkList::ColumnWidthsChanged, this,
                    [this] { Settings().BookmarkWidths = m_bookmarks->ColumnWidths(); });
            connect(m_bookmarks, &TBookmarkList::Activated, this, &TViewCommands::JumpToBookmark);
        }
    }
    // Editors that exist before this object are attached here; later ones are attached through
    // NewSynEditCreated.
    for (int i = 0; i < m_documents.Count(); ++i) attachBookmarks(m_documents.Editor(i));
    connect(&m_documents, &TDocumentAccess::NewSynEditCreated, this,
            [this](TEnhancedSynEdit *edit, const QString &) { attachBookmarks(edit); });
    // The list forgets an edit before it is deleted, so it keeps no rows for a dead control.
    connect(&m_documents, &TDocumentAccess::SynEditBeforeDelete, this, [this](TEnhancedSynEdit *edit) {
        if (m_bookmarks) m_bookmarks->Forget(edit);
    });
    connect(&m_documents, &TDocumentAccess::DocumentsChanged, this, &TViewCommands::renameBookmarkRows);
    connect(&m_documents, &TDocumentAccess::ContextMenuAboutToShow, this, &TViewCommands::AddPagesMenu);

    // The ruler is painted by eventFilter rather than by the bar itself, so the filter is
    // installed before the first repaint.
    if (QWidget *bar = m_window.RulerBar()) {
        bar->installEventFilter(this);
        m_documents.UpdateRulerVisibility();
        // It may already stand above a document opened at start, painted blank before this.
        bar->update();
        auto repaint = [bar] { bar->update(); };
        connect(&m_documents, &TDocumentAccess::ScrolledSideways, bar, repaint);
        connect(&m_documents, &TDocumentAccess::CurrentDocumentChanged, bar, repaint);
        // Status changes repaint the bar only when the left column scrolled or everything changed.
        connect(&m_documents, &TDocumentAccess::StatusChanged, bar, [bar](TEnhancedSynEdit *, int changes) {
            if (changes & (scLeftChar | scAll)) bar->update();
        });
    }
}

void TViewCommands::actNextWindowExecute(int step)
{
    const int n = m_documents.Count();
    if (n == 0) return;
    // With no active document, a negative index is taken as 0.
    const int current = std::max(0, m_documents.IndexOf(m_documents.ActiveDocument()));
    // The double modulo wraps in both directions: with n = 3, current = 0 and step = -1, (-1 % 3 +
    // 3) % 3 = 2, the last document.
    m_documents.Activate(m_documents.Document(((current + step) % n + n) % n));
}

void TViewCommands::actWindowListExecute()
{
    if (m_documents.Count() == 0) {
        Prompter().ShowMessage(Msg(msg::NoOpenedFile));
        return;
    }
    // names and paths are parallel lists; current marks the active editor's row, 0 if none
    // matches.
    QStringList names, paths;
    int current = 0;
    for (int i = 0; i < m_documents.Count(); ++i) {
        TDocument *d = m_documents.Document(i);
        names << m_documents.Caption(d);
        paths << (d ? d->FileName() : QString());
        if (m_documents.Editor(i) == m_documents.ActiveEditor()) current = i;
    }
    TfrmWindowList dialog(names, paths, current, m_window.Window());
    if (dialog.exec() != QDialog::Accepted) return;
    const int index = dialog.SelectedIndex();
    // The count is read again after the modal dialog, and an index outside it is ignored.
    if (index < 0 || index >= m_documents.Count()) return;
    m_documents.Activate(m_documents.Document(index));
}

void TViewCommands::actGoToLineNumberExecute()
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit) return;
    // The dialog offers the last confirmed line.
    TfrmGoToLine dialog(m_lastLine, m_window.Window());
    if (dialog.exec() != QDialog::Accepted) return;
    // A line before the first or past the last lands on the first or the last.
    const int line = std::clamp(dialog.Line(), 1, std::max(1, edit->Lines().Count()));
    // The clamped value is remembered: asking for 500 in a 120-line document goes to 120, and the
    // next dialog offers 120.
    m_lastLine = line;
    m_documents.GotoLine(line);
}

void TViewCommands::actShowHideRulerExecute()
{
    TEditorRecord &s = EditorSettings();
    s.RulerVisible = !s.RulerVisible;
    // The settings flag is toggled first; RequestUpdate then refreshes the check marks.
    m_documents.UpdateRulerVisibility();
    m_window.Actions().RequestUpdate();
}

void TViewCommands::actShowSpecialCharsExecute()
{
    TEditorRecord &s = EditorSettings();
    s.SpecialChars = !s.SpecialChars;
    // The editor options copy of the flag is kept in step with it before the settings are applied
    // to every editor.
    s.Options.ShowSpecialChars = s.SpecialChars;
    m_documents.ApplyEditorSettingsToAll();
    m_window.Actions().RequestUpdate();
}

void TViewCommands::attachBookmarks(TEnhancedSynEdit *edit)
{
    if (!edit) return;
    // Caption and file name are looked up when a bookmark is placed; an edit without a document
    // gets empty text.
    connect(edit, &TEnhancedSynEdit::BookmarkPlaced, this, [this, edit](const TSynEditMark &mark) {
        if (!m_bookmarks) return;
        TEnhancedSynEdit &e = *edit;
        TDocument *d = m_documents.DocumentOf(&e);
        m_bookmarks->Place(&e, mark.BookmarkNumber, mark.Line, mark.Char, d ? m_documents.Caption(d) : QString(),
                           d ? d->FileName() : QString());
    });
    connect(edit, &TEnhancedSynEdit::BookmarkCleared, this, [this, edit](const TSynEditMark &mark) {
        if (m_bookmarks) m_bookmarks->Clear(edit, mark.BookmarkNumber);
    });
}

void TViewCommands::renameBookmarkRows()
{
    // Nothing is renamed while the list is empty.
    if (!m_bookmarks || m_bookmarks->RowCount() == 0) return;
    for (int i = 0; i < m_documents.Count(); ++i) {
        TDocument *d = m_documents.Document(i);
        m_bookmarks->Rename(m_documents.Editor(i), m_documents.Caption(d), d ? d->FileName() : QString());
    }
}

void TViewCommands::JumpToBookmark(TEnhancedSynEdit *edit, int number)
{
    for (int i = 0; i < m_documents.Count(); ++i) {
        // An edit that belongs to no open document is ignored.
        if (m_documents.Editor(i) != edit) continue;
        m_documents.Activate(m_documents.Document(i));
        edit->GotoBookmark(number);
        edit->setFocus();
        return;
    }
}

void TViewCommands::AddPagesMenu(QMenu *menu)
{
    QMenu *pages = menu->addMenu(Msg(msg::MenuPages));
    pages->setObjectName(QStringLiteral("miPages"));
    // Caption is the sort key; Text is the escaped label the menu shows.
    struct TPage {
        QString Caption;
        QString Text;
        TDocument *Document;
    };
    QList<TPage> list;
    for (int i = 0; i < m_documents.Count(); ++i) {
        TDocument *d = m_documents.Document(i);
        const QString caption = m_documents.Caption(d);
        const QString file = d ? d->FileName() : QString();
        // A file name may hold '&', which a menu would take for an accelerator.
        QString text = file.isEmpty() ? caption : caption + QStringLiteral(" (") + file + u')';
        list.push_back({caption, text.replace(u'&', QStringLiteral("&&")), d});
    }
    // The stable sort keeps documents with equal captions (compared case-insensitively) in tab
    // order.
    std::stable_sort(list.begin(), list.end(),
                     [](const TPage &a, const TPage &b) { return a.Caption.compare(b.Caption, Qt::CaseInsensitive) < 0; });
    const TDocument *current = m_documents.ActiveDocument();
    for (const TPage &page : list) {
        QAction *item = pages->addAction(page.Text);
        item->setCheckable(true);
        item->setChecked(page.Document == current);
        // The item may fire after the document is closed; the guarded pointer and the IndexOf
        // check make a stale item do nothing.
        QPointer<TDocument> document(page.Document);
        connect(item, &QAction::triggered, this, [this, document] {
            if (!document || m_documents.IndexOf(document) < 0) return;
            m_documents.Activate(document);
            if (TEnhancedSynEdit *edit = m_documents.EditorOf(document)) edit->setFocus();
        });
    }
    // With no documents the submenu is shown disabled.
    pages->setEnabled(!list.isEmpty());
}

int TViewCommands::RulerTickX(const TEnhancedSynEdit *edit, const QWidget *ruler, int column)
{
    // SendScintilla is not const, hence the cast.
    auto *e = const_cast<TEnhancedSynEdit *>(edit);
    // Where the control draws the start of a line (after its margins, moved by the horizontal
    // scroll), and the exact advance of a column of its font: a hundred columns measured at once.
    const long lineStart = e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(e->TopLine() - 1));
    // origin is the x, in viewport coordinates, of the first character of the top visible line, so
    // it already includes the margins and the horizontal scroll.
    const long origin = e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, lineStart);
    // Measuring a hundred characters gives a fractional column width: with width100 = 723, column
    // 10 lies floor(72.3) = 72 pixels right of origin, so rounding does not add up across columns.
    static const QByteArray hundred(100, 'x');
    const long width100 = e->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, long(QsciScintillaBase::STYLE_DEFAULT),
                                           hundred.constData());
    // dx moves the viewport x into the ruler's coordinates.
    const int dx = e->viewport()->mapToGlobal(QPoint(0, 0)).x() - ruler->mapToGlobal(QPoint(0, 0)).x();
    return int(dx + origin + std::floor(double(column) * double(width100) / 100.0));
}

void TViewCommands::RullerBarCustomDraw(QPainter &painter, const QWidget *ruler, const TEnhancedSynEdit *edit)
{
    // The background is always filled, so the bar is blank when there is no editor.
    painter.fillRect(ruler->rect(), ruler->palette().window());
    if (!edit) return;
    // cw is kept at least 1 because it divides below.
    const int cw = std::max(1, RulerTickX(edit, ruler, 1) - RulerTickX(edit, ruler, 0));
    const int bottom = ruler->height() - 1;
    painter.setPen(ruler->palette().windowText().color());
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const QFontMetrics fm(font);
    // Columns scrolled off to the left are skipped: if column 0 lies at x = -150 with cw = 7,
    // drawing starts at column 21, and any column still left of 0 is passed over by the loop.
    const int first = std::max(0, (RulerTickX(edit, ruler, 0) < 0) ? -RulerTickX(edit, ruler, 0) / cw : 0);
    for (int column = first;; ++column) {
        const int x = RulerTickX(edit, ruler, column);
        if (x > ruler->width()) break;
        if (x < 0) continue;
        // Every fifth column gets a 5-pixel tick and the others 2 pixels; every tenth column
        // except 0 gets its number, centred on the tick.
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
    // Only the ruler's paint events are handled here; returning true keeps the bar's own painting
    // from running.
    if (event->type() == QEvent::Paint && watched == m_window.RulerBar()) {
        QWidget *bar = m_window.RulerBar();
        QPainter painter(bar);
        RullerBarCustomDraw(painter, bar, m_documents.ActiveEditor());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
