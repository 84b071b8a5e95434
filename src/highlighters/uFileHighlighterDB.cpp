#include "highlighters/uFileHighlighterDB.h"

#include "core/uErrors.h"
#include "core/uUtils.h"
#include "highlighters/uBinaryStream.h"
#include "resources/uMessages.h"

#include <QFile>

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
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->TimeStamp < limit && (oldest == m_entries.end() || it->TimeStamp < oldest->TimeStamp)) oldest = it;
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
    TBinaryReader r(f.readAll());
    if (r.ReadCountedString() != Header()) throw ETavlenError(Msg(msg::NoTavlenConfigFile));
    if (r.ReadU16() != 1) throw ETavlenError(Msg(msg::UnsupportedVersion));
    const quint32 count = r.ReadU32();
    for (quint32 i = 0; i < count; ++i) {
        const QString name = r.ReadCountedString();
        const QByteArray entry = r.ReadBytes(24);
        TBinaryReader e(entry);
        const quint16 id = e.ReadU16();
        e.ReadBytes(6);
        const double stamp = e.ReadDouble();
        const quint8 plain = e.ReadU8();
        const quint8 dialect = e.ReadU8();
        AddFileInternal(name, id, stamp, plain, dialect);
    }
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
