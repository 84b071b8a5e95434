/*
 * Converts between TToolBarPlace records and the rows of a main window's top tool-bar area.
 * ArrangeToolBars builds the rows from the places. ToolBarPlaces reads the places back from the
 * laid-out window.
 */
#include "tools/ui/uToolBarLayout.h"

#include <QMainWindow>
#include <QToolBar>

#include <algorithm>
#include <numeric>
#include <set>

void ArrangeToolBars(QMainWindow &window, const QList<QToolBar *> &bars, const QList<TToolBarPlace> &places)
{
    Q_ASSERT(bars.size() == places.size());
    std::vector<int> order(size_t(bars.size()));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps the order of Bars among bars with equal Top and Left.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(places[a].Top, places[a].Left) < std::pair(places[b].Top, places[b].Left);
    });
    // Taking every bar out first drops the old rows, so the new ones start from a clean area.
    for (QToolBar *bar : bars) {
        window.removeToolBarBreak(bar);
        window.removeToolBar(bar);
    }
    bool first = true;
    int row = 0;
    for (int i : order) {
        // A break opens a new row whenever Top changes, so Tops need not be consecutive. Tops 0,
        // 0, 5 give two rows.
        if (!first && places[i].Top != row) window.addToolBarBreak(Qt::TopToolBarArea);
        first = false;
        row = places[i].Top;
        window.addToolBar(Qt::TopToolBarArea, bars[i]);
    }
    // Visibility is set only after every bar is back in the window.
    for (int i = 0; i < bars.size(); ++i) bars[i]->setVisible(places[i].Visible);
}

QList<TToolBarPlace> ToolBarPlaces(const QMainWindow &window, const QList<QToolBar *> &bars,
                                   const QList<TToolBarPlace> &previous)
{
    QList<TToolBarPlace> places = previous;
    places.resize(bars.size());
    // Before the window is shown, bar geometry means nothing, so only visibility is read.
    const bool laidOut = window.isVisible();
    std::set<int> rowTops;
    for (QToolBar *bar : bars)
        if (laidOut && bar->isVisible()) rowTops.insert(bar->y());
    for (int i = 0; i < bars.size(); ++i) {
        QToolBar *bar = bars[i];
        places[i].Visible = !bar->isHidden();
        if (!laidOut || !bar->isVisible()) continue;
        // Top becomes the rank of the bar's y among the distinct y values of visible bars. With ys
        // 0 and 30, the bars get rows 0 and 1.
        places[i].Top = int(std::distance(rowTops.begin(), rowTops.find(bar->y())));
        places[i].Left = bar->x();
    }
    return places;
}
