#include "ui/ufrmSortWait.h"

#include "resources/uMessages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cmath>

TfrmSortWait::TfrmSortWait(QWidget *owner) : TfrmAncestor(QStringLiteral("frmSortWait"), owner)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(126, 31);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(30, 2, 4, 2);
    m_label = new QLabel(this);
    layout->addWidget(m_label);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % 8;
        update();
    });
    DoCreate([this] {
        setWindowTitle(Msg(msg::SortWaitCaption));
        m_label->setText(Msg(msg::SortWaitLabel));
    });
}

TfrmSortWait::~TfrmSortWait()
{
    // Hidden here, while this is still a TfrmSortWait: the focus goes back before the window is gone.
    if (isVisible()) hide();
}

void TfrmSortWait::setVisible(bool visible)
{
    if (visible || !isVisible()) {
        TfrmAncestor::setVisible(visible);
        return;
    }
    const bool wasActive = isActiveWindow() || !QApplication::activeWindow();
    TfrmAncestor::setVisible(false);
    // The owner is disabled while this window shows, and disabling takes the focus from its widget
    // for good: without this the keys reach nothing until the user clicks into the text.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isEnabled() || !owner->isVisible()) return;
    if (wasActive) owner->activateWindow();
    if (m_focus && !owner->focusWidget() && m_focus->window() == owner) m_focus->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmSortWait::SetLabel(const QString &text)
{
    m_label->setText(text);
}

QString TfrmSortWait::Label() const
{
    return m_label->text();
}

void TfrmSortWait::ShowNow()
{
    if (QWidget *owner = parentWidget()) {
        m_focus = owner->window()->focusWidget();
        const QPoint c = owner->mapToGlobal(owner->rect().center());
        move(c.x() - width() / 2, c.y() - height() / 2);
    }
    show();
    m_timer->start(120);
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmSortWait::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // A magnifier going round a page: the "searching" animation.
    const QPointF centre(15, 15);
    p.setPen(QPen(palette().color(QPalette::Text), 1));
    p.drawRect(QRectF(8.5, 6.5, 12, 16));
    const double angle = m_frame * 3.14159265 / 4;
    const QPointF lens(centre.x() + 4 * std::cos(angle), centre.y() + 4 * std::sin(angle));
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawEllipse(lens, 3.5, 3.5);
    p.drawLine(lens + QPointF(2.5, 2.5), lens + QPointF(5.5, 5.5));
}
