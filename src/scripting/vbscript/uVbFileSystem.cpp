// Scripting.FileSystemObject: the common members of the object, its files, folders and text
// streams. Text written to a stream reaches the disk when the stream is closed (or released),
// through a temporary file renamed over the target, so a failure never leaves a half-written file.
#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uSafeFile.h"
#include "scripting/vbscript/uVbInterpreter.h"
#include "scripting/vbscript/uVbObjects.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QStringDecoder>

using namespace vbargs;

namespace {

// Converts argument i to a string. Unlike BoolArg and IntArg, it takes no default, so what a
// missing argument yields is left to At.
QString Arg(const TVbArgs &a, size_t i)
{
    return vbv::ToString(At(a, i));
}

bool BoolArg(const TVbArgs &a, size_t i, bool def)
{
    // A missing argument takes def. For example, OpenTextFile(p) passes no mode, and IntArg(args,
    // 1, 1) makes it ForReading.
    return Missing(a, i) ? def : vbv::ToBool(At(a, i));
}

int IntArg(const TVbArgs &a, size_t i, int def)
{
    return Missing(a, i) ? def : vbv::ToLong(At(a, i));
}

// Windows scripts write back slashes; both separators are understood.
QString NativePath(const QString &p)
{
    QString r = p;
    // For example, "C:\dir\a.txt" becomes "C:/dir/a.txt". Only the separators change.
    r.replace(u'\\', u'/');
    return r;
}

int LastSeparator(const QString &p)
{
    // Returns the index of the last separator of either kind, or -1 when there is none. For
    // example, "a/b\c" gives 3.
    return int(std::max(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\')));
}

TVbValue DateOf(const QDateTime &dt)
{
    return vbv::FromVariant(dt);
}

// Copies a folder with everything in it; an existing file is replaced only with Overwrite.
void CopyTree(const QString &src, const QString &dst, bool overwrite)
{
    // The destination is created with any missing parents, and an existing folder is reused and
    // merged into. Links to folders are copied as entries rather than followed. A throw stops the
    // copy with the earlier entries already in place.
    if (!QFileInfo(dst).isDir() && !QDir().mkpath(dst)) VbThrow(70);
    const QDir from(src);
    for (const QFileInfo &e : from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QDir(dst).filePath(e.fileName());
        if (e.isDir() && !e.isSymLink()) {
            CopyTree(e.filePath(), target, overwrite);
            continue;
        }
        if (QFileInfo::exists(target)) {
            if (!overwrite) VbThrow(58);
            if (!QFile::remove(target)) VbThrow(70);
        }
        if (!QFile::copy(e.filePath(), target)) VbThrow(70);
    }
}

// Declared ahead because TVbFileItem builds parent folders and folder listings before these are
// defined.
std::shared_ptr<TVbObject> MakeFile(const QString &path);
std::shared_ptr<TVbObject> MakeFolder(const QString &path);

// Keeps the whole text in memory. A reading stream loads the file at open and advances m_pos
// through m_text. A writing or appending stream collects m_text and writes it once in Flush, after
// m_existing.
class TVbTextStream : public TVbObject {
public:
    enum TMode { ForReading = 1, ForWriting = 2, ForAppending = 8 };

    TVbTextStream(const QString &path, int mode, bool unicode) : m_path(path), m_mode(mode), m_unicode(unicode) {}
    ~TVbTextStream() override
    {
        // A stream the script never closed is written when the script lets go of it; no script
        // is left to take an error then, so the log keeps it.
        try {
            Flush();
        } catch (const EVbError &e) {
            WriteLog(QStringLiteral("Text stream not written: ") + m_path + QStringLiteral(": ") + e.Description);
        } catch (...) {
            WriteLog(QStringLiteral("Text stream not written: ") + m_path);
        }
    }
    QString TypeName() const override { return QStringLiteral("TextStream"); }

    // A file that starts with the two-byte prefix is read as UTF-16 and marks the stream unicode;
    // the three-byte prefix is stripped and the rest read as UTF-8. Otherwise the opener's unicode
    // choice applies, or UTF-8 falls back to Latin-1 when any sequence is invalid. With UTF-16, an
    // odd trailing byte is dropped by the halving.
    void Load(const QByteArray &bytes)
    {
        if (bytes.startsWith("\xFF\xFE")) {
            m_unicode = true;
            m_text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        } else if (bytes.startsWith("\xEF\xBB\xBF")) {
            m_text = QString::fromUtf8(bytes.mid(3));
        } else if (m_unicode) {
            m_text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
        } else {
            QStringDecoder dec(QStringDecoder::Utf8);
            m_text = dec.decode(bytes);
            if (dec.hasError()) m_text = QString::fromLatin1(bytes);
        }
    }
    // Appending keeps the file's earlier bytes untouched and unconverted, and Flush writes the new
    // text after them.
    void SetExisting(const QByteArray &bytes) { m_existing = bytes; }

    void Flush()
    {
        // m_closed is set before the write, so Close and the destructor never write a second time,
        // even after a failed write. Reading streams never write.
        if (m_closed || m_mode == ForReading) return;
        m_closed = true;
        QByteArray out = m_existing;
        if (m_unicode) {
            // The two-byte prefix is written only when there are no earlier bytes, so appending
            // adds none.
            if (out.isEmpty()) out = QByteArray("\xFF\xFE", 2);
            out.append(reinterpret_cast<const char *>(m_text.utf16()), m_text.size() * 2);
        } else {
            out += m_text.toUtf8();
        }
        try {
            WriteFileBytes(m_path, out);
        } catch (const ETavlenError &) {
            // Failures from the file layer reach the script as error 70.
            VbThrow(70);
        }
    }

    TVbValue Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        if (kind != TVbCall::Get) VbThrow(438, name);
        const bool reading = m_mode == ForReading;
        auto needRead = [&] {
            // On a closed stream, 52 is raised before the mode check can raise 54.
            if (m_closed) VbThrow(52);
            if (!reading) VbThrow(54);
        };
        auto needWrite = [&] {
            if (m_closed) VbThrow(52);
            if (reading) VbThrow(54);
        };
        if (key == QLatin1String("readline")) {
            needRead();
            return TVbValue::Str(ReadLine());
        }
        if (key == QLatin1String("readall")) {
            needRead();
            // ReadAll at the end raises 62 rather than returning an empty string.
            if (m_pos >= m_text.size()) VbThrow(62);
            const QString rest = m_text.mid(m_pos);
            m_pos = m_text.size();
            return TVbValue::Str(rest);
        }
        if (key == QLatin1String("read")) {
            needRead();
            Count(args, 1, 1, name);
            const int n = vbv::ToLong(At(args, 0));
            // Read returns up to n characters. With 3 left, Read(10) returns those 3 and leaves
            // the stream at its end, so the next Read raises 62.
            if (n < 0) VbThrow(5);
            if (m_pos >= m_text.size()) VbThrow(62);
            const QString part = m_text.mid(m_pos, n);
            m_pos += part.size();
            return TVbValue::Str(part);
        }
        if (key == QLatin1String("skip")) {
            needRead();
            // Skip is clamped both ways: a negative count skips nothing, it stops at the end, and
            // it never raises there.
            m_pos = std::min(m_text.size(), m_pos + std::max<qsizetype>(0, vbv::ToLong(At(args, 0))));
            return {};
        }
        if (key == QLatin1String("skipline")) {
            needRead();
            ReadLine();
            return {};
        }
        if (key == QLatin1String("atendofstream")) {
            needRead();
            return TVbValue::Bool(m_pos >= m_text.size());
        }
        if (key == QLatin1String("atendofline")) {
            needRead();
            // The end of the text also counts as the end of a line.
            return TVbValue::Bool(m_pos >= m_text.size() || m_text[m_pos] == u'\n' || m_text[m_pos] == u'\r');
        }
        // m_line starts at 1. It counts ReadLine and SkipLine on reading streams and WriteLine and
        // WriteBlankLines on writing ones, but newlines inside Write do not move it.
        if (key == QLatin1String("line")) return TVbValue::Long(m_line);
        if (key == QLatin1String("column")) {
            // Counted from 1: the characters since the last line break, read or written.
            const qsizetype at = reading ? m_pos : m_text.size();
            // Only \n starts a new line here. For example, after writing "ab\ncd", at is 5, the
            // last \n is at 2, lineStart is 3, and the column is 3.
            const qsizetype lineStart = at == 0 ? 0 : m_text.lastIndexOf(u'\n', at - 1) + 1;
            return TVbValue::Long(int32_t(at - lineStart + 1));
        }
        if (key == QLatin1String("write")) {
            needWrite();
            Count(args, 1, 1, name);
            m_text += Arg(args, 0);
            return {};
        }
        if (key == QLatin1String("writeline")) {
            needWrite();
            Count(args, 0, 1, name);
            if (!args.empty()) m_text += Arg(args, 0);
            m_text += u'\n';
            ++m_line;
            return {};
        }
        if (key == QLatin1String("writeblanklines")) {
            needWrite();
            Count(args, 1, 1, name);
            const int n = vbv::ToLong(At(args, 0));
            if (n < 0) VbThrow(5);
            // WriteBlankLines(0) adds nothing, and WriteBlankLines(2) adds two newlines and two
            // lines.
            m_text += QString(n, u'\n');
            m_line += n;
            return {};
        }
        if (key == QLatin1String("close")) {
            // A reading stream is not flushed, but it is still marked closed by the next line.
            Flush();
            m_closed = true;
            return {};
        }
        VbThrow(438, name);
    }

private:
    // A line ends at \r, \n or \r\n, and the pair counts as one break. For "a\r\nb", it returns
    // "a" and leaves m_pos at 3. At the end of the text it raises 62.
    QString ReadLine()
    {
        if (m_pos >= m_text.size()) VbThrow(62);
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text[end] != u'\n' && m_text[end] != u'\r') ++end;
        const QString line = m_text.mid(m_pos, end - m_pos);
        if (end < m_text.size() && m_text[end] == u'\r') ++end;
        if (end < m_text.size() && m_text[end] == u'\n') ++end;
        m_pos = end;
        ++m_line;
        return line;
    }

    QString m_path;
    int m_mode;
    bool m_unicode;
    bool m_closed = false;
    QString m_text;
    // These are the file's bytes from before opening in append mode, and they are written again
    // ahead of the new text.
    QByteArray m_existing;
    qsizetype m_pos = 0;
    int m_line = 1;
};

// Checks run in order: the mode (5), a folder as target (70), a missing parent folder (76). A
// missing file raises 53 when reading or when create is false; otherwise the stream starts empty
// and the file appears on Flush. ForWriting never reads an existing file, so Flush replaces it.
std::shared_ptr<TVbObject> OpenStream(const QString &rawPath, int mode, bool create, int format)
{
    const QString path = NativePath(rawPath);
    if (mode != TVbTextStream::ForReading && mode != TVbTextStream::ForWriting && mode != TVbTextStream::ForAppending)
        VbThrow(5);
    const QFileInfo fi(path);
    if (fi.isDir()) VbThrow(70);
    if (!fi.absoluteDir().exists()) VbThrow(76);
    // Only format -1 selects UTF-16; every other value writes UTF-8. A reading stream may still
    // switch to unicode from the file's prefix in Load.
    const bool unicode = format == -1;
    auto s = std::make_shared<TVbTextStream>(path, mode, unicode);
    if (!fi.exists()) {
        if (mode == TVbTextStream::ForReading || !create) VbThrow(53);
        return s;
    }
    if (mode == TVbTextStream::ForWriting) return s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) VbThrow(70);
    const QByteArray bytes = f.readAll();
    if (mode == TVbTextStream::ForReading) s->Load(bytes);
    else s->SetExisting(bytes);
    return s;
}

