#include "core/uSafeFile.h"

#include "core/uErrors.h"
#include "resources/uMessages.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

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
    discard();
}

void TSafeFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

void TSafeFileWriter::fail(int error)
{
    discard();
    throw ETavlenError(FormatMsg(msg::CannotWriteFile, {m_fileName, errnoText(error)}));
}

void TSafeFileWriter::Open()
{
    discard();
    QString target = m_fileName;
    const QFileInfo info(m_fileName);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty()) target = info.canonicalFilePath();
    m_target = QFile::encodeName(target);

    struct stat st {};
    if (::stat(m_target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) fail(EISDIR);
        m_mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_mode = 0666 & ~mask;
    }
    const qsizetype slash = target.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : target.left(slash + 1);
    QByteArray temp = QFile::encodeName(folder + u'.' + target.mid(slash + 1) + QStringLiteral(".XXXXXX"));
    m_fd = ::mkstemp(temp.data());
    if (m_fd < 0) fail(errno);
    m_temp = temp;
}

void TSafeFileWriter::Write(QByteArrayView data)
{
    if (m_fd < 0) fail(EBADF);
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(m_fd, data.data() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : EIO);
        done += n;
    }
}

void TSafeFileWriter::Commit()
{
    if (m_fd < 0) fail(EBADF);
    if (::fchmod(m_fd, mode_t(m_mode)) != 0) fail(errno);
    if (::fsync(m_fd) != 0) fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) fail(errno);
    if (::rename(m_temp.constData(), m_target.constData()) != 0) fail(errno);
    m_temp.clear();
}

void WriteFileBytes(const QString &fileName, QByteArrayView data)
{
    TSafeFileWriter w(fileName);
    w.Open();
    w.Write(data);
    w.Commit();
}
