#pragma once
// The to-do list as its window shows it: one row per item (completed items only when the project
// shows them), the row texts, the order of the rows by a column, the categories offered by the
// item dialog, and the changes the commands make to an item. No widgets: the window draws rows.
#include "projects/uProject.h"

#include <QString>
#include <QStringList>
#include <QVector>

enum TToDoColumn { tdcActionItem = 0, tdcPriority = 1, tdcCategory = 2, tdcCreatedAt = 3, tdcDoneAt = 4, tdcCount = 5 };

struct TToDoRow {
    int Index = -1;        // position of the item in the project's list
    QString Cells[tdcCount];
    double CreatedAt = -1;
    bool Done = false;
};

// The text of the "Action Item" cell: every line break (CR LF, then any CR or LF left) becomes one
// space, so that a text of two lines fits one row.
QString ToDoRowText(const QString &text);
// A row for an item.
TToDoRow ToDoRowOf(const TToDoListItem &item, int index);
// The rows the list shows, in the project's order; Hidden gets the number of items left out.
QVector<TToDoRow> BuildToDoRows(const TProject &project, int *hidden = nullptr);
// Negative when A comes first when sorted by Column (shown texts ignoring case; the creation time
// as a number), reversed when not ascending.
int CompareToDoRows(const TToDoRow &a, const TToDoRow &b, int column, bool ascending);
void SortToDoRows(QVector<TToDoRow> &rows, int column, bool ascending);
// A header click: the same column reverses the direction, another one sorts ascending by it.
void ToDoHeaderClicked(TProject &project, int column);
// The categories of the rows shown, in row order, each once (ignoring case), empty ones left out.
QStringList ToDoCategories(const QVector<TToDoRow> &rows);

// What the item dialog gives back.
struct TToDoEdit {
    QString Text;
    QString Category;
    int Priority = 0;
    bool Done = false;
};

// The item a new entry makes, created now by User.
TToDoListItem NewToDoItem(const TToDoEdit &edit, const QString &user, double now);
// The item after an edit by User: CreatedAt stays, CreatedBy becomes User; a done item keeps its
// DoneAt, one done now gets Now, one not done -1.
TToDoListItem EditedToDoItem(const TToDoListItem &item, const TToDoEdit &edit, const QString &user, double now);
// The item with its done state switched.
TToDoListItem ToggledToDoItem(const TToDoListItem &item, double now);
// Whether two items are equal in all six fields (which row to select after a change).
bool SameToDoItem(const TToDoListItem &a, const TToDoListItem &b);