// Holds a snapshot taken when the collection was built. Item matches names exactly and
// case-sensitively, the first match wins, and Enumerate yields the values in stored order.
class TVbCollection : public TVbObject {
public:
    TVbCollection(QString type, std::vector<std::pair<QString, TVbValue>> items)
        : m_type(std::move(type)), m_items(std::move(items)) {}
    QString TypeName() const override { return m_type; }
    bool Enumerate(std::vector<TVbValue> &out) override
    {
        for (const auto &i : m_items) out.push_back(i.second);
        return true;
    }
    TVbValue Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        if (kind != TVbCall::Get) VbThrow(438, name);
        if (key == QLatin1String("count")) return TVbValue::Long(int32_t(m_items.size()));
        // An empty key is the default call, so Files("a.txt") and Files.Item("a.txt") behave the
        // same.
        if (key.isEmpty() || key == QLatin1String("item")) {
            Count(args, 1, 1, name);
            const QString wanted = Arg(args, 0);
            for (const auto &i : m_items)
                if (i.first == wanted) return i.second;
            VbThrow(53, wanted);
        }
        VbThrow(438, name);
    }

private:
    QString m_type;
    std::vector<std::pair<QString, TVbValue>> m_items;
};

class TVbFileItem : public TVbObject {
public:
    // The path is made absolute at construction, so a later change of the working directory does
    // not move the item. One class serves both files and folders, and the default value is the
    // Path.
    TVbFileItem(const QString &path, bool folder) : m_path(QFileInfo(path).absoluteFilePath()), m_folder(folder) {}
    QString TypeName() const override { return m_folder ? QStringLiteral("Folder") : QStringLiteral("File"); }
    bool HasDefaultValue() const override { return true; }

