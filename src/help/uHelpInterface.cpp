#include "help/uHelpInterface.h"

#include "core/uLog.h"
#include "core/uPrompter.h"
#include "help/uHelpBook.h"
#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace {
QPointer<THelpInterface> g_help;
}

QStringList HelpRunnerArguments(THelpCommand command, const QString &helpFile, const QString &topic)
{
    QStringList args{QString::number(int(command)), helpFile};
    if (command == THelpCommand::Topic) args << topic;
    return args;
}

THelpInterface::THelpInterface(const QString &runnerPath, const QString &helpFile, QObject *parent)
    : QObject(parent), m_runner(runnerPath), m_helpFile(helpFile)
{
    setObjectName(QStringLiteral("HelpInterface"));
}

THelpInterface::~THelpInterface()
{
    DoneHelp();
    if (g_help == this) g_help = nullptr;
}

bool THelpInterface::HelpIndex(const QString &helpFile)
{
    return request(THelpCommand::Index, helpFile, {});
}

bool THelpInterface::HelpTOC(const QString &helpFile)
{
    return request(THelpCommand::Contents, helpFile, {});
}

bool THelpInterface::HelpSearch(const QString &helpFile)
{
    return request(THelpCommand::Search, helpFile, {});
}

bool THelpInterface::HelpTopic(const QString &helpFile, const QString &topic)
{
    return request(THelpCommand::Topic, helpFile, topic);
}

bool THelpInterface::request(THelpCommand command, const QString &helpFile, const QString &topic)
{
    const THelpBook book(helpFile);
    if (!book.Exists()) {
        Prompter().ShowError(FormatMsg(msg::HelpFileMissing, {helpFile}));
        return false;
    }
    // The runner opens only pages of the help folder; a topic that leaves it is refused here too.
    if (command == THelpCommand::Topic && book.ResolveTopic(topic).isEmpty()) {
        Prompter().ShowError(FormatMsg(msg::HelpTopicRefused, {topic}));
        return false;
    }
    return RunApplication(m_runner, {}, HelpRunnerArguments(command, book.HelpFile(), topic));
}

bool THelpInterface::RunnerRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void THelpInterface::endRunner()
{
    if (!RunnerRunning()) return;
    if (Waiting) Waiting(true);
    QEventLoop loop;
    connect(m_process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(m_process, &QProcess::errorOccurred, &loop, [&loop, this] {
        if (m_process->state() == QProcess::NotRunning) loop.quit();
    });
    QTimer kill;
    kill.setSingleShot(true);
    connect(&kill, &QTimer::timeout, m_process, &QProcess::kill);
    m_process->terminate();
    kill.start(QuitTimeoutMs);
    if (m_process->state() != QProcess::NotRunning) loop.exec();
    if (Waiting) Waiting(false);
}

bool THelpInterface::RunApplication(const QString &executable, const QString &workingDir, const QStringList &arguments)
{
    if (!QFileInfo(executable).isFile()) {
        Prompter().ShowError(FormatMsg(msg::HelpRunnerMissing, {executable}));
        return false;
    }
    try {
        endRunner();
        delete m_process;
        m_process = new QProcess(this);
        m_process->setProgram(executable);
        m_process->setArguments(arguments);
        if (!workingDir.isEmpty()) m_process->setWorkingDirectory(workingDir);
        // The runner writes nothing we read; its output goes where ours goes.
        m_process->setProcessChannelMode(QProcess::ForwardedChannels);
        m_process->start();
        if (!m_process->waitForStarted(10000)) {
            Prompter().ShowError(FormatMsg(msg::HelpRunnerFailed, {m_process->errorString()}));
            return false;
        }
    } catch (const std::exception &e) {
        Prompter().ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    WriteLog(QStringLiteral("Help runner started: ") + arguments.join(u' '));
    Q_EMIT RunnerStarted(m_process->processId());
    return true;
}

void THelpInterface::DoneHelp()
{
    if (!RunnerRunning()) return;
    const auto waiting = std::move(Waiting);
    Waiting = nullptr;
    endRunner();
    Waiting = waiting;
}

THelpInterface *Help()
{
    return g_help;
}

void SetHelp(THelpInterface *help)
{
    g_help = help;
}

void ShowHelpTopic(const QString &topic)
{
    if (THelpInterface *h = Help()) h->HelpTopic(h->HelpFile(), topic);
}
