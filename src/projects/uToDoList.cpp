#include "projects/uToDoList.h"

#include "core/uUtils.h"

#include <QLocale>

#include <algorithm>

// CR LF is replaced first so that it gives one space, not two: "a\r\nb" becomes "a b".
QString ToDoRowText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

TToDoRow ToDoRowOf(const TToDoListItem &item, int index)
{
    TToDoRow row;
    row.Index = index;
    row.Cells[tdcActionItem] = ToDoRowText(item.Text);
    // Priority 0 shows an empty cell; DoneAt -1 marks an item as not done and likewise shows
    // nothing.
    row.Cells[tdcPriority] = item.Priority == 0 ? QString() : QString::number(item.Priority);
    row.Cells[tdcCategory] = item.Category;
    row.Cells[tdcCreatedAt] = DateTimeToStr(item.CreatedAt);
    row.Cells[tdcDoneAt] = item.DoneAt == -1 ? QString() : DateTimeToStr(item.DoneAt);
    row.CreatedAt = item.CreatedAt;
    row.Done = item.DoneAt != -1;
    return row;
}

QVector<TToDoRow> BuildToDoRows(const TProject &project, int *hidden)
{
    QVector<TToDoRow> rows;
    int skipped = 0;
    for (int i = 0; i < project.GetToDoItemsCount(); ++i) {
        const TToDoListItem item = project.GetToDoItems(i);
        // Index keeps the list position: with item 0 done and hidden, item 1 becomes row 0 with
        // Index 1.
        if (!project.DoneVisible && item.DoneAt != -1) {
            ++skipped;
            continue;
        }
        rows.append(ToDoRowOf(item, i));
    }
    if (hidden) *hidden = skipped;
    return rows;
}

int CompareToDoRows(const TToDoRow &a, const TToDoRow &b, int column, bool ascending)
{
    int result = 0;
    // Creation time compares as a number; other columns compare by their shown text, lowercased
    // and locale-aware, so priorities compare as texts. A column out of range gives 0 and leaves
    // the rows where they are.
    if (column == tdcCreatedAt) {
        result = a.CreatedAt > b.CreatedAt ? 1 : a.CreatedAt < b.CreatedAt ? -1 : 0;
    } else if (column >= 0 && column < tdcCount) {
        const QLocale locale = QLocale::system();
        const int c = QString::localeAwareCompare(locale.toLower(a.Cells[column]), locale.toLower(b.Cells[column]));
        result = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return ascending ? result : -result;
}

void SortToDoRows(QVector<TToDoRow> &rows, int column, bool ascending)
{
    // Stable, so rows that compare equal keep the project's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const TToDoRow &a, const TToDoRow &b) { return CompareToDoRows(a, b, column, ascending) < 0; });
}

void ToDoHeaderClicked(TProject &project, int column)
{
    if (column == project.SortColumn) {
        project.SortAscending = !project.SortAscending;
    } else {
        project.SortColumn = column;
        project.SortAscending = true;
    }
    project.SetInternalModified(true);
}

QStringList ToDoCategories(const QVector<TToDoRow> &rows)
{
    QStringList categories;
    for (const TToDoRow &row : rows) {
        const QString &c = row.Cells[tdcCategory];
        if (!c.isEmpty() && !categories.contains(c, Qt::CaseInsensitive)) categories << c;
    }
    return categories;
}

TToDoListItem NewToDoItem(const TToDoEdit &edit, const QString &user, double now)
{
    return TToDoListItem{edit.Text, edit.Category, edit.Priority, now, user, -1};
}

TToDoListItem EditedToDoItem(const TToDoListItem &item, const TToDoEdit &edit, const QString &user, double now)
{
    TToDoListItem changed = item;
    changed.Text = edit.Text;
    changed.Category = edit.Category;
    changed.Priority = edit.Priority;
    changed.CreatedBy = user;
    // Unchecking clears DoneAt; an item that was already done keeps its original DoneAt when it
    // stays checked.
    if (!edit.Done)
        changed.DoneAt = -1;
    else if (item.DoneAt == -1)
        changed.DoneAt = now;
    return changed;
}

TToDoListItem ToggledToDoItem(const TToDoListItem &item, double now)
{
    TToDoListItem changed = item;
    changed.DoneAt = item.DoneAt == -1 ? now : -1;
    return changed;
}

bool SameToDoItem(const TToDoListItem &a, const TToDoListItem &b)
{
    return a.Text == b.Text && a.Category == b.Category && a.Priority == b.Priority && a.CreatedAt == b.CreatedAt &&
           a.CreatedBy == b.CreatedBy && a.DoneAt == b.DoneAt;
}
