#include "tools/uCommandRunner.h"

#include <vector>

#include "resources/uMessages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

TCommandRunner::TCommandRunner(QObject *parent) : QObject(parent)
{
    m_killTimer = new QTimer(this);
    m_killTimer->setSingleShot(true);
    connect(m_killTimer, &QTimer::timeout, this, [this] { signalGroup(SIGKILL); });
}

namespace {
// Process objects let go while their commands run: kept here for the rest of the program's life,
// so that they stay reachable (their destructor would kill the command).
std::vector<QProcess *> &LetGoProcesses()
{
    // Never destroyed: the list must outlive the exit handlers too.
    static auto *processes = new std::vector<QProcess *>;
    return *processes;
}
} // namespace

TCommandRunner::~TCommandRunner()
{
    // A command still waited for belongs to the user as much as a detached one: the editor going
    // away does not kill it. The process objects are let go without their destructor, which would.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        LetGoProcesses().push_back(m_process.release());
    }
    for (auto &p : m_detached)
        if (p->state() != QProcess::NotRunning) LetGoProcesses().push_back(p.release());
}

bool TCommandRunner::IsRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 TCommandRunner::ProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

bool TCommandRunner::Start(const TCommandLine &command, const TAnalysisJob &job)
{
    if (IsRunning()) {
        m_result = {};
        m_result.Error = Msg(msg::ProcessIsRunning);
        return false;
    }
    m_result = {};
    m_result.Job = job;
    m_killTimer->stop();
    if (command.IsEmpty()) {
        m_result.Error = Msg(msg::EmptyCommandLine);
        return false;
    }

    m_capture = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tavlen-run-XXXXXX.log"));
    if (!m_capture->open()) {
        m_result.Error = m_capture->errorString();
        return false;
    }
    m_capture->close();
    m_result.CaptureFile = m_capture->fileName();

    m_process = std::make_unique<QProcess>();
    QProcess *p = m_process.get();
    p->setProgram(command.Program());
    p->setArguments(command.Arguments());
    if (!command.WorkingDirectory().isEmpty()) p->setWorkingDirectory(command.WorkingDirectory());
    p->setStandardInputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setStandardOutputFile(m_result.CaptureFile, QIODevice::Truncate);
    // Its own process group, so that Terminate reaches what the command started (make's children,
    // a shell's background jobs).
    p->setChildProcessModifier([] { ::setpgid(0, 0); });

    connect(p, &QProcess::finished, this, &TCommandRunner::onFinished);
    m_result.StartedAtMs = QDateTime::currentMSecsSinceEpoch();
    p->start();
    if (!p->waitForStarted(-1)) {
        m_result.Error = p->errorString();
        m_process.reset();
        return false;
    }
    m_pgid = p->processId();
    m_result.Started = true;
    return true;
}

void TCommandRunner::signalGroup(int sig)
{
    if (m_pgid > 0) ::kill(-pid_t(m_pgid), sig);
}

void TCommandRunner::Terminate()
{
    if (!IsRunning()) return;
    m_result.Terminated = true;
    signalGroup(SIGTERM);
    m_killTimer->start(KillDelayMs);
}

void TCommandRunner::StopWaiting()
{
    if (!IsRunning()) return;
    m_result.Detached = true;
    m_process->disconnect(this);
    m_detached.push_back(std::move(m_process));
    QProcess *p = m_detached.back().get();
    // The object goes once its process has ended (it is never killed by us).
    connect(p, &QProcess::finished, this, [this, p] {
        for (auto it = m_detached.begin(); it != m_detached.end(); ++it)
            if (it->get() == p) {
                it->release()->deleteLater();
                m_detached.erase(it);
                break;
            }
    });
    m_pgid = 0;
}

void TCommandRunner::onFinished(int exitCode, QProcess::ExitStatus status)
{
    m_result.Ended = true;
    m_result.ExitCode = status == QProcess::NormalExit ? exitCode : -1;
    // Whatever the command left in its group goes with it when the user asked to end it; the
    // timer sends KILL to the remains.
    if (m_result.Terminated) {
        signalGroup(SIGKILL);
        m_killTimer->stop();
    }
    m_pgid = 0;
    if (m_process) {
        m_process->disconnect(this);
        m_process.release()->deleteLater();
    }
    emit Finished();
}

QByteArray TCommandRunner::ReadCapture(qint64 maxBytes, bool *cut) const
{
    if (cut) *cut = false;
    if (m_result.CaptureFile.isEmpty()) return {};
    QFile f(m_result.CaptureFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray data = f.read(maxBytes);
    if (cut) *cut = !f.atEnd();
    return data;
}

TCommandRunner &CommandRunner()
{
    static QPointer<TCommandRunner> runner;
    if (!runner) runner = new TCommandRunner(QCoreApplication::instance());
    return *runner;
}
