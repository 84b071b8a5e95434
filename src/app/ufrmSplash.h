#pragma once
// The splash window shown while the program starts. It stays on top, so it goes as soon as any
// dialog shows: a question under it would leave the user looking at a frozen splash.
#include <QWidget>

class TfrmSplayScreen : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplayScreen(QWidget *parent = nullptr);
    // Shows the window centred on the screen and paints it at once.
    void ShowNow();

    // Whether a window that is being shown is one the splash window must make way for.
    static bool IsDialogWindow(const QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
