#pragma once
// Whole files as bytes: reading with a clear error, and writing so that a failed or interrupted
// write never damages the file on disk. Every file Tavlen writes (documents, settings, projects,
// logs) goes through here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The largest file that is read: the size of a file is kept as a 32-bit signed number.
inline constexpr qint64 MaxFileSize = 0x7FFFFFFF;

// Throws ETavlenError unless the name (after following links) is a regular file of at most
// MaxFileSize bytes: a pipe would block the reader forever and a device may never end. A missing
// or unreadable file is left to the reader, which names the system's reason.
void CheckRegularFile(const QString &fileName);

// Reads the whole file (CheckRegularFile first). Throws ETavlenError naming the file and the
// system's reason when it cannot.
QByteArray ReadFileBytes(const QString &fileName);

// Reads a file piece by piece, with the checks and messages of ReadFileBytes.
class TFileReader {
public:
    // Opens the file (CheckRegularFile first). Throws ETavlenError naming the file and the reason.
    explicit TFileReader(const QString &fileName);
    ~TFileReader();
    TFileReader(const TFileReader &) = delete;
    TFileReader &operator=(const TFileReader &) = delete;
    // The size when the file was opened.
    qint64 Size() const { return m_size; }
    // Reads up to `size` bytes; returns how many (0 at the end). Throws ETavlenError on failure.
    qint64 Read(char *data, qint64 size);
    // Back to the start of the file.
    void Rewind();

private:
    QString m_fileName;
    int m_fd = -1;
    qint64 m_size = 0;
};

// Writes the file through a temporary file beside it: every write is checked, the data is flushed
// to the disk and only then renamed over the target. A symbolic link is followed to its target and
// an existing file keeps its permissions, and its owner and group where the system allows.
// A file that cannot be replaced by a new one without losing its identity (its folder is not
// writable, it has other hard links, or it belongs to another user) is written in place instead,
// after a copy of its old content was made and verified; a failed write puts the old content back.
// On failure the old file stays as it was, the temporary file is removed and ETavlenError is
// thrown; the message names the folder when it is the folder that refuses.
void WriteFileBytes(const QString &fileName, QByteArrayView data);

// Removes the hidden temporary files that an interrupted save of the file left beside it (ours
// only). Saving does it itself; opening a file calls it too.
void RemoveStaleTemporaries(const QString &fileName);

// The same for a file written piece by piece: Open, Write as often as needed, Commit. Until Commit
// succeeds the old file is untouched; a writer dropped without Commit leaves it as it was.
class TSafeFileWriter {
public:
    explicit TSafeFileWriter(const QString &fileName);
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter &) = delete;
    TSafeFileWriter &operator=(const TSafeFileWriter &) = delete;

    void Open();
    void Write(QByteArrayView data);
    void Commit();
    // Whether this write goes into the existing file rather than replacing it (known after Open).
    bool InPlace() const { return m_inPlace; }

private:
    [[noreturn]] void fail(int error);
    [[noreturn]] void failFolder(const QString &folder, int error);
    void discard();
    void commitInPlace();
    QString m_fileName;
    QByteArray m_target;  // native path of the file replaced
    QByteArray m_temp;    // native path of the temporary file
    int m_fd = -1;
    unsigned m_mode = 0;
    bool m_exists = false;
    bool m_inPlace = false;
    unsigned m_uid = 0, m_gid = 0;
};
