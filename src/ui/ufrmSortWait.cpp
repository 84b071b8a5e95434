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
