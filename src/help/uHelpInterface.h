#pragma once
// The help interface: the program opens its help through the help runner, a separate program
// started with a command number and the help file (and a topic). One runner at a time: a new
// request first ends the runner still open.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// The runner's commands.
enum class THelpCommand { Index = 1, Contents = 2, Search = 3, Topic = 4 };

// The runner's argument list: the command number, the help file and, for a topic, the topic.
QStringList HelpRunnerArguments(THelpCommand command, const QString &helpFile, const QString &topic = QString());

class THelpInterface : public QObject {
    Q_OBJECT
public:
    THelpInterface(const QString &runnerPath, const QString &helpFile, QObject *parent = nullptr);
    ~THelpInterface() override;

    QString RunnerPath() const { return m_runner; }
    QString HelpFile() const { return m_helpFile; }

    // The four requests. Each checks that the help file exists ("File ... doesn't exist." when it
    // does not) and runs the runner; false when nothing was started.
    bool HelpIndex(const QString &helpFile);
    bool HelpTOC(const QString &helpFile);
    bool HelpSearch(const QString &helpFile);
    // A topic that is not a page of the help folder is refused with its message.
    bool HelpTopic(const QString &helpFile, const QString &topic);

    // Starts the runner with the arguments after ending the one still open: it is asked to quit,
    // and killed when it has not gone after a few seconds. The wait runs the event loop.
    bool RunApplication(const QString &executable, const QString &workingDir, const QStringList &arguments);

    // Shown while an old runner goes away (true) and hidden after (false): the wait window.
    std::function<void(bool waiting)> Waiting;
    // How long an old runner gets to quit before it is killed.
    int QuitTimeoutMs = 3000;

    // The runner started last (null before the first start).
    QProcess *Runner() const { return m_process; }
    bool RunnerRunning() const;
    // Ends the runner still open (at shut-down).
    void DoneHelp();

Q_SIGNALS:
    void RunnerStarted(qint64 pid);

private:
    bool request(THelpCommand command, const QString &helpFile, const QString &topic);
    void endRunner();

    QString m_runner;
    QString m_helpFile;
    QProcess *m_process = nullptr;
};

// The help of the running program; dialogs of every layer open their topics through it.
THelpInterface *Help();
void SetHelp(THelpInterface *help);
// Opens a topic of the program's help (nothing without an installed help).
void ShowHelpTopic(const QString &topic);
