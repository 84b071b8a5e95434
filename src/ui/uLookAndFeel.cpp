/*
 * Adjusts how windows and widgets look and size themselves. ApplyLookAndFeel installs an
 * application-wide event filter that calls FitDialogWidth as each top-level dialog is shown.
 * FitDialogWidth measures the title with TitleBarWidth and the contents with the minimum size
 * hint, capped to nine tenths of the screen. The file also provides radio action groups, geometry
 * for a first or restored main window, and a label that shortens its text in the middle.
 */
#include "ui/uLookAndFeel.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

namespace {

// Every dialog passes here when it is shown, before it reaches the screen.
class TDialogWidthFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // As an application filter this sees every object's events, so it acts only on Show events
        // of dialogs that are windows.
        if (event->type() == QEvent::Show && watched->isWidgetType())
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow()) FitDialogWidth(dialog);
        // Returning false lets the Show event go on to the dialog.
        return false;
    }
};

// Room beside the title in a window manager's title bar: the window icon and three or four
// buttons, with some padding.
constexpr int kTitleBarDecoration = 150;

} // namespace

void ApplyLookAndFeel(QApplication &app)
{
    // The application owns the filter, so it lives exactly as long as the application.
    app.installEventFilter(new TDialogWidthFit(&app));
}

int TitleBarWidth(const QString &title)
{
    // An empty title needs no width, so only the contents count.
    if (title.isEmpty()) return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    // A bold application font stands in for the title bar font.
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarDecoration;
}

void FitDialogWidth(QDialog *dialog)
{
    // Message boxes compute their own width from their text and title when they show.
    if (!dialog || qobject_cast<QMessageBox *>(dialog)) return;
    // Example: title needs 400, hint 300, screen 1920 wide; the cap is 1728, so want is 400.
    int want = std::max(TitleBarWidth(dialog->windowTitle()), dialog->minimumSizeHint().width());
    if (const QScreen *screen = dialog->screen()) want = std::min(want, screen->availableGeometry().width() * 9 / 10);
    if (dialog->width() >= want) return;
    // With equal minimum and maximum a resize would be undone, so setFixedWidth raises both.
    if (dialog->minimumWidth() == dialog->maximumWidth())
        dialog->setFixedWidth(want);
    else
        dialog->resize(std::min(want, dialog->maximumWidth()), dialog->height());
}

void MakeRadioGroup(QObject *owner, const QList<QAction *> &actions, bool noneAllowed)
{
    // The owner deletes the group. Null actions are skipped.
    auto *group = new QActionGroup(owner);
    group->setExclusionPolicy(noneAllowed ? QActionGroup::ExclusionPolicy::ExclusiveOptional
                                          : QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction *a : actions)
        if (a) group->addAction(a);
}

QRect FirstStartGeometry(const QRect &available)
{
    // Example: a 1920x1080 area gives 1440x810, centred in the area.
    QRect r(0, 0, available.width() * 3 / 4, available.height() * 3 / 4);
    r.moveCenter(available.center());
    return r;
}

QRect VisibleGeometry(const QRect &bounds, const QRect &available)
{
    // An empty area gives no limits, so the bounds come back unchanged.
    if (available.isEmpty()) return bounds;
    QRect r = bounds;
    r.setWidth(std::min(r.width(), available.width()));
    r.setHeight(std::min(r.height(), available.height()));
    // The size is clamped first, so the later left and top moves cannot push the other edge out.
    // Example: x=1800, width 800, area 0 to 1919 moves the window to x=1120.
    if (r.right() > available.right()) r.moveRight(available.right());
    if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
    if (r.left() < available.left()) r.moveLeft(available.left());
    if (r.top() < available.top()) r.moveTop(available.top());
    return r;
}

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize TElidedLabel::minimumSizeHint() const
{
    // The width of "M…M" lets the panel shrink to a few characters.
    return {fontMetrics().horizontalAdvance(QStringLiteral("M…M")), QLabel::minimumSizeHint().height()};
}

QSize TElidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

QString TElidedLabel::ShownText() const
{
    // Text too wide for the contents rectangle loses characters from its middle.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOption option;
    option.initFrom(this);
    // The shortened text is drawn in place of QLabel's own painting.
    style()->drawItemText(&p, contentsRect(), int(alignment()), option.palette, isEnabled(), ShownText(),
                          foregroundRole());
}
