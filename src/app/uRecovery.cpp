/*
 * Writes crash-recovery copies of modified documents and offers them back after a crash. A timer
 * calls WriteCopies, which takes each modified editor's text on the main thread and queues it to a
 * one-thread pool; atomic flags shared with each job stop a second write of the same copy while
 * one runs and flag failed writes for another try. Each copy is a header of "Key=Value" lines plus
 * the text's bytes, named after the session (pid and start time) and a counter. A lock file per
 * session tells other instances whether its copies belong to a running process, so OfferRestore
 * only lists and removes copies of ended sessions.
 */
#include "app/uRecovery.h"

#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uSafeFile.h"
#include "app/uDocuments.h"
#include "ui/uWindowServices.h"
#include "editor/uEnhancedSynEdit.h"
#include "encoding/uFileText.h"
#include "resources/uMessages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

#include <algorithm>

namespace {
// Every copy starts with this line; Parse rejects any bytes that do not.
constexpr QByteArrayView kMagic = "TAVLEN RECOVERY 1\n";
const QString kSuffix = QStringLiteral(".recovery");
} // namespace

// ---------------------------------------------------------------------------------------------
// The copy file: a magic line, "Key=Value" lines, an empty line, then the text's bytes as the
// edit control holds them.

QByteArray TRecoveryCopy::Header() const
{
    QByteArray out(kMagic.data(), kMagic.size());
    auto line = [&out](const char *key, const QString &value) {
        out += key;
        out += '=';
        out += value.toUtf8();
        out += '\n';
    };
    // A name cannot hold a line break on the way back in: it is written percent-encoded.
    line("File", QString::fromLatin1(FileName.toUtf8().toPercentEncoding("/ ")));
    line("Caption", QString::fromLatin1(Caption.toUtf8().toPercentEncoding("/ ")));
    line("Encoding", QString::number(EncodingMode));
    line("LineBreaks", QString::number(LineBreakStyle));
    line("FinalLineBreak", QString::number(FinalLineBreak));
    line("Bom", HadBom ? QStringLiteral("1") : QStringLiteral("0"));
    // The byte count of the text alone; Parse compares it with what follows the empty line.
    line("Length", QString::number(Text.size()));
    out += '\n';
    return out;
}

QByteArray TRecoveryCopy::Serialize() const
{
    return Header() + Text;
}

bool TRecoveryCopy::Parse(const QByteArray &bytes, TRecoveryCopy &copy)
{
    if (!bytes.startsWith(QByteArray(kMagic.data(), kMagic.size()))) return false;
    qsizetype pos = kMagic.size();
    qint64 length = -1;
    // Header lines are read up to the empty one; a missing newline before that means the file is
    // cut off.
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0) return false;
        const QByteArray line = bytes.mid(pos, end - pos);
        pos = end + 1;
        if (line.isEmpty()) break;
        const qsizetype eq = line.indexOf('=');
        // A line without '=' or with an empty key fails the whole parse; unknown keys are skipped,
        // and keys that are absent leave the copy's defaults.
        if (eq <= 0) return false;
        const QByteArray key = line.left(eq), value = line.mid(eq + 1);
        bool ok = true;
        if (key == "File") copy.FileName = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        else if (key == "Caption") copy.Caption = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        else if (key == "Encoding") copy.EncodingMode = value.toInt(&ok);
        else if (key == "LineBreaks") copy.LineBreakStyle = value.toInt(&ok);
        else if (key == "FinalLineBreak") copy.FinalLineBreak = value.toInt(&ok);
        else if (key == "Bom") copy.HadBom = value == "1";
        else if (key == "Length") length = value.toLongLong(&ok);
        // A number that does not parse fails the copy rather than taking a default.
        if (!ok) return false;
    }
    // A copy cut short (the disk filled up) is no copy.
    if (length != bytes.size() - pos) return false;
    // Out-of-range numbers take defaults instead of failing, so the text can still be restored.
    if (copy.EncodingMode < 0 || copy.EncodingMode >= EncodingModeCount) copy.EncodingMode = emNone;
    if (copy.LineBreakStyle < flbWindows || copy.LineBreakStyle > flbMac) copy.LineBreakStyle = flbWindows;
    if (copy.FinalLineBreak < flbNone || copy.FinalLineBreak > flbMac) copy.FinalLineBreak = flbNone;
    copy.Text = bytes.mid(pos);
    return true;
}

// ---------------------------------------------------------------------------------------------

QString TRecovery::Folder()
{
    return AppPaths().InternalDir + QStringLiteral("Recovery/");
}

