/*
 * Registers actSort, which runs SortExecute and is enabled only while there is a document that is
 * not read-only. SortExecute reads the selection from the block target, asks for settings through
 * AskSort or the sort dialog, saves them, widens the range to whole lines and sorts its UTF-8 text
 * on a worker thread. During the sort a TBusy guard keeps the window disabled behind a wait
 * window. The sorted text then replaces the range, with the sorted lines left selected.
 */
#include "texttools/ui/ufrmSortCommand.h"

#include "core/uPrompter.h"
#include "resources/uMessages.h"
#include "texttools/uBlockTarget.h"
#include "texttools/uSortLines.h"
#include "texttools/ui/ufrmSort.h"
#include "ui/uActionList.h"
#include "ui/ufrmSortWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

namespace {

// The window disabled, the wait cursor and the wait window for the length of a sort, also when it
// fails.
class TBusy {
public:
    // The constructor disables the owner, sets the wait cursor and shows the wait window; the
    // destructor undoes the three in reverse. The destructor also runs when the block is left by
    // an exception.
    explicit TBusy(QWidget *owner) : m_owner(owner), m_wait(owner)
    {
        if (m_owner) m_owner->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_wait.ShowNow();
    }
    ~TBusy()
    {
        m_wait.close();
        QApplication::restoreOverrideCursor();
        if (m_owner) m_owner->setEnabled(true);
    }

private:
    QWidget *m_owner;
    TfrmSortWait m_wait;
};

} // namespace

TSortCommand::TSortCommand(TActionList &actions, IBlockTarget &target, QWidget *owner)
    : QObject(owner), m_target(target), m_owner(owner)
{
    actions.Add(QStringLiteral("actSort"), Msg(msg::ActSort), Msg(msg::CatBlockOperations))
        .OnExecute([this](TAction &) { SortExecute(); })
        .OnUpdate([this](TAction &a) { a.setEnabled(m_target.HasDocument() && !m_target.ReadOnly()); });
}

void TSortCommand::SortExecute()
{
    // The same test as OnUpdate, repeated because SortExecute is public and can be called without
    // the action.
    if (!m_target.HasDocument() || m_target.ReadOnly()) return;
    m_target.SwitchColumnBlockOff();
    const TBlockSelection selection = m_target.Selection();
    const bool wholeText = selection.IsEmpty();
    // Without a selection the whole text is sorted, but only after a Yes; No and Cancel both end
    // the command.
    if (wholeText && Prompter().Confirm(Msg(msg::AskSortWholeText), mbYesNoCancel) != mrYes) return;

    // The stored settings change only after the dialog, or AskSort, accepts.
    TSortingRecord settings = Settings().Sorting;
    if (AskSort) {
        if (!AskSort(settings)) return;
    } else {
        TfrmSort dialog(m_owner);
        dialog.SetSettings(settings);
        if (dialog.exec() != QDialog::Accepted) return;
        settings = dialog.Settings();
    }
    Settings().Sorting = settings;

    const int lineCount = m_target.LineCount();
    const int lastLength = int(m_target.Line(lineCount).size());
    const TBufferCoord begin = wholeText ? TBufferCoord{1, 1} : selection.Begin;
    const TBufferCoord end = wholeText ? TBufferCoord{lastLength + 1, lineCount} : selection.End;
    const TLineRange range = WholeLines(begin, end, lineCount, lastLength);
    const QByteArray eol = m_target.LineBreak().toUtf8();
    const QByteArray text = m_target.Utf8Between(range.From, range.To);

    QByteArray sorted;
    {
        TBusy busy(m_owner);
        std::exception_ptr error;
        // The lambda captures locals by reference; the wait() below keeps them alive until the
        // thread ends, and a thrown exception is carried out in error.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            try {
                sorted = SortUtf8(text, settings, eol);
            } catch (...) {
                error = std::current_exception();
            }
        }));
        QEventLoop loop;
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        // The loop runs only while the worker is still busy; it repaints but keeps user input out,
        // and it ends on the worker's finished signal.
        if (!worker->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
        // Joins the thread before unique_ptr deletes the QThread object.
        worker->wait();
        // A failed sort leaves the text as it was.
        if (error) std::rethrow_exception(error);
    }
    TBlockEdit edit;
    edit.From = range.From;
    edit.To = range.To;
    // The sorted lines stay selected: up to the start of the line after them, or, when the range
    // ended in the document's last line (the sort adds no break there), up to its end.
    const int lines = int(sorted.count(eol));
    edit.Selection.Begin = range.From;
    if (sorted.isEmpty() || sorted.endsWith(eol)) {
        edit.Selection.End = {1, range.From.Line + lines};
    } else {
        const qsizetype lastStart = sorted.lastIndexOf(eol);
        const QByteArrayView last = QByteArrayView(sorted).sliced(lastStart < 0 ? 0 : lastStart + eol.size());
        edit.Selection.End = {int(QString::fromUtf8(last).size()) + 1, range.From.Line + lines};
    }
    m_target.ApplyUtf8Edit(edit, sorted);
}
