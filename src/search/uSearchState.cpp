/*
 * Keeps the dialogs' histories most recent first without duplicates, limits what they show, and
 * places the replace question beside a hit without covering its line.
 */
#include "search/uSearchState.h"

#include <algorithm>

void AddToHistory(QStringList &history, const QString &text, int keep)
{
    if (text.isEmpty()) return;
    // Removing every copy first moves a repeated text to the top instead of listing it twice.
    history.removeAll(text);
    history.prepend(text);
    while (history.size() > keep) history.removeLast();
}

QStringList ShownHistory(const QStringList &history)
{
    return history.mid(0, ShownHistoryLines);
}

QPoint PlaceConfirmBox(const QRect &area, const QSize &box, int hitX, int lineTop, int lineBottom,
                       const QRect &workArea)
{
    int x = 0, y = 0;
    // A box at least as wide as the area is centred on it: area 300 wide, box 400 gives x = left -
    // 50.
    if (area.width() <= box.width())
        x = area.left() + (area.width() - box.width()) / 2;
    else
        x = std::min(hitX, area.left() + area.width() - box.width());
    // A hit in the lower third gets the box above its line, otherwise below it.
    if (lineBottom > area.top() + area.height() * 2 / 3)
        y = lineTop - 4 - box.height();
    else
        y = lineBottom + 4;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    const int right = workArea.left() + workArea.width();
    const int bottom = workArea.top() + workArea.height();
    // The work-area clamps run after the zero clamps, so they win when the box is larger than the
    // work area.
    if (x + box.width() >= right) x = right - box.width() - 1;
    if (y + box.height() >= bottom) y = bottom - box.height() - 1;
    return {x, y};
}
