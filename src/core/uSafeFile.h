#pragma once
// Whole files as bytes: reading with a clear error, and writing so that a failed or interrupted
// write never damages the file on disk. Every file Tavlen writes (documents, settings, projects,
// logs) goes through here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads the whole file. Throws ETavlenError naming the file and the system's reason when it cannot.
QByteArray ReadFileBytes(const QString &fileName);

// Writes the file through a temporary file beside it: every write is checked, the data is flushed
// to the disk and only then renamed over the target. A symbolic link is followed to its target and
// an existing file keeps its permissions. On failure the old file stays as it was, the temporary
// file is removed and ETavlenError is thrown.
void WriteFileBytes(const QString &fileName, QByteArrayView data);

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

private:
    [[noreturn]] void fail(int error);
    void discard();
    QString m_fileName;
    QByteArray m_target;  // native path of the file replaced
    QByteArray m_temp;    // native path of the temporary file
    int m_fd = -1;
    unsigned m_mode = 0;
};