TRecovery::TRecovery(TWindowServices &window, TDocuments &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("Recovery"));
    m_writer.setMaxThreadCount(1);
    // Pid and start time in milliseconds, so a later run that gets the same pid still gets another
    // session name.
    m_session = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
    QDir().mkpath(Folder());
    // The lock tells a later start that this session is alive; a killed session leaves it stale.
    m_lock = std::make_unique<QLockFile>(Folder() + m_session + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    // Without the lock the session still writes copies; the failure is only logged.
    if (!m_lock->tryLock(0)) WriteLog(QStringLiteral("Recovery: cannot lock ") + m_lock->fileName());
    m_timer.setInterval(DefaultIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TRecovery::WriteCopies);
    // The first copies are written one interval after construction, 5 seconds by default.
    m_timer.start();
}

TRecovery::~TRecovery()
{
    // The timer stops first so no new job is queued, and the wait lets queued writes finish so
    // none recreates a copy after the removal below.
    m_timer.stop();
    m_writer.waitForDone();
    const QDir dir(Folder());
    // "<session>*.recovery" matches every copy this session made.
    for (const QString &name : dir.entryList({m_session + u'*' + kSuffix}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
    m_lock->unlock();
}

void TRecovery::track(TEnhancedSynEdit *edit)
{
    // Each editor is tracked once, and its Path stays fixed, so each rewrite replaces the same
    // file.
    if (m_entries.contains(edit)) return;
    TEntry entry;
    entry.Edit = edit;
    // For session "1234-5678" and the third editor tracked: "<Folder>1234-5678-3.recovery".
    entry.Path = Folder() + m_session + QStringLiteral("-%1").arg(++m_next) + kSuffix;
    m_entries.insert(edit, entry);
    connect(edit, &QsciScintilla::textChanged, this, [this, edit] {
        auto it = m_entries.find(edit);
        // Only the flag is set; the copy waits for the next timer tick, so a burst of typing costs
        // one write.
        if (it != m_entries.end()) it->Changed = true;
    });
    // A closed document leaves no copy behind.
    connect(edit, &QObject::destroyed, this, [this, edit] {
        // take drops the entry so WriteCopies never meets a dead editor; the removal goes through
        // the worker, after any write of that path still queued.
        const TEntry gone = m_entries.take(edit);
        if (gone.Written) remove(gone.Path);
    });
}

void TRecovery::WriteCopies()
{
    // New editors are picked up on each tick, so creating a document needs no hook here.
    for (int i = 0; i < m_documents.Count(); ++i)
        if (TEnhancedSynEdit *edit = m_documents.Editor(i)) track(edit);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        TEntry &entry = *it;
        TEnhancedSynEdit *edit = entry.Edit;
        if (!edit) continue;
        // A document that is no longer modified needs no copy, and an existing one is removed.
        if (!edit->Modified()) {
            if (entry.Written) remove(entry.Path);
            entry.Written = false;
            entry.Changed = true; // a later change is copied again
            continue;
        }
        // The worker still writes the last text: the next interval takes the newest one.
        if (entry.State->Busy) continue;
        // A failed write counts as a change, so this tick writes it again even without new edits.
        if (entry.State->Failed.exchange(false)) entry.Changed = true;
        // Skipped when nothing changed since the last copy; a document never copied (Written
        // false) is always written.
        if (!entry.Changed && entry.Written) continue;
        const TDocument *document = m_documents.DocumentOf(edit);
        if (!document) continue;
        TRecoveryCopy copy;
        copy.FileName = document->FileName();
        copy.Caption = m_documents.Caption(document);
        copy.EncodingMode = m_window.EncodingMode();
        copy.LineBreakStyle = edit->Lines().LineBreakStyle();
        copy.FinalLineBreak = document->Format().FinalLineBreak;
        copy.HadBom = document->Format().HadBom;
        // The only copy of the text the main thread makes; the worker writes it with the header.
        copy.Text = edit->Utf8Text();
        write(entry, std::move(copy));
        // Written is set when the job is queued, not when it ends; a failed write shows up through
        // State->Failed on a later tick.
        entry.Written = true;
        entry.Changed = false;
    }
}

void TRecovery::write(TEntry &entry, TRecoveryCopy copy)
{
    // Busy is set on the main thread before queuing, so the next tick cannot queue a second write
    // of the same file.
    entry.State->Busy = true;
    // One worker thread: copies and removals reach the disk in the order asked for.
    m_writer.start([path = entry.Path, copy = std::move(copy), state = entry.State] {
        try {
            // Both parts are written before Commit; any std::exception is logged and sets Failed
            // instead of leaving the worker.
            TSafeFileWriter writer(path);
            writer.Open();
            writer.Write(copy.Header());
            writer.Write(copy.Text);
            writer.Commit();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Recovery copy not written: ") + ExceptionMessage(e));
            state->Failed = true;
        }
        // Busy is cleared after Failed is set, so once the main thread sees Busy false it also
        // sees the failure.
        state->Busy = false;
    });
}

void TRecovery::remove(const QString &path)
{
    // The same single worker runs the removal, so it happens after any write of that path already
    // queued.
    m_writer.start([path] { QFile::remove(path); });
}

QList<TRecoveryCopy> TRecovery::LeftCopies() const
{
    const QDir dir(Folder());
    QList<TRecoveryCopy> copies;
    QSet<QString> alive;
    // QDir::Time sorts newest first and Reversed turns that round, so the copies come oldest
    // first.
    const QFileInfoList files = dir.entryInfoList({u'*' + kSuffix}, QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        // This session's own copies belong to the running editor and are never offered.
        if (name.startsWith(m_session + u'-')) continue;
        // "<pid>-<start>-<n>.recovery": the session is the text before the last dash.
        const QString session = name.left(name.lastIndexOf(u'-'));
        if (!alive.contains(session)) {
            // If the lock can be taken no running process holds it, so it is released at once and
            // the copy is offered; sessions found held are remembered so their other copies skip
            // the check.
            QLockFile lock(dir.filePath(session + QStringLiteral(".lock")));
            lock.setStaleLockTime(0);
            if (!lock.tryLock(0)) {
                alive.insert(session); // another running Tavlen's copies
                continue;
            }
            lock.unlock();
        }
        QFile f(file.filePath());
        TRecoveryCopy copy;
        // A copy that cannot be read or parsed is logged and left on disk, not removed.
        if (f.open(QIODevice::ReadOnly) && TRecoveryCopy::Parse(f.readAll(), copy)) {
            copy.Path = file.filePath();
            copies << copy;
        } else {
            WriteLog(QStringLiteral("Recovery: ignored the damaged copy ") + file.filePath());
        }
    }
    return copies;
}

int TRecovery::OfferRestore()
{
    const QList<TRecoveryCopy> copies = LeftCopies();
    // With no copies left over, no question is asked.
    if (copies.isEmpty()) return 0;
    QStringList list;
    for (const TRecoveryCopy &copy : copies)
        list << FormatMsg(msg::RecoveryItem,
                          {copy.FileName.isEmpty() ? copy.Caption : copy.FileName, EncodingModeName(copy.EncodingMode)});
    // One question covers every copy, each listed by file name, or by caption if untitled, and by
    // encoding name.
    const bool restore = Prompter().Confirm(FormatMsg(msg::RecoveryQuestion, {int(copies.size()), list.join(u'\n')}),
                                            mbYesNo) == mrYes;
    int restored = 0;
    for (const TRecoveryCopy &copy : copies) {
        if (restore) {
            try {
                TDocument *document = m_documents.NewDocument(copy.FileName, -1);
                TEnhancedSynEdit *edit = m_documents.EditorOf(document);
                TFileText format;
                format.LineBreakStyle = copy.LineBreakStyle;
                format.FinalLineBreak = copy.FinalLineBreak;
                format.HadBom = copy.HadBom;
                edit->LoadUtf8Text(copy.Text, copy.LineBreakStyle);
                // Only titled copies get their file name back; the file's state is recorded only
                // if that file still exists.
                if (!copy.FileName.isEmpty()) {
                    document->SetFileName(copy.FileName);
                    if (QFileInfo::exists(copy.FileName)) document->RecordFileState();
                }
                document->TakeLoadedFormat(format);
                // Marked modified so the restored text is not taken for the file's saved content.
                edit->SetModified(true);
                m_documents.UpdateTabIcon(document);
                ++restored;
            } catch (const std::exception &e) {
                // The copy stays for another try.
                Prompter().ShowMessage(Msg(msg::ErrorOccursPrefix) + ExceptionMessage(e) + Msg(msg::ErrorOccursSuffix));
                continue;
            }
        }
        // Reached after No and after a restore that worked; a copy whose restore threw is skipped
        // by continue and stays.
        QFile::remove(copy.Path);
    }
    // The locks of the ended sessions go with their copies.
    const QDir dir(Folder());
    for (const QString &name : dir.entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)) {
        // Drops ".lock" (5 characters): "1234-5678.lock" gives "1234-5678".
        const QString session = name.left(name.size() - 5);
        // The own session's lock stays, and so does any lock whose session still has copies: a
        // running session's, or ones whose restore failed.
        if (session == m_session || !dir.entryList({session + u'*' + kSuffix}, QDir::Files | QDir::Hidden).isEmpty())
            continue;
        QLockFile lock(dir.filePath(name));
        lock.setStaleLockTime(0);
        // The lock can only be taken when no running process holds it; unlocking then deletes the
        // file.
        if (lock.tryLock(0)) lock.unlock(); // removes the stale lock file
    }
    if (restored) m_documents.pcMainChange();
    return restored;
}
