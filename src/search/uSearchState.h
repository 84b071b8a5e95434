#pragma once
// The search state of a run of the program (not kept in the settings file), the two histories'
// rules, and where the replace question is placed so that it does not hide the hit.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// What the search and replace dialogs ask for.
struct TSearchDialogValues {
    QString SearchText;
    QString ReplaceText;
    QStringList SearchHistory;  // most recent first, at most ShownHistoryLines
    QStringList ReplaceHistory;
    bool Backwards = false;
    bool CaseSensitive = false;
    bool FromCursor = false;
    bool InSelection = false;
    bool WholeWords = false;
    bool RegularExpression = false;
    // Whether the document has a selection: "Selected text only" is offered (and checked) then only.
    bool SelectionAvailable = false;
};

// The state the commands keep between searches.
struct TSearchState {
    QString SearchText;
    QString ReplaceText;
    bool Backwards = false;
    bool CaseSensitive = false;
    bool FromCursor = false;
    bool InSelection = false;
    bool WholeWords = false;
    bool RegularExpression = false;
    // Later searches go on from the caret instead of covering the whole text.
    bool ContinueFromCursor = false;
};

// The number of history entries the dialogs show.
inline constexpr int ShownHistoryLines = 10;

// Puts a text used again at the top of a history (most recent first): an entry already in the list
// moves there, nothing is listed twice, and the list keeps at most `keep` entries. An empty text
// changes nothing.
void AddToHistory(QStringList &history, const QString &text, int keep);
// The entries a dialog shows.
QStringList ShownHistory(const QStringList &history);

// The top-left corner of the replace question: beside the hit, clear of its line, inside `area`
// (the main window's client area) horizontally where it fits, and on the screen's work area.
// `hitX` is the hit's left edge, `lineTop` and `lineBottom` its line's, all in screen coordinates.
QPoint PlaceConfirmBox(const QRect &area, const QSize &box, int hitX, int lineTop, int lineBottom,
                       const QRect &workArea);