    TVbValue Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        const QFileInfo fi(m_path);
        if (kind != TVbCall::Get) {
            if (key == QLatin1String("name")) {
                // Name is the only property that can be set. It renames within the same parent to
                // the assigned value, which is the last argument, and raises 58 if the target
                // exists.
                const QString target = fi.absolutePath() + QLatin1Char('/') + vbv::ToString(*args.back().ref);
                if (QFileInfo::exists(target)) VbThrow(58);
                if (!QFile::rename(m_path, target)) VbThrow(70);
                m_path = target;
                return {};
            }
            VbThrow(438, name);
        }
        // Every read checks existence first, raising 76 for a folder and 53 for a file, so an item
        // whose file is gone fails on any member.
        if (!fi.exists()) VbThrow(m_folder ? 76 : 53);
        if (key.isEmpty() || key == QLatin1String("path")) return TVbValue::Str(m_path);
        if (key == QLatin1String("name")) return TVbValue::Str(fi.fileName());
        if (key == QLatin1String("size")) {
            // Sizes are returned as Double so that values beyond 32 bits stay exact. A folder's
            // size adds up only the files directly inside it.
            if (!m_folder) return TVbValue::Double(double(fi.size()));
            qint64 total = 0;
            QDir dir(m_path);
            for (const QFileInfo &e : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) total += e.size();
            return TVbValue::Double(double(total));
        }
        if (key == QLatin1String("datelastmodified")) return DateOf(fi.lastModified());
        if (key == QLatin1String("datecreated")) {
            const QDateTime born = fi.birthTime();
            // When the file system reports no birth time, the modification time stands in.
            return DateOf(born.isValid() ? born : fi.lastModified());
        }
        if (key == QLatin1String("datelastaccessed")) return DateOf(fi.lastRead());
        if (key == QLatin1String("attributes")) {
            // Bit 1 is set when the item is not writable, bit 2 when it is hidden, and bit 16 for
            // folders. A hidden read-only file gives 3.
            int a = 0;
            if (!fi.isWritable()) a |= 1;
            if (fi.isHidden()) a |= 2;
            if (m_folder) a |= 16;
            return TVbValue::Long(a);
        }
        // A file "report.txt" gives "TXT File", and a file without a suffix gives " File".
        if (key == QLatin1String("type")) return TVbValue::Str(m_folder ? QStringLiteral("File folder") : fi.suffix().toUpper() + QStringLiteral(" File"));
        if (key == QLatin1String("parentfolder")) return TVbValue::Obj(MakeFolder(fi.absolutePath()));
        if (key == QLatin1String("isrootfolder")) return TVbValue::Bool(fi.isRoot());
        if (key == QLatin1String("delete")) {
            const bool ok = m_folder ? QDir(m_path).removeRecursively() : QFile::remove(m_path);
            if (!ok) VbThrow(70);
            return {};
        }
        if (key == QLatin1String("copy") || key == QLatin1String("move")) {
            Count(args, 1, 2, name);
            QString target = NativePath(Arg(args, 0));
            // An existing folder as the target gets the item's file name appended. Overwrite
            // defaults to true, but Move always raises 58 on an existing target. After Move the
            // object follows the file; after Copy it stays on the source.
            if (QFileInfo(target).isDir()) target += QLatin1Char('/') + fi.fileName();
            const bool overwrite = BoolArg(args, 1, true);
            if (QFileInfo::exists(target)) {
                if (!overwrite || key == QLatin1String("move")) VbThrow(58);
                QFile::remove(target);
            }
            const bool ok = key == QLatin1String("copy") ? QFile::copy(m_path, target) : QFile::rename(m_path, target);
            if (!ok) VbThrow(70);
            if (key == QLatin1String("move")) m_path = QFileInfo(target).absoluteFilePath();
            return {};
        }
        if (!m_folder && key == QLatin1String("openastextstream"))
            return TVbValue::Obj(OpenStream(m_path, IntArg(args, 0, 1), false, IntArg(args, 1, 0)));
        if (m_folder && (key == QLatin1String("files") || key == QLatin1String("subfolders"))) {
            const bool files = key == QLatin1String("files");
            std::vector<std::pair<QString, TVbValue>> items;
            QDir dir(m_path);
            // Hidden entries are included and the list is sorted by name ignoring case; subfolders
            // skip . and .. . Each entry becomes a new File or Folder object.
            const auto list = dir.entryInfoList((files ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot) | QDir::Hidden,
                                                QDir::Name | QDir::IgnoreCase);
            for (const QFileInfo &e : list)
                items.emplace_back(e.fileName(), TVbValue::Obj(files ? MakeFile(e.absoluteFilePath()) : MakeFolder(e.absoluteFilePath())));
            auto collection = std::make_shared<TVbCollection>(files ? QStringLiteral("Files") : QStringLiteral("Folders"), std::move(items));
            if (!args.empty()) return collection->Invoke(vm, QString(), QString(), kind, args); // Files("name")
            return TVbValue::Obj(collection);
        }
        if (m_folder && key == QLatin1String("createtextfile")) {
            Count(args, 1, 3, name);
            // The name is joined to the folder's path. Overwrite defaults to true, and a true
            // third argument selects UTF-16.
            const QString path = m_path + QLatin1Char('/') + Arg(args, 0);
            if (QFileInfo::exists(path) && !BoolArg(args, 1, true)) VbThrow(58);
            return TVbValue::Obj(OpenStream(path, TVbTextStream::ForWriting, true, BoolArg(args, 2, false) ? -1 : 0));
        }
        VbThrow(438, name);
    }

