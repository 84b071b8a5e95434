#include "core/uSafeFile.h"

#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "resources/uMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

// A file descriptor closed when it goes out of scope.
class TFd {
public:
    explicit TFd(int fd = -1) : m_fd(fd) {}
    ~TFd()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    int get() const { return m_fd; }
    // Hands the descriptor to the caller, who closes it.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now; the result of close() (errors of delayed writes show here).
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 ? 0 : ::close(fd);
    }

private:
    int m_fd;
};

// Writes everything; 0 or the error.
int writeAll(int fd, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

// Reads up to size bytes (less only at the end); -1 with errno on failure.
qint64 readFull(int fd, char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += n;
    }
    return done;
}

// Copies the whole content of one descriptor into another from their starts and cuts the target
// to that length; 0 or the error.
int copyContent(int from, int to)
{
    if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0) return errno;
    QByteArray buf(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = readFull(from, buf.data(), buf.size());
        if (n < 0) return errno;
        if (n == 0) break;
        if (const int e = writeAll(to, buf.constData(), n)) return e;
        total += n;
    }
    if (::ftruncate(to, off_t(total)) != 0) return errno;
    if (::fsync(to) != 0) return errno;
    return 0;
}

// Whether two descriptors hold the same bytes; 0 when they do, the error or EIO when not.
int sameContent(int a, int b)
{
    if (::lseek(a, 0, SEEK_SET) < 0 || ::lseek(b, 0, SEEK_SET) < 0) return errno;
    QByteArray x(1 << 20, Qt::Uninitialized), y(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = readFull(a, x.data(), x.size());
        const qint64 m = readFull(b, y.data(), y.size());
        if (n < 0 || m < 0) return errno;
        if (n != m || std::memcmp(x.constData(), y.constData(), size_t(n)) != 0) return EIO;
        if (n == 0) return 0;
    }
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral("./") : path.left(slash + 1);
}

// Where the temporary files of a write in place go when the file's own folder takes none.
QString copiesFolder()
{
    QString dir = AppPaths().InternalDir;
    if (dir.isEmpty()) dir = QDir::tempPath() + u'/';
    dir += QStringLiteral("SaveCopies/");
    QDir().mkpath(dir);
    return dir;
}

// The name pattern of our temporary files for a file name: "." + name + "." + six characters
// from mkstemp.
QRegularExpression temporaryPattern(const QString &name)
{
    return QRegularExpression(QStringLiteral("^\\.") + QRegularExpression::escape(name) +
                              QStringLiteral("\\.[A-Za-z0-9]{6}$"));
}
} // namespace

void CheckRegularFile(const QString &fileName)
{
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return; // the reader says why
    if (!S_ISREG(st.st_mode)) throw ETavlenError(FormatMsg(msg::NotRegularFile, {fileName}));
    if (st.st_size > MaxFileSize) throw ETavlenError(FormatMsg(msg::FileTooLarge, {fileName}));
}

namespace {
// Opens a regular file for reading; *size gets its size. Throws ETavlenError.
int openRegularFile(const QString &fileName, qint64 *size)
{
    CheckRegularFile(fileName);
    const QByteArray native = QFile::encodeName(fileName);
    // Not blocking: should the name have become a pipe since the check, opening returns at once
    // and the check of the open file below refuses it.
    TFd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) throw ETavlenError(FormatMsg(msg::CannotReadFile, {fileName, errnoText(errno)}));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw ETavlenError(FormatMsg(msg::CannotReadFile, {fileName, errnoText(errno)}));
    if (!S_ISREG(st.st_mode)) throw ETavlenError(FormatMsg(msg::NotRegularFile, {fileName}));
    *size = std::max<qint64>(st.st_size, 0);
    return fd.release();
}
} // namespace

TFileReader::TFileReader(const QString &fileName) : m_fileName(fileName)
{
    m_fd = openRegularFile(fileName, &m_size);
}

TFileReader::~TFileReader()
{
    if (m_fd >= 0) ::close(m_fd);
}

qint64 TFileReader::Read(char *data, qint64 size)
{
    const qint64 n = readFull(m_fd, data, size);
    if (n < 0) throw ETavlenError(FormatMsg(msg::CannotReadFile, {m_fileName, errnoText(errno)}));
    return n;
}

void TFileReader::Rewind()
{
    if (::lseek(m_fd, 0, SEEK_SET) != 0)
        throw ETavlenError(FormatMsg(msg::CannotReadFile, {m_fileName, errnoText(errno)}));
}

QByteArray ReadFileBytes(const QString &fileName)
{
    qint64 size = 0;
    TFd fd(openRegularFile(fileName, &size));
    try {
        QByteArray buf;
        qint64 got = 0;
        qint64 room = size;
        for (;;) {
            // Room for what the size promised plus one probe byte to see whether the file grew.
            if (room + 1 > MaxFileSize + 1) throw ETavlenError(FormatMsg(msg::FileTooLarge, {fileName}));
            buf.resize(room + 1);
            const qint64 n = readFull(fd.get(), buf.data() + got, room + 1 - got);
            if (n < 0) throw ETavlenError(FormatMsg(msg::CannotReadFile, {fileName, errnoText(errno)}));
            got += n;
            if (got <= room) break; // the end was reached
            room = room * 2 + 4096; // it grew while reading
        }
        buf.truncate(got);
        return buf;
    } catch (const std::bad_alloc &) {
        throw ETavlenError(FormatMsg(msg::FileTooLarge, {fileName}));
    }
}

