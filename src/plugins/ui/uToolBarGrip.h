#pragma once
// The grip at the right edge of the connection tool bar (pnlConnectionToolBarResize): dragging it
// widens or narrows the login box on the bar, and the bar with it.
#include <QPointer>
#include <QWidget>

class QToolBar;

class TToolBarGrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int GripWidth = 4;
    // The bar never gets this narrow or narrower.
    static constexpr int MinBarWidth = 50;
    // The bar's right edge stays this far inside its parent.
    static constexpr int ParentMargin = 5;

    // Put on `bar` after `box`.
    TToolBarGrip(QWidget *box, QToolBar *bar);
    QSize sizeHint() const override;

    // Moves the grip by dx pixels as a drag does: box and bar change by dx, unless the bar would
    // get too narrow or reach its parent's right edge. Returns whether it changed.
    bool DragBy(int dx);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_box;
    QPointer<QToolBar> m_bar;
    bool m_dragging = false;
    int m_lastX = 0; // the pointer's x (global) where the box's width was last changed
};