private:
    QString m_path;
    bool m_folder;
};

std::shared_ptr<TVbObject> MakeFile(const QString &path)
{
    return std::make_shared<TVbFileItem>(path, false);
}

std::shared_ptr<TVbObject> MakeFolder(const QString &path)
{
    return std::make_shared<TVbFileItem>(path, true);
}

// A mounted file system stands for a drive: its path is the mount point, and there is no letter.
class TVbDrive : public TVbObject {
public:
    explicit TVbDrive(QStorageInfo info) : m_info(std::move(info)) {}
    QString TypeName() const override { return QStringLiteral("Drive"); }
    bool HasDefaultValue() const override { return true; }
    TVbValue Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &) override
    {
        if (kind != TVbCall::Get) VbThrow(438, name);
        // Refreshed on every call, so space and readiness figures are current.
        m_info.refresh();
        if (key.isEmpty() || key == QLatin1String("path")) return TVbValue::Str(m_info.rootPath());
        // No letter or share name exists, so both return an empty string. SerialNumber is always
        // 0.
        if (key == QLatin1String("driveletter") || key == QLatin1String("sharename")) return TVbValue::Str(QString());
        if (key == QLatin1String("rootfolder")) return TVbValue::Obj(MakeFolder(m_info.rootPath()));
        if (key == QLatin1String("isready")) return TVbValue::Bool(m_info.isReady());
        if (key == QLatin1String("volumename")) return TVbValue::Str(m_info.name());
        if (key == QLatin1String("filesystem")) return TVbValue::Str(QString::fromUtf8(m_info.fileSystemType()));
        if (key == QLatin1String("serialnumber")) return TVbValue::Long(0);
        // The properties above also work on a drive that is not ready. The space properties and
        // the type below raise 71 on one.
        if (!m_info.isReady()) VbThrow(71);
        if (key == QLatin1String("availablespace")) return TVbValue::Double(double(m_info.bytesAvailable()));
        if (key == QLatin1String("freespace")) return TVbValue::Double(double(m_info.bytesFree()));
        if (key == QLatin1String("totalsize")) return TVbValue::Double(double(m_info.bytesTotal()));
        if (key == QLatin1String("drivetype")) {
            // 2 fixed, 3 network; the others cannot be told apart reliably.
            static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs"};
            // The file system type must match exactly: "ext4" gives 2, and "nfs4" gives 3.
            return TVbValue::Long(network.contains(m_info.fileSystemType()) ? 3 : 2);
        }
        VbThrow(438, name);
    }

