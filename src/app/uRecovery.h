#pragma once
// Crash recovery: a few seconds after a change, every modified document (untitled ones too) is
// copied to Internal/Recovery/, one file each; a clean shut-down removes the copies. Copies whose
// session did not end that way (the program was killed or crashed) are offered back at the next
// start, each with its file name and encoding. The main thread only takes the text; the copies
// are written by a worker thread, so that a slow disk never stalls the window.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

class QLockFile;
class TDocuments;
class TEnhancedSynEdit;
class TWindowServices;

// What a recovery copy holds besides the text.
struct TRecoveryCopy {
    QString Path;         // the copy itself
    QString FileName;     // the document's file (empty: untitled)
    QString Caption;      // its tab caption when it was copied
    int EncodingMode = 0; // the mode its text is to be saved in
    int LineBreakStyle = 0;
    int FinalLineBreak = 0;
    bool HadBom = false;
    QByteArray Text;      // the edit control's bytes

    // The lines before the text; the copy file is Header() followed by Text.
    QByteArray Header() const;
    QByteArray Serialize() const;
    // False for anything that is not a whole recovery copy.
    static bool Parse(const QByteArray &bytes, TRecoveryCopy &copy);
};

class TRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 5000;

    TRecovery(TWindowServices &window, TDocuments &documents, QObject *parent = nullptr);
    // The clean shut-down: waits for the writes under way and removes this session's copies.
    ~TRecovery() override;

    static QString Folder();
    void SetInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

    // Copies the documents changed since their last copy and drops the copies of documents that
    // are no longer modified. The timer calls it. The texts are taken here and written by the
    // worker thread; a copy that could not be written is logged and written again next time.
    void WriteCopies();
    // Waits until every copy asked for is on the disk.
    void WaitForWrites() { m_writer.waitForDone(); }

    // The copies of sessions that ended without a clean shut-down, oldest first.
    QList<TRecoveryCopy> LeftCopies() const;
    // At start: asks whether to restore the left copies; restores them into new tabs as modified
    // documents on Yes. The copies are gone afterwards either way. Returns the number restored.
    int OfferRestore();

private:
    // Shared with the worker thread's job writing a document's copy.
    struct TWriteState {
        std::atomic<bool> Busy{false};   // a copy of the document is being written
        std::atomic<bool> Failed{false}; // the last one was not written
    };
    struct TEntry {
        QPointer<TEnhancedSynEdit> Edit;
        QString Path;
        bool Changed = true;
        bool Written = false;
        std::shared_ptr<TWriteState> State = std::make_shared<TWriteState>();
    };
    void track(TEnhancedSynEdit *edit);
    void write(TEntry &entry, TRecoveryCopy copy);
    void remove(const QString &path);
    QString sessionPattern() const;

    TWindowServices &m_window;
    TDocuments &m_documents;
    QTimer m_timer;
    QThreadPool m_writer; // one thread: copies and removals happen in the order asked for
    QString m_session;    // prefix of this session's copies
    std::unique_ptr<QLockFile> m_lock;
    QHash<TEnhancedSynEdit *, TEntry> m_entries;
    int m_next = 0;
};
