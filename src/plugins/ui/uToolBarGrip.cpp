/*
 * A thin splitter-styled handle that sits on a tool bar after a box widget; a left-button drag
 * changes the box's fixed width by the pointer's horizontal movement, so the bar grows or shrinks
 * with it. A press starts the drag and records the global x, each move hands the difference to
 * DragBy, and a release ends the drag. DragBy refuses a change that would leave the bar at
 * MinBarWidth or narrower, or bring its right edge within ParentMargin of its parent's width.
 */
#include "plugins/ui/uToolBarGrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>

TToolBarGrip::TToolBarGrip(QWidget *box, QToolBar *bar) : QWidget(bar), m_box(box), m_bar(bar)
{
    setObjectName(QStringLiteral("pnlConnectionToolBarResize"));
    setCursor(Qt::SplitHCursor);
    setFixedWidth(GripWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize TToolBarGrip::sizeHint() const
{
    return QSize(GripWidth, m_box ? m_box->sizeHint().height() : 16);
}

bool TToolBarGrip::DragBy(int dx)
{
    if (!m_box || !m_bar || dx == 0) return false;
    // The bar's own width: the last bar of a row is stretched over the rest of it.
    const int barWidth = m_bar->sizeHint().width() + dx;
    const QWidget *parent = m_bar->parentWidget();
    if (barWidth <= MinBarWidth) return false;
    // Example: bar at x=200 with a hint width of 300 and dx=+20 gives 320; in a parent 520 wide,
    // 200+320+5=525 reaches the edge, so the step is refused.
    if (parent && m_bar->x() + barWidth + ParentMargin >= parent->width()) return false;
    // setFixedWidth sets the minimum and maximum together, so minimumWidth is the box's current
    // width to add dx to.
    m_box->setFixedWidth(m_box->minimumWidth() + dx);
    return true;
}

void TToolBarGrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_lastX = int(event->globalPosition().x());
    event->accept();
}

void TToolBarGrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) return QWidget::mouseMoveEvent(event);
    const int x = int(event->globalPosition().x());
    // m_lastX moves only when DragBy accepts, so a refused step keeps its distance and counts in
    // full in a later move that is allowed.
    if (DragBy(x - m_lastX)) m_lastX = x;
    event->accept();
}

void TToolBarGrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    event->accept();
}

void TToolBarGrip::paintEvent(QPaintEvent *)
{
    // The style's splitter handle, as between the editor and the lower tool window.
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}
