#include "projects/uRecentLists.h"

#include "core/uSameFile.h"

#include <QFileInfo>

#include <algorithm>

namespace {
QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
} // namespace

void TRecentList::Add(const QString &name)
{
    if (name.isEmpty()) return;
    Remove(name);
    m_items.prepend(name);
    while (m_items.size() > MaxRecentEntries) m_items.removeLast();
}

bool TRecentList::Remove(const QString &name)
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i] == name || SameFile(m_items[i], name)) {
            m_items.removeAt(i);
            return true;
        }
    return false;
}

void TRecentList::Load(const QStringList &stored)
{
    m_items.clear();
    for (qsizetype i = stored.size() - 1; i >= 0; --i)
        if (!stored[i].isEmpty()) Add(stored[i]);
}

QString RecentFileCaption(int index, const QString &fileName, bool fullPath)
{
    QString caption = QStringLiteral("&%1. ").arg(index + 1) + menuText(QFileInfo(fileName).fileName());
    if (fullPath) caption += QStringLiteral(" (") + menuText(fileName) + QLatin1Char(')');
    return caption;
}

QString RecentProjectCaption(int index, const QString &fileName)
{
    return QChar(QLatin1Char('A').unicode() + index) + QStringLiteral(". ") + menuText(fileName);
}
