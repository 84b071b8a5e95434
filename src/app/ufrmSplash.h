#pragma once
// The splash window shown while the program starts.
#include <QWidget>

class TfrmSplayScreen : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplayScreen(QWidget *parent = nullptr);
    // Shows the window centred on the screen and paints it at once.
    void ShowNow();

protected:
    void paintEvent(QPaintEvent *event) override;
};
