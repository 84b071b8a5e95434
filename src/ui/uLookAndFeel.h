#pragma once
// How the program looks on a Linux desktop beyond what each window sets up itself: dialogs wide
// enough for their titles and contents, mutually exclusive menu items drawn as radio items, the
// size of a main window that was never placed, and a status bar panel that shows long texts
// shortened.
#include <QLabel>
#include <QList>
#include <QRect>

class QAction;
class QApplication;
class QDialog;
class QObject;
class QWidget;

// Installs the application-wide parts (the dialog width fit). Call once, after the application
// object exists.
void ApplyLookAndFeel(QApplication &app);

// Widens a dialog that is narrower than its title (with the window buttons beside it) or its
// contents ask for, within the screen. Dialogs that size themselves to their text (message boxes)
// are left alone.
void FitDialogWidth(QDialog *dialog);
// The width a window needs to show its whole title in the window manager's title bar.
int TitleBarWidth(const QString &title);

// Puts actions into one exclusive group owned by `owner`, so that menus draw them as radio items.
// With `noneAllowed` no action need be checked (an unknown value checks none).
void MakeRadioGroup(QObject *owner, const QList<QAction *> &actions, bool noneAllowed);

// The bounds of a main window that was never placed: three quarters of the available area,
// centred in it.
QRect FirstStartGeometry(const QRect &available);
// Bounds kept from an earlier run, moved and shrunk as far as needed to lie on the available area
// (the screen may have become smaller or another monitor may be gone).
QRect VisibleGeometry(const QRect &bounds, const QRect &available);

// A label for a status bar panel that asks for little room and shortens its text in the middle
// when it does not fit; the whole text is its tool tip. text() is the whole text.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text as it is painted now.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
