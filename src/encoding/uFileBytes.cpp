#include "encoding/uFileBytes.h"

#include "app/base/uErrors.h"
#include "resources/uMessages.h"

#include <QFile>
#include <QSaveFile>

#include <new>

QByteArray ReadFileBytes(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw ETavlenError(FormatMsg(msg::CannotReadFile, {fileName, f.errorString()}));
    try {
        const qint64 size = f.size();
        if (size <= 0 || f.isSequential()) {
            // size unknown (pipes, special files): read to the end
            QByteArray all = f.readAll();
            if (f.error() != QFileDevice::NoError)
                throw ETavlenError(FormatMsg(msg::CannotReadFile, {fileName, f.errorString()}));
            return all;
        }
        QByteArray buf(size, Qt::Uninitialized);
        qint64 got = 0;
        while (got < size) {
            const qint64 n = f.read(buf.data() + got, size - got);
            if (n < 0) throw ETavlenError(FormatMsg(msg::CannotReadFile, {fileName, f.errorString()}));
            if (n == 0) break; // the file became shorter while reading
            got += n;
        }
        buf.truncate(got);
        if (got == size && !f.atEnd()) buf += f.readAll(); // it grew
        return buf;
    } catch (const std::bad_alloc &) {
        throw ETavlenError(FormatMsg(msg::FileTooLarge, {fileName}));
    }
}

TSafeFileWriter::TSafeFileWriter(const QString &fileName) : m_fileName(fileName) {}

TSafeFileWriter::~TSafeFileWriter()
{
    if (m_file) m_file->cancelWriting();
}

void TSafeFileWriter::fail()
{
    const QString reason = m_file ? m_file->errorString() : QString();
    if (m_file) m_file->cancelWriting();
    m_file.reset();
    throw ETavlenError(FormatMsg(msg::CannotWriteFile, {m_fileName, reason}));
}

void TSafeFileWriter::Open()
{
    m_file = std::make_unique<QSaveFile>(m_fileName);
    m_file->setDirectWriteFallback(false); // never write in place: the old file must survive a failure
    if (!m_file->open(QIODevice::WriteOnly)) fail();
}

void TSafeFileWriter::Write(QByteArrayView data)
{
    if (!m_file) fail();
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = m_file->write(data.data() + done, data.size() - done);
        if (n <= 0) fail();
        done += n;
    }
}

void TSafeFileWriter::Commit()
{
    if (!m_file) fail();
    if (!m_file->commit()) fail();
    m_file.reset();
}

void WriteFileBytes(const QString &fileName, QByteArrayView data)
{
    TSafeFileWriter w(fileName);
    w.Open();
    w.Write(data);
    w.Commit();
}
