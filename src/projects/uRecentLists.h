#pragma once
// The lists behind the "Reopen" menu: the recent files (at most nine, newest first, each file
// once) and the recent projects (the projects closed last, newest first), with the captions of
// their menu items. Two names are the same file when SameFile says so.
#include <QString>
#include <QStringList>

inline constexpr int MaxRecentEntries = 9;

class TRecentList {
public:
    // Puts the name at the top; an entry of the same file moves up instead of being repeated, and
    // the oldest entry falls off a full list.
    void Add(const QString &name);
    // Removes the entry of this file; false when there was none.
    bool Remove(const QString &name);
    void Clear() { m_items.clear(); }
    // Fills the list from stored entries (index 0 the newest), skipping empty ones.
    void Load(const QStringList &stored);
    const QStringList &Items() const { return m_items; }
    int Count() const { return int(m_items.size()); }

private:
    QStringList m_items;
};

// "&1. name.txt", with the full path as well: "&1. name.txt (/home/u/name.txt)". Ampersands of
// the name are doubled so that the menu shows them.
QString RecentFileCaption(int index, const QString &fileName, bool fullPath);
// "A. /home/u/app.tvp" for the first project, "B. ..." for the second.
QString RecentProjectCaption(int index, const QString &fileName);
