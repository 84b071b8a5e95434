#include "projects/uProjectTreeSort.h"

#include "core/uUtils.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <numeric>

QString SortKeyText(TTreeSortKey key)
{
    switch (key) {
    case TTreeSortKey::Extension: return QStringLiteral("Extension");
    case TTreeSortKey::DateTime: return QStringLiteral("DateTime");
    case TTreeSortKey::Name: break;
    }
    return QStringLiteral("Name");
}

TTreeSortKey SortKeyFromText(const QString &text)
{
    if (text == QLatin1String("Extension")) return TTreeSortKey::Extension;
    if (text == QLatin1String("DateTime")) return TTreeSortKey::DateTime;
    return TTreeSortKey::Name;
}

double MyFileAge(const QString &fileName, double defaultValue)
{
    if (fileName.isEmpty()) return defaultValue;
    const QFileInfo info(fileName);
    if (!info.exists()) return 0;
    return DateTimeToDouble(info.lastModified());
}

namespace {

int sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int compareText(const QString &a, const QString &b)
{
    return sign(QString::localeAwareCompare(a, b));
}

QString extensionOf(const QString &text)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? text.mid(dot) : QString();
}

} // namespace

int CompareTreeItems(const TTreeSortItem &a, double ageA, const TTreeSortItem &b, double ageB, TTreeSortKey key,
                     bool descending)
{
    int result;
    if (!a.IsFile || !b.IsFile) {
        result = compareText(a.Text, b.Text);
    } else {
        switch (key) {
        case TTreeSortKey::Extension: {
            const QLocale locale = QLocale::system();
            result = compareText(locale.toLower(extensionOf(a.Text)), locale.toLower(extensionOf(b.Text)));
            if (result == 0) result = compareText(a.Text, b.Text);
            break;
        }
        case TTreeSortKey::DateTime:
            // The newer file first.
            result = ageA > ageB ? -1 : ageA < ageB ? 1 : compareText(a.Text, b.Text);
            break;
        case TTreeSortKey::Name:
        default: result = compareText(a.Text, b.Text); break;
        }
    }
    return descending ? -result : result;
}

QVector<int> SortTreeItems(const QVector<TTreeSortItem> &items, TTreeSortKey key, bool descending,
                           const TFileAgeReader &ageReader)
{
    const TFileAgeReader &read = ageReader ? ageReader : TFileAgeReader(MyFileAge);
    QVector<double> ages(items.size(), 0);
    if (key == TTreeSortKey::DateTime) {
        // A document without a file counts as three days ahead, so it stays at the top.
        const double unsaved = DateTimeToDouble(QDateTime(QDate::currentDate(), QTime(0, 0))) + 3;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].IsFile) ages[i] = read(items[i].Path, unsaved);
    }
    QVector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return CompareTreeItems(items[x], ages[x], items[y], ages[y], key, descending) < 0;
    });
    return order;
}
