/*
 * Runs one command behind a small modal window and closes that window once the command is over or
 * is no longer waited for. RunApplication refuses while the shared runner is busy; otherwise it
 * builds a TfrmWaiting and execs it. The first show event queues startCommand, which starts the
 * runner with the analysis job. The runner's Finished signal, the Don't wait button or a failed
 * start ends the dialog, and RunApplication then returns the runner's Result. The window's
 * position and size are written to the settings when it is destroyed.
 */
#include "tools/ui/ufrmWaiting.h"

#include "core/uPrompter.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>

namespace {
// The height is fixed. The width may grow but never drops below kMinWidth.
constexpr int kHeight = 108;
constexpr int kMinWidth = 188;
} // namespace

TfrmWaiting::TfrmWaiting(TCommandRunner &runner, const TCommandLine &command, const TAnalysisJob &job, bool wait,
                         QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmWaiting"), parent), m_runner(runner), m_command(command), m_job(job), m_wait(wait)
{
    setWindowTitle(Msg(msg::WaitingCaption));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(Msg(msg::WaitingRunning), this));
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setMinimumWidth(40);
    // The Ignored horizontal policy stops a long command from widening the window; resizeEvent
    // elides the text to whatever width the label receives.
    lblFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(lblFileName, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    btnTerminate = new QPushButton(Msg(msg::WaitingTerminate), this);
    btnTerminate->setObjectName(QStringLiteral("btnTerminate"));
    bbtnDontWait = new QPushButton(Msg(msg::WaitingDontWait), this);
    bbtnDontWait->setObjectName(QStringLiteral("bbtnDontWait"));
    buttons->addStretch();
    buttons->addWidget(btnTerminate);
    buttons->addWidget(bbtnDontWait);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnTerminate, &QPushButton::clicked, this, &TfrmWaiting::btnTerminateClick);
    connect(bbtnDontWait, &QPushButton::clicked, this, &TfrmWaiting::bbtnDontWaitClick);
    // The end of the command closes the window; what else happens at the end is the listeners'.
    connect(&m_runner, &TCommandRunner::Finished, this, [this] { done(QDialog::Accepted); });

    DoCreate([this] {
        setFixedHeight(kHeight);
        setMinimumWidth(kMinWidth);
        const TWaitingBounds &b = Settings().Waiting;
        // A stored width below kMinWidth is replaced by 360.
        int width = b.Width >= kMinWidth ? b.Width : 360;
        resize(width, kHeight);
        if (QWidget *owner = parentWidget()) {
            const QRect r = owner->frameGeometry();
            // Centres the window over its owner's frame. For example, an owner at x 100 with width
            // 800 and a window 360 wide gives x = 100 + (800 - 360) / 2 = 320.
            move(r.x() + (r.width() - width) / 2, r.y() + (r.height() - kHeight) / 2);
        }
        lblFileName->setToolTip(m_command.DisplayText());
        // Don't wait is the default button, so Enter leaves the command running rather than
        // terminating it.
        bbtnDontWait->setDefault(true);
        bbtnDontWait->setFocus();
    });
}

TfrmWaiting::~TfrmWaiting()
{
    TWaitingBounds &b = Settings().Waiting;
    b.Left = x();
    b.Top = y();
    b.Width = width();
    b.Height = height();
}

QString TfrmWaiting::ShortenCommand(const QString &text, const QFontMetrics &metrics, int width)
{
    // Widths under 10 pixels are raised to 10, so a label that has no width yet still gets a short
    // elided text.
    return metrics.elidedText(text, Qt::ElideMiddle, std::max(width, 10));
}

void TfrmWaiting::resizeEvent(QResizeEvent *event)
{
    TfrmAncestor::resizeEvent(event);
    // The full command line is elided again on every resize, and the tooltip keeps the unshortened
    // text.
    lblFileName->setText(ShortenCommand(m_command.DisplayText(), lblFileName->fontMetrics(), lblFileName->width()));
}

void TfrmWaiting::showEvent(QShowEvent *event)
{
    TfrmAncestor::showEvent(event);
    // m_started keeps a later show, after a hide, from starting the command a second time.
    if (m_started) return;
    m_started = true;
    // Started from the event loop, so that the window is up when an error box appears over it.
    QTimer::singleShot(0, this, &TfrmWaiting::startCommand);
}

void TfrmWaiting::startCommand()
{
    if (!m_runner.Start(m_command, m_job)) {
        // A failed start is reported with ENOENT and the runner's error text, and the dialog is
        // rejected. RunApplication's caller then gets that error through Result.
        Prompter().ShowError(FormatMsg(msg::SystemError, {ENOENT, m_runner.Result().Error}));
        done(QDialog::Rejected);
        return;
    }
    // A run that is not waited for is started and then left at once, as if Don't wait had been
    // pressed.
    if (!m_wait) bbtnDontWaitClick();
}

void TfrmWaiting::btnTerminateClick()
{
    // The window closes when the end arrives (Finished), so the log is still analysed.
    btnTerminate->setEnabled(false);
    m_runner.Terminate();
}

void TfrmWaiting::bbtnDontWaitClick()
{
    // After this the dialog closes while the command may still be running.
    m_runner.StopWaiting();
    done(QDialog::Accepted);
}

TRunResult RunApplication(const TCommandLine &command, bool wait, QWidget *owner, const TAnalysisJob &job)
{
    TCommandRunner &runner = CommandRunner();
    if (runner.IsRunning()) {
        // Only possible after an earlier wait window was closed with its close button.
        Prompter().ShowError(FormatMsg(msg::SystemError, {EBUSY, Msg(msg::ProcessIsRunning)}));
        // The result carries only the error text, because nothing was started.
        TRunResult r;
        r.Error = Msg(msg::ProcessIsRunning);
        return r;
    }
    TfrmWaiting window(runner, command, job, wait, owner);
    // exec blocks in a local event loop until done is called by Finished, by Don't wait or by a
    // failed start.
    window.exec();
    return runner.Result();
}

TRunResult RunApplication(const QString &commandLine, const QString &folder, bool wait, QWidget *owner)
{
    TCommandContext context;
    // The line is built with a default-constructed context.
    TCommandLine command = TCommandLine::Build(commandLine, context);
    // An empty folder leaves the program's current folder in effect.
    command.SetWorkingDirectory(folder);
    return RunApplication(command, wait, owner);
}