void RemoveStaleTemporaries(const QString &fileName)
{
    const QFileInfo info(fileName);
    QString target = fileName;
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty()) target = info.canonicalFilePath();
    const QFileInfo t(target);
    QDir dir = t.absoluteDir();
    const QRegularExpression pattern = temporaryPattern(t.fileName());
    const QStringList names = dir.entryList({u'.' + t.fileName() + QStringLiteral(".*")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!pattern.match(name).hasMatch()) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        // Only our own regular files: nobody else's file is removed on a guess.
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.constData());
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

void TSafeFileWriter::failFolder(const QString &folder, int error)
{
    discard();
    throw ETavlenError(FormatMsg(msg::CannotWriteFolder, {folder, errnoText(error)}));
}

void TSafeFileWriter::Open()
{
    discard();
    QString target = m_fileName;
    const QFileInfo info(m_fileName);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty()) target = info.canonicalFilePath();
    m_target = QFile::encodeName(target);
    const QString folder = folderOf(target);
    const QByteArray nativeFolder = QFile::encodeName(folder);

    struct stat st {};
    m_exists = ::stat(m_target.constData(), &st) == 0;
    const bool folderWritable = ::access(nativeFolder.constData(), W_OK) == 0;
    const int folderError = folderWritable ? 0 : errno;
    if (m_exists) {
        if (S_ISDIR(st.st_mode)) fail(EISDIR);
        // A pipe or a device would block or swallow the text: only regular files are written.
        if (!S_ISREG(st.st_mode)) throw ETavlenError(FormatMsg(msg::NotRegularFile, {m_fileName}));
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    } else {
        // A folder that is there but refuses is named; a missing one makes the file unwritable.
        if (!folderWritable) {
            if (folderError == ENOENT || folderError == ENOTDIR) fail(folderError);
            failFolder(folder, folderError);
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_mode = 0666 & ~mask;
    }
    // A new file put in place of the old one would lose what the old one is: its other hard links,
    // and its owner when we may not give it back. Such a file, and one in a folder that takes no
    // new files, is written in place.
    const bool foreignOwner = m_exists && st.st_uid != ::geteuid() && ::geteuid() != 0;
    m_inPlace = m_exists && (!folderWritable || st.st_nlink > 1 || foreignOwner);
    // A read-only file refuses itself, whatever its folder allows.
    if (m_inPlace && ::access(m_target.constData(), W_OK) != 0) fail(errno);
    if (folderWritable) RemoveStaleTemporaries(target);

    const qsizetype slash = target.lastIndexOf(u'/');
    const QString tempFolder = m_inPlace && !folderWritable ? copiesFolder() : folder;
    QByteArray temp = QFile::encodeName(tempFolder + u'.' + target.mid(slash + 1) + QStringLiteral(".XXXXXX"));
    m_fd = ::mkstemp(temp.data());
    if (m_fd < 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM || e == EROFS) failFolder(tempFolder, e);
        fail(e);
    }
    m_temp = temp;
    // The new file takes the old one's owner and group (root may give both; a user may keep a
    // group of their own). What cannot be kept is kept as far as it goes.
    if (m_exists && !m_inPlace && ::fchown(m_fd, m_uid, m_gid) != 0) (void)::fchown(m_fd, uid_t(-1), m_gid);
}

void TSafeFileWriter::Write(QByteArrayView data)
{
    if (m_fd < 0) fail(EBADF);
    if (const int e = writeAll(m_fd, data.data(), data.size())) fail(e);
}

void TSafeFileWriter::Commit()
{
    if (m_fd < 0) fail(EBADF);
    if (m_inPlace) {
        commitInPlace();
        return;
    }
    if (::fchmod(m_fd, mode_t(m_mode)) != 0) fail(errno);
    if (::fsync(m_fd) != 0) fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) fail(errno);
    if (::rename(m_temp.constData(), m_target.constData()) != 0) fail(errno);
    m_temp.clear();
}

void TSafeFileWriter::commitInPlace()
{
    if (::fsync(m_fd) != 0) fail(errno);
    // First a copy of the old content, read back and compared: if writing over the file fails
    // halfway, the copy puts it back.
    const QByteArray copyFolder = m_temp.left(m_temp.lastIndexOf('/') + 1);
    QByteArray copyName = copyFolder + '.' + m_target.mid(m_target.lastIndexOf('/') + 1) + ".old.XXXXXX";
    TFd copy(::mkstemp(copyName.data()));
    if (copy.get() < 0) fail(errno);
    bool keepCopy = false;
    auto dropCopy = [&] {
        if (!keepCopy) ::unlink(copyName.constData());
    };
    {
        TFd old(::open(m_target.constData(), O_RDONLY | O_CLOEXEC));
        int e = old.get() < 0 ? errno : copyContent(old.get(), copy.get());
        if (!e) e = sameContent(old.get(), copy.get());
        if (e) {
            dropCopy();
            fail(e);
        }
    }
    TFd target(::open(m_target.constData(), O_WRONLY | O_CLOEXEC));
    int e = target.get() < 0 ? errno : copyContent(m_fd, target.get());
    if (!e && target.close() != 0) e = errno;
    if (e) {
        TFd back(::open(m_target.constData(), O_WRONLY | O_CLOEXEC));
        const bool restored = back.get() >= 0 && copyContent(copy.get(), back.get()) == 0 && back.close() == 0;
        if (!restored) {
            // The old content could not be put back: it stays in the copy, and the message says where.
            keepCopy = true;
            discard();
            throw ETavlenError(FormatMsg(msg::PreviousContentKept,
                                         {m_fileName, errnoText(e), QFile::decodeName(copyName)}));
        }
        dropCopy();
        fail(e);
    }
    dropCopy();
    discard();
}

void WriteFileBytes(const QString &fileName, QByteArrayView data)
{
    TSafeFileWriter w(fileName);
    w.Open();
    w.Write(data);
    w.Commit();
}
