#include "app/ufrmSplash.h"

#include "resources/uMessages.h"

#include <QApplication>
#include <QDialog>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TfrmSplayScreen::TfrmSplayScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplayScreen"));
    setWindowTitle(Msg(msg::SplashCaption));
    setFixedSize(390, 185);
}

void TfrmSplayScreen::ShowNow()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    // Every window shown passes here, before it reaches the screen.
    qApp->installEventFilter(this);
    show();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmSplayScreen::IsDialogWindow(const QWidget *window)
{
    if (!window || !window->isWindow()) return false;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return false;
    return type == Qt::Dialog || type == Qt::Sheet || window->isModal() || qobject_cast<const QDialog *>(window);
}

bool TfrmSplayScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType() &&
        IsDialogWindow(static_cast<QWidget *>(watched))) {
        qApp->removeEventFilter(this);
        hide();
        deleteLater();
    }
    return false;
}

void TfrmSplayScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x1d, 0x3b, 0x5c));
    g.setColorAt(1, QColor(0x3e, 0x7c, 0xa8));
    p.fillRect(rect(), g);
    // A stylised page with code lines.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(QRectF(24, 28, 96, 128), 6, 6);
    const QColor colours[] = {QColor(0x2a, 0x6f, 0xd0), QColor(0xc0, 0x39, 0x2b), QColor(0x27, 0xae, 0x60),
                              QColor(0x7f, 0x8c, 0x8d)};
    for (int i = 0; i < 8; ++i) {
        p.setBrush(colours[i % 4]);
        p.drawRoundedRect(QRectF(34 + (i % 3) * 8, 40 + i * 13, 50 - (i * 7) % 30, 6), 2, 2);
    }
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(140, 40, 240, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavlen"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(142, 92, 240, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("version 4.7"));
    p.drawText(QRect(142, 140, 240, 24), Qt::AlignLeft | Qt::AlignVCenter, Msg(msg::SplashCaption));
}
