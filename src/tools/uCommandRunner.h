#pragma once
// Runs one external command at a time: a QProcess started from an argument list (never through a
// shell) in its own process group, with standard input closed and standard output and error
// captured together into a temporary file. Terminate ends the whole group (TERM, then KILL);
// StopWaiting lets the command run on unwatched.
#include "tools/uCommandLine.h"

#include <QObject>
#include <QPointer>
#include <QProcess>

#include <memory>
#include <vector>

class QTemporaryFile;
class QTimer;

// The analysis a run asks for when it ends: the log it writes, the file the log speaks of and the
// language's analyzer module. Empty for runs that are not analysed.
struct TAnalysisJob {
    QString SourceFileName;
    QString LogFileName;
    QString ModuleFileName;
    bool IsEmpty() const { return SourceFileName.isEmpty() && LogFileName.isEmpty() && ModuleFileName.isEmpty(); }
};

// How a command ended, as its caller learns it.
struct TRunResult {
    bool Started = false;     // the process started
    bool Ended = false;       // its end was seen (also after Terminate)
    bool Terminated = false;  // the user ended it
    bool Detached = false;    // the user stopped waiting: it runs on
    int ExitCode = -1;        // exit status; -1 when it crashed, was killed or did not end
    QString Error;            // why it did not start
    QString CaptureFile;      // standard output and error together (valid until the next run)
    TAnalysisJob Job;         // what to analyse when it ends
    qint64 StartedAtMs = 0;   // when it started (milliseconds since the epoch)
};

class TCommandRunner : public QObject {
    Q_OBJECT
public:
    explicit TCommandRunner(QObject *parent = nullptr);
    ~TCommandRunner() override;

    // Starts the command; false with Result().Error when it cannot start (an empty command line,
    // a missing program or folder, a command that still runs).
    bool Start(const TCommandLine &command, const TAnalysisJob &job = {});
    bool IsRunning() const;
    qint64 ProcessId() const;
    // TERM to the command's process group, KILL to it a moment later if anything is left; Finished
    // follows.
    void Terminate();
    // The command runs on; its end is no longer reported. It is never killed by the runner.
    void StopWaiting();
    const TRunResult &Result() const { return m_result; }

    // The whole capture of the last run, cut after MaxBytes (Cut tells); empty when there is none.
    QByteArray ReadCapture(qint64 maxBytes, bool *cut = nullptr) const;

    // How long Terminate waits after TERM before it sends KILL.
    int KillDelayMs = 1500;

Q_SIGNALS:
    // The command ended (or was terminated); Result() tells how.
    void Finished();

private:
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void signalGroup(int sig);

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryFile> m_capture;
    QTimer *m_killTimer = nullptr;
    qint64 m_pgid = 0;
    TRunResult m_result;
    // Commands the user stopped waiting for: kept (never killed) until they end.
    std::vector<std::unique_ptr<QProcess>> m_detached;
};

// The runner of the program: one for the whole run, owned by the application object.
TCommandRunner &CommandRunner();
