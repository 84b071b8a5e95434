#pragma once
// The main window's tool-bar area as the settings keep it: each tool bar has a row (Top), a place
// in its row (Left) and a visibility. Rows are numbered from 0 downwards; a row is any set of bars
// with the same Top, so older files that hold pixel offsets arrange the same way.
#include <QList>

class QMainWindow;
class QToolBar;

struct TToolBarPlace {
    int Top = 0;
    int Left = 0;
    bool Visible = true;
    bool operator==(const TToolBarPlace &) const = default;
};

// Puts the bars into the window's top area: one row per distinct Top (rising), within a row by
// Left and then by their order in Bars; shows or hides each as its place says.
void ArrangeToolBars(QMainWindow &window, const QList<QToolBar *> &bars, const QList<TToolBarPlace> &places);

// Where the bars stand now: Top the row (0 first), Left the x in the row. A bar that is hidden,
// or a window not laid out yet, keeps its place from Previous; only the visibility is read.
QList<TToolBarPlace> ToolBarPlaces(const QMainWindow &window, const QList<QToolBar *> &bars,
                                   const QList<TToolBarPlace> &previous);
