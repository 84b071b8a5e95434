#include "highlighters/uFileHighlighterDB.h"

#include "core/uErrors.h"
#include "core/uUtils.h"
#include "highlighters/uBinaryStream.h"
#include "resources/uMessages.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// The stamp by which entries are evicted. A stamp that is not a number, or lies more than a day
// ahead of now (a wrong clock, an edited file), counts as the oldest of all: otherwise such an
// entry could never leave and the database would grow past its capacity.
double evictionAge(double stamp, double limit)
{
    if (!std::isfinite(stamp) || stamp >= limit) return -std::numeric_limits<double>::infinity();
    return stamp;
}
} // namespace

QString TFileHighlighterDB::Header()
{
    return QStringLiteral("Tavlen configuration file for Files and Highlighters.\r\nDo not edit!\r\n");
}

std::optional<TFileHighlighterEntry> TFileHighlighterDB::GetFilesProperty(const QString &fileName) const
{
    if (fileName.isEmpty()) return std::nullopt;
    auto it = m_entries.constFind(NormalizeName(fileName));
    if (it == m_entries.constEnd()) return std::nullopt;
    return *it;
}

void TFileHighlighterDB::AddFile(const QString &fileName, quint16 id, quint8 plainFlag, quint8 sqlDialect)
{
    AddFileInternal(fileName, id, NowAsDouble(), plainFlag, sqlDialect);
}

void TFileHighlighterDB::AddFileInternal(const QString &fileName, quint16 id, double timeStamp, quint8 plainFlag,
                                         quint8 sqlDialect)
{
    if (fileName.isEmpty()) return;
    const QString name = NormalizeName(fileName);
    auto it = m_entries.find(name);
    if (it == m_entries.end()) {
        if (Count() >= m_capacity) DeleteTheOldest();
        it = m_entries.insert(name, {});
    }
    it->ID = id;
    it->TimeStamp = timeStamp;
    it->PlainFlag = plainFlag;
    it->SQLDialect = sqlDialect;
}

void TFileHighlighterDB::DeleteFile(const QString &fileName)
{
    if (fileName.isEmpty()) return;
    m_entries.remove(NormalizeName(fileName));
}

void TFileHighlighterDB::DeleteTheOldest()
{
    const double limit = NowAsDouble() + 1.0;
    auto oldest = m_entries.end();
    double oldestAge = 0;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        const double age = evictionAge(it->TimeStamp, limit);
        if (oldest == m_entries.end() || age < oldestAge) {
            oldest = it;
            oldestAge = age;
        }
    }
    if (oldest != m_entries.end()) m_entries.erase(oldest);
}

void TFileHighlighterDB::DeleteAll()
{
    m_entries.clear();
}

void TFileHighlighterDB::LoadFromFile(const QString &path)
{
    DeleteAll();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw ETavlenError(FormatMsg(msg::CannotOpenFile, {path, f.errorString()}));
    // The entries are gathered first (a name met again keeps its later values) and the capacity is
    // enforced once at the end, so that a large file loads in linear time; the entries read before
    // a failure stay, within the capacity.
    QHash<QString, TFileHighlighterEntry> read;
    auto keep = [this, &read] { keepNewest(std::move(read)); };
    try {
        TBinaryReader r(f.readAll());
        if (r.ReadCountedString() != Header()) throw ETavlenError(Msg(msg::NoTavlenConfigFile));
        if (r.ReadU16() != 1) throw ETavlenError(Msg(msg::UnsupportedVersion));
        const quint32 count = r.ReadU32();
        for (quint32 i = 0; i < count; ++i) {
            const QString name = r.ReadCountedString();
            TBinaryReader e(r.ReadBytes(24));
            TFileHighlighterEntry entry;
            entry.ID = e.ReadU16();
            e.ReadBytes(6);
            entry.TimeStamp = e.ReadDouble();
            entry.PlainFlag = e.ReadU8();
            entry.SQLDialect = e.ReadU8();
            if (!name.isEmpty()) read.insert(NormalizeName(name), entry);
        }
    } catch (...) {
        keep();
        throw;
    }
    keep();
}

void TFileHighlighterDB::keepNewest(QHash<QString, TFileHighlighterEntry> entries)
{
    m_entries.clear();
    std::vector<std::pair<double, QString>> byAge;
    byAge.reserve(size_t(entries.size()));
    const double limit = NowAsDouble() + 1.0;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        byAge.emplace_back(evictionAge(it->TimeStamp, limit), it.key());
    const size_t capacity = size_t(std::max(m_capacity, 0));
    if (byAge.size() > capacity) {
        // The newest `capacity` entries go to the front; ties are broken by name, as the list is
        // ordered, so the first in list order is the one that goes.
        auto newer = [](const auto &a, const auto &b) { return a.first > b.first || (a.first == b.first && a.second > b.second); };
        std::nth_element(byAge.begin(), byAge.begin() + std::ptrdiff_t(capacity), byAge.end(), newer);
        byAge.resize(capacity);
    }
    for (const auto &[age, name] : byAge) m_entries.insert(name, entries.value(name));
}

void TFileHighlighterDB::SaveToFile(const QString &path) const
{
    TBinaryWriter w;
    w.WriteCountedString(Header());
    w.WriteU16(1);
    w.WriteU32(quint32(m_entries.size()));
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        w.WriteCountedString(it.key());
        w.WriteU16(it->ID);
        w.WriteBytes(QByteArray(6, '\0'));
        w.WriteDouble(it->TimeStamp);
        w.WriteU8(it->PlainFlag);
        w.WriteU8(it->SQLDialect);
        w.WriteBytes(QByteArray(6, '\0'));
    }
    w.SaveToFile(path);
}
