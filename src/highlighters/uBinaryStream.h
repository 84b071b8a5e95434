#pragma once
// Little-endian readers and writers for the program's binary data files. Counted strings are a
// 32-bit byte length and the text (written as UTF-8; read as UTF-8, else as Windows-1250). The
// reader checks every length against what remains before it takes anything, and throws
// ETavlenError when the data ends early.
#include <QByteArray>
#include <QString>

class TBinaryReader {
public:
    explicit TBinaryReader(QByteArray data) : m_data(std::move(data)) {}
    quint8 ReadU8();
    quint16 ReadU16();
    quint32 ReadU32();
    qint64 ReadI64();
    double ReadDouble();
    bool ReadBool() { return ReadU8() != 0; }
    QByteArray ReadBytes(qsizetype count);
    QString ReadCountedString();
    qsizetype Remaining() const { return m_data.size() - m_pos; }

private:
    const char *take(qsizetype count);
    QByteArray m_data;
    qsizetype m_pos = 0;
};

class TBinaryWriter {
public:
    void WriteU8(quint8 v) { m_data.append(char(v)); }
    void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
    void WriteU16(quint16 v);
    void WriteU32(quint32 v);
    void WriteI64(qint64 v);
    void WriteDouble(double v);
    void WriteBytes(const QByteArray &bytes) { m_data.append(bytes); }
    void WriteCountedString(const QString &text);
    const QByteArray &Data() const { return m_data; }
    // Writes a temporary file beside Path and renames it over Path; throws ETavlenError.
    void SaveToFile(const QString &path) const;

private:
    QByteArray m_data;
};