private:
    QStorageInfo m_info;
};

std::vector<std::pair<QString, TVbValue>> Drives()
{
    std::vector<std::pair<QString, TVbValue>> items;
    // Volumes are keyed by their root path, so Drives("/") finds the root mount by exact text.
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes())
        if (info.isValid()) items.emplace_back(info.rootPath(), TVbValue::Obj(std::make_shared<TVbDrive>(info)));
    return items;
}

// The drive a path lies on (its mount point), or null when the path does not exist.
std::shared_ptr<TVbObject> DriveOf(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) return nullptr;
    QStorageInfo info(path);
    if (!info.isValid()) return nullptr;
    return std::make_shared<TVbDrive>(info);
}

class TVbFso : public TVbObject {
public:
    QString TypeName() const override { return QStringLiteral("FileSystemObject"); }

    TVbValue Invoke(TVbInterpreter &vm, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        if (kind != TVbCall::Get) VbThrow(438, name);
        // Each path argument has its back slashes turned into slashes before it is used.
        auto path = [&](size_t i) { return NativePath(Arg(args, i)); };
        if (key == QLatin1String("fileexists")) {
            Count(args, 1, 1, name);
            const QFileInfo fi(path(0));
            // A folder does not count as a file.
            return TVbValue::Bool(fi.exists() && !fi.isDir());
        }
        if (key == QLatin1String("folderexists")) {
            Count(args, 1, 1, name);
            return TVbValue::Bool(QFileInfo(path(0)).isDir());
        }
        if (key == QLatin1String("getfile")) {
            Count(args, 1, 1, name);
            const QFileInfo fi(path(0));
            if (!fi.exists() || fi.isDir()) VbThrow(53);
            // The path is kept as given. TVbFileItem makes it absolute.
            return TVbValue::Obj(MakeFile(fi.filePath()));
        }
        if (key == QLatin1String("getfolder")) {
            Count(args, 1, 1, name);
            if (!QFileInfo(path(0)).isDir()) VbThrow(76);
            return TVbValue::Obj(MakeFolder(path(0)));
        }
        if (key == QLatin1String("createtextfile")) {
            Count(args, 1, 3, name);
            const QString p = path(0);
            if (QFileInfo::exists(p) && !BoolArg(args, 1, true)) VbThrow(58);
            return TVbValue::Obj(OpenStream(p, TVbTextStream::ForWriting, true, BoolArg(args, 2, false) ? -1 : 0));
        }
        if (key == QLatin1String("opentextfile")) {
            Count(args, 1, 4, name);
            // The defaults are: mode 1 (reading), create false, and format 0.
            return TVbValue::Obj(OpenStream(path(0), IntArg(args, 1, 1), BoolArg(args, 2, false), IntArg(args, 3, 0)));
        }
        if (key == QLatin1String("createfolder")) {
            Count(args, 1, 1, name);
            const QString p = path(0);
            // Creates one level only: an existing path raises 58, and a missing parent raises 76.
            if (QFileInfo::exists(p)) VbThrow(58);
            if (!QFileInfo(p).absoluteDir().exists()) VbThrow(76);
            if (!QDir().mkdir(p)) VbThrow(70);
            return TVbValue::Obj(MakeFolder(p));
        }
        if (key == QLatin1String("deletefile")) {
            Count(args, 1, 2, name);
            const QFileInfo fi(path(0));
            if (!fi.exists() || fi.isDir()) VbThrow(53);
            if (!QFile::remove(fi.filePath())) VbThrow(70);
            return {};
        }
        if (key == QLatin1String("deletefolder")) {
            Count(args, 1, 2, name);
            if (!QFileInfo(path(0)).isDir()) VbThrow(76);
            if (!QDir(path(0)).removeRecursively()) VbThrow(70);
            return {};
        }
        if (key == QLatin1String("copyfile") || key == QLatin1String("movefile")) {
            Count(args, 2, 3, name);
            const QString src = path(0);
            QString dst = path(1);
            if (!QFileInfo(src).isFile()) VbThrow(53);
            // A destination that is an existing folder, or that ends in a slash, gets the source's
            // name: CopyFile("a/x.txt", "b/") targets "b/x.txt". CopyFile overwrites by default,
            // while MoveFile raises 58 on any existing target.
            if (QFileInfo(dst).isDir() || dst.endsWith(u'/')) dst = QDir(dst).filePath(QFileInfo(src).fileName());
            const bool copy = key == QLatin1String("copyfile");
            if (QFileInfo::exists(dst)) {
                if (!copy || !BoolArg(args, 2, true)) VbThrow(58);
                if (!QFile::remove(dst)) VbThrow(70);
            }
            if (!(copy ? QFile::copy(src, dst) : QFile::rename(src, dst))) VbThrow(70);
            return {};
        }
        if (key == QLatin1String("copyfolder") || key == QLatin1String("movefolder")) {
            Count(args, 2, 3, name);
            const QString src = path(0);
            QString dst = path(1);
            if (!QFileInfo(src).isDir()) VbThrow(76);
            // Only a trailing slash appends the source's name. Without one, an existing
            // destination folder receives the copied contents directly, and MoveFolder onto it
            // raises 58.
            if (dst.endsWith(u'/')) dst = QDir(dst).filePath(QFileInfo(src).fileName());
            if (key == QLatin1String("movefolder")) {
                if (QFileInfo::exists(dst)) VbThrow(58);
                if (!QDir().rename(src, dst)) VbThrow(70);
                return {};
            }
            CopyTree(src, dst, BoolArg(args, 2, true));
            return {};
        }
        if (key == QLatin1String("drives")) {
            auto collection = std::make_shared<TVbCollection>(QStringLiteral("Drives"), Drives());
            if (!args.empty()) return collection->Invoke(vm, QString(), QString(), kind, args); // Drives("/")
            return TVbValue::Obj(collection);
        }
        if (key == QLatin1String("getdrive")) {
            Count(args, 1, 1, name);
            // A path that does not exist, or that lies on no valid volume, raises 68.
            if (auto drive = DriveOf(path(0))) return TVbValue::Obj(drive);
            VbThrow(68);
        }
        if (key == QLatin1String("driveexists")) {
            Count(args, 1, 1, name);
            return TVbValue::Bool(DriveOf(path(0)) != nullptr);
        }
        if (key == QLatin1String("getdrivename")) {
            // Only a path written with a drive letter has a drive.
            Count(args, 1, 1, name);
            const QString p = Arg(args, 0);
            // For example, "C:\x" gives "C:", while "/home" gives an empty string.
            return TVbValue::Str(p.size() >= 2 && p[1] == u':' && p[0].isLetter() ? p.left(2) : QString());
        }
        if (key == QLatin1String("getfilename")) {
            Count(args, 1, 1, name);
            QString p = Arg(args, 0);
            while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\'))) p.chop(1);
            return TVbValue::Str(p.mid(LastSeparator(p) + 1));
        }
        if (key == QLatin1String("getbasename") || key == QLatin1String("getextensionname")) {
            Count(args, 1, 1, name);
            QString p = Arg(args, 0);
            const QString file = p.mid(LastSeparator(p) + 1);
            // The dot is searched for only in the last component. "dir.v2/file" gives the base
            // "file" and no extension, and "a.tar.gz" gives "a.tar" and "gz".
            const int dot = int(file.lastIndexOf(u'.'));
            if (key == QLatin1String("getbasename")) return TVbValue::Str(dot < 0 ? file : file.left(dot));
            return TVbValue::Str(dot < 0 ? QString() : file.mid(dot + 1));
        }
        if (key == QLatin1String("getparentfoldername")) {
            Count(args, 1, 1, name);
            QString p = Arg(args, 0);
            while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\'))) p.chop(1);
            const int sep = LastSeparator(p);
            if (sep < 0) return TVbValue::Str(QString());
            // A separator at index 0 keeps the root. "/a/b/" gives "/a", "/a" gives "/", and
            // "name" gives an empty string.
            return TVbValue::Str(sep == 0 ? p.left(1) : p.left(sep));
        }
        if (key == QLatin1String("getabsolutepathname")) {
            Count(args, 1, 1, name);
            // The path is resolved against the current directory and cleaned, so "x/../y" becomes
            // the current directory followed by "/y".
            return TVbValue::Str(QDir::cleanPath(QFileInfo(path(0)).absoluteFilePath()));
        }
        if (key == QLatin1String("buildpath")) {
            Count(args, 2, 2, name);
            QString a = Arg(args, 0);
            const QString b = Arg(args, 1);
            // A separator is added only when neither side has one at the join. "a" and "b" give
            // "a/b", "a/" and "b" give "a/b", and an empty first part returns b unchanged.
            if (a.isEmpty()) return TVbValue::Str(b);
            if (!a.endsWith(u'/') && !a.endsWith(u'\\') && !b.startsWith(u'/') && !b.startsWith(u'\\')) a += u'/';
            return TVbValue::Str(a + b);
        }
        if (key == QLatin1String("gettempname")) {
            // A random value below 0x100000 is printed as five upper-case hex digits padded with
            // zeros, so 0x1A2 gives "rad001A2.tmp".
            const QString hex = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(0x100000), 5, 16, QLatin1Char('0')).toUpper();
            return TVbValue::Str(QStringLiteral("rad") + hex + QStringLiteral(".tmp"));
        }
        if (key == QLatin1String("getspecialfolder")) {
            Count(args, 1, 1, name);
            const int which = vbv::ToLong(At(args, 0));
            // The value 2 gives the temporary folder, 0 and 1 give the file system root, and any
            // other value raises 5.
            if (which == 2) return TVbValue::Obj(MakeFolder(QDir::tempPath()));
            if (which == 0 || which == 1) return TVbValue::Obj(MakeFolder(QDir::rootPath()));
            VbThrow(5);
        }
        VbThrow(438, name);
    }
};

} // namespace

std::shared_ptr<TVbObject> VbCreateFileSystemObject()
{
    // Each call gives a new object; it holds no state, so every member works only from its
    // arguments.
    return std::make_shared<TVbFso>();
}

std::shared_ptr<TVbObject> VbCreateReadStream(const QString &text)
{
    // Builds a reading stream over the given text with no path. The text goes through UTF-8 and is
    // decoded again by Load, and a reading stream never writes, so the empty path is never used.
    auto stream = std::make_shared<TVbTextStream>(QString(), TVbTextStream::ForReading, false);
    stream->Load(text.toUtf8());
    return stream;
}
