#pragma once
// The command wait window ("Compiling/Running"): it starts the command when it is first shown and
// offers "Terminate" (end the command and everything it started) and "Don't wait" (let it run on).
// RunApplication runs one command behind it and returns when the window closes.
#include "tools/uCommandRunner.h"
#include "ui/uAncestor.h"

class QLabel;
class QPushButton;

class TfrmWaiting : public TfrmAncestor {
    Q_OBJECT
public:
    TfrmWaiting(TCommandRunner &runner, const TCommandLine &command, const TAnalysisJob &job, bool wait,
                QWidget *parent = nullptr);
    ~TfrmWaiting() override;

    QLabel *lblFileName = nullptr;
    QPushButton *btnTerminate = nullptr;
    QPushButton *bbtnDontWait = nullptr;

    // The command's line shortened to the label's width, "..." replacing middle parts.
    static QString ShortenCommand(const QString &text, const QFontMetrics &metrics, int width);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startCommand();
    void btnTerminateClick();
    void bbtnDontWaitClick();

    TCommandRunner &m_runner;
    TCommandLine m_command;
    TAnalysisJob m_job;
    bool m_wait;
    bool m_started = false;
};

// Runs one command behind the wait window, modal over Owner, and returns when the window closed:
// the command ended, was terminated, was left running ("Don't wait", or a run that is not waited
// for), or could not start (the error box has then been shown). The command's end is reported by
// CommandRunner().Finished with the job, unless the user stopped waiting.
TRunResult RunApplication(const TCommandLine &command, bool wait, QWidget *owner, const TAnalysisJob &job = {});
// The same for a command line as written (project commands, scripts): split and filled with the
// environment, run in Folder (empty: the program's current folder).
TRunResult RunApplication(const QString &commandLine, const QString &folder, bool wait, QWidget *owner);
