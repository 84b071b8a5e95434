// The document tab row: dragging a tab to another position, activating with the right button,
// closing with the middle button (or Alt with the left one) through the files, which ask about
// unsaved changes first, and the tab settings.
#include "app/uDocuments.h"

#include "editor/uEditFromGlobal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

void TDocuments::highlightTab(int index)
{
    QTabBar *bar = m_tabs->tabBar();
    if (m_highlighted == index) return;
    if (m_highlighted >= 0 && m_highlighted < bar->count()) bar->setTabTextColor(m_highlighted, QColor());
    m_highlighted = index;
    if (index >= 0) bar->setTabTextColor(index, bar->palette().color(QPalette::Highlight));
}

bool TDocuments::eventFilter(QObject *watched, QEvent *event)
{
    QTabWidget *pc = m_tabs;
    QTabBar *bar = pc->tabBar();
    if (watched == bar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return tabRowEvent(event, static_cast<QMouseEvent *>(event)->position().toPoint());
        case QEvent::Leave:
            highlightTab(-1);
            return false;
        default: return false;
        }
    }
    if (watched == pc && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // The empty part of the tab row beside the tabs.
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QRect row(0, bar->geometry().top(), pc->width(), bar->height());
        if (row.contains(pos)) return tabRowEvent(event, bar->mapFrom(pc, pos));
    }
    return false;
}

bool TDocuments::tabRowEvent(QEvent *event, const QPoint &pos)
{
    QTabWidget *pc = m_tabs;
    QTabBar *bar = pc->tabBar();
    auto *me = static_cast<QMouseEvent *>(event);
    const Qt::KeyboardModifiers mods = me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() == Qt::LeftButton && mods == Qt::NoModifier) {
            // The tab becomes active (the tab bar's own handling); a drag may follow.
            m_dragCandidate = true;
            m_dragging = false;
            m_dragStart = pos;
            return false;
        }
        if (me->button() == Qt::RightButton) {
            const int index = bar->tabAt(pos);
            if (index >= 0) {
                m_changing = true;
                pc->setCurrentIndex(index);
                m_changing = false;
                pcMainChange();
            }
            return false;
        }
        return me->button() == Qt::MiddleButton;
    case QEvent::MouseMove:
        if (!m_dragCandidate || !(me->buttons() & Qt::LeftButton)) return false;
        if (!m_dragging && (pos - m_dragStart).manhattanLength() >= QApplication::startDragDistance())
            m_dragging = true;
        if (m_dragging) {
            const int index = bar->tabAt(pos);
            highlightTab(index >= 0 && index != pc->currentIndex() ? index : -1);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease: {
        if (me->button() == Qt::MiddleButton || (me->button() == Qt::LeftButton && (mods & Qt::AltModifier))) {
            m_dragCandidate = m_dragging = false;
            highlightTab(-1);
            if (auto *sheet = qobject_cast<TDocumentSheet *>(pc->currentWidget())) Q_EMIT CloseRequested(sheet->Document());
            return true;
        }
        if (me->button() != Qt::LeftButton) return false;
        const bool dropped = m_dragging;
        const int target = m_highlighted;
        m_dragCandidate = m_dragging = false;
        highlightTab(-1);
        if (dropped && target >= 0 && target != pc->currentIndex()) {
            m_changing = true;
            bar->moveTab(pc->currentIndex(), target);
            m_changing = false;
            pcMainChange();
        }
        return dropped;
    }
    default: return false;
    }
}

void TDocuments::ApplyTabSettings()
{
    // Qt's tab bar has one row that scrolls; buttons and flat buttons are drawn as the document
    // style; ragged right rows do not exist.
    QTabWidget *pc = m_tabs;
    const TFilePageControlSettings &s = EditorSettings().FilePageControl;
    pc->setTabPosition(QTabWidget::North);
    pc->setDocumentMode(s.Style != 0);
    pc->tabBar()->setExpanding(false);
    pc->setUsesScrollButtons(true);
    pc->tabBar()->setDrawBase(s.Style != 2);
    switch (s.Position) {
    case 1: pc->setTabPosition(QTabWidget::South); break;
    case 2: pc->setTabPosition(QTabWidget::West); break;
    case 3: pc->setTabPosition(QTabWidget::East); break;
    default: pc->setTabPosition(QTabWidget::North); break;
    }
    pc->setElideMode(s.Multiline ? Qt::ElideNone : Qt::ElideRight);
}
