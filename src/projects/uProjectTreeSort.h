#pragma once
// The order of the project tree: by name, by extension or by the files' modification time, each
// ascending or descending. The file ages are read once per sort (a sort of n nodes compares
// n log n times; asking the disk each time would make a large project's tree slow to sort).
#include <QString>
#include <QVector>

#include <functional>

enum class TTreeSortKey { Name, Extension, DateTime };

// The stored form of the sort key ("Name", "Extension", "DateTime"); any other text reads as Name.
QString SortKeyText(TTreeSortKey key);
TTreeSortKey SortKeyFromText(const QString &text);
// The stored direction: 1 descending, anything else ascending.
inline int SortDirectionFromValue(int value) { return value == 1 ? 1 : 0; }

// Default for an empty name; 0 when the file does not exist; otherwise its modification time
// (days since 1899-12-30).
double MyFileAge(const QString &fileName, double defaultValue);

// One node to sort: its label, and for a file node its path (empty for an unsaved document).
struct TTreeSortItem {
    QString Text;
    QString Path;
    bool IsFile = false; // a file node (other or project file); roots and paths compare by label
};

// The order of two items as the tree sorts them: negative when A comes first. Ages are the
// MyFileAge values of the items' paths (read by SortTreeItems), used by the date key only.
int CompareTreeItems(const TTreeSortItem &a, double ageA, const TTreeSortItem &b, double ageB, TTreeSortKey key,
                     bool descending);

// Reads the age of one file as MyFileAge does.
using TFileAgeReader = std::function<double(const QString &fileName, double defaultValue)>;

// The positions of Items in sorted order (a stable sort). The age of every file is read once, by
// AgeReader (MyFileAge when none is given).
QVector<int> SortTreeItems(const QVector<TTreeSortItem> &items, TTreeSortKey key, bool descending,
                           const TFileAgeReader &ageReader = {});
