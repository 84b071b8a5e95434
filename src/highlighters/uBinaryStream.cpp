#include "core/uSafeFile.h"
#include "highlighters/uBinaryStream.h"

#include "core/uErrors.h"
#include "encoding/uCp1250.h"
#include "resources/uMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

const char *TBinaryReader::take(qsizetype count)
{
    if (count < 0 || count > Remaining()) throw ETavlenError(Msg(msg::FileEndsEarly));
    const char *p = m_data.constData() + m_pos;
    m_pos += count;
    return p;
}

quint8 TBinaryReader::ReadU8()
{
    return quint8(*take(1));
}

quint16 TBinaryReader::ReadU16()
{
    return qFromLittleEndian<quint16>(take(2));
}

quint32 TBinaryReader::ReadU32()
{
    return qFromLittleEndian<quint32>(take(4));
}

qint64 TBinaryReader::ReadI64()
{
    return qFromLittleEndian<qint64>(take(8));
}

double TBinaryReader::ReadDouble()
{
    const quint64 bits = qFromLittleEndian<quint64>(take(8));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QByteArray TBinaryReader::ReadBytes(qsizetype count)
{
    const char *p = take(count);
    return QByteArray(p, count);
}

QString TBinaryReader::ReadCountedString()
{
    const quint32 length = ReadU32();
    if (qint64(length) > qint64(Remaining())) throw ETavlenError(Msg(msg::FileEndsEarly));
    return decodeUtf8OrCp1250(ReadBytes(qsizetype(length)));
}

void TBinaryWriter::WriteU16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    m_data.append(b, 2);
}

void TBinaryWriter::WriteU32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    m_data.append(b, 4);
}

void TBinaryWriter::WriteI64(qint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    m_data.append(b, 8);
}

void TBinaryWriter::WriteDouble(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    m_data.append(b, 8);
}

void TBinaryWriter::WriteCountedString(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    WriteU32(quint32(bytes.size()));
    m_data.append(bytes);
}

void TBinaryWriter::SaveToFile(const QString &path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFileBytes(path, m_data);
}
