/*
 * Provides the compile, run and six user-command actions, the main-file commands, and the lower
 * tool window with its output page. CompileRun and RunCommand save documents as the highlighter
 * record asks, build a command line and start it through RunApplication. When the command runner
 * reports Finished, MyRunCommandTerminate loads the log, shows it and asks the analyzer for the
 * first error. GotoToError then marks that line in the editor through a special-line colour
 * provider. The shared fields m_errorEditor, m_errorLine and m_markX/m_markY hold that mark until
 * clearErrorMark drops it, after edits, caret moves, editor deletion or destruction.
 */
#include "tools/ui/uToolCommands.h"

#include "editor/uDocumentAccess.h"
#include "document/uDocument.h"
#include "ui/uWindowServices.h"
#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uUtils.h"
#include "editor/uEnhancedSynEdit.h"
#include "highlighters/udmHighlighters.h"
#include "highlighters/ui/uSynScintillaLexer.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "tools/ui/ufrmWaiting.h"
#include "tools/ui/uOutputPage.h"
#include "ui/uActionList.h"

#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sets the window's check for files changed outside back to ready however a command ends, and runs
// it at once.
class TCommandRunningGuard {
public:
    // While the guard lives, the window's file-change check is held in the command-running state.
    explicit TCommandRunningGuard(TWindowServices &window) : m_window(window)
    {
        m_window.SetFileCheckState(TFileCheckState::CommandRunning);
    }
    ~TCommandRunningGuard()
    {
        m_window.SetFileCheckState(TFileCheckState::Ready);
        // A destructor must not let an exception out, so a failed check is only logged.
        try {
            m_window.CheckFilesChangedOutside();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Check for changed files after a command failed: ") + ExceptionMessage(e));
        }
    }

private:
    TWindowServices &m_window;
};

// A menu caption that shows a file name literally.
QString escapeAmpersands(QString text)
{
    // A single & marks a mnemonic in a menu caption. Doubling shows it literally: "a&b.c" becomes
    // "a&&b.c".
    return text.replace(u'&', QStringLiteral("&&"));
}

const THighlightRecord *recordOf(TSynCustomHighlighter *h)
{
    h = TdmHighlighters::Plain(h);
    // Null when there is no highlighter or it carries no record in Tag.
    return h && h->Tag ? static_cast<const THighlightRecord *>(h->Tag) : nullptr;
}

} // namespace

TToolCommands::TToolCommands(TWindowServices &window, TDocumentAccess &documents, QTabWidget *toolWindow,
                             QWidget *outputHost, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents), m_toolWindow(toolWindow)
{
    setObjectName(QStringLiteral("ToolCommands"));
    m_outputPage = new TOutputPage(outputHost);
    // The page joins the host's layout only when the host has one.
    if (outputHost->layout()) outputHost->layout()->addWidget(m_outputPage);
    createActions();
    connect(&CommandRunner(), &TCommandRunner::Finished, this,
            [this] { MyRunCommandTerminate(CommandRunner().Result()); });
    connect(&m_documents, &TDocumentAccess::CurrentDocumentChanged, this, [this](TEnhancedSynEdit *) { updateUserCommands(); });
    connect(&m_documents, &TDocumentAccess::StatusChanged, this, &TToolCommands::editorStatusChanged);
    // The mark is dropped before its editor goes, so m_errorEditor never points to a deleted
    // editor.
    connect(&m_documents, &TDocumentAccess::SynEditBeforeDelete, this, [this](TEnhancedSynEdit *edit) {
        if (edit == m_errorEditor) clearErrorMark();
    });
    // Restores the saved main file; this also sets the Clear caption.
    SetMainFile(Settings().MainFile);
    updateUserCommands();
}

TToolCommands::~TToolCommands()
{
    clearErrorMark();
}

void TToolCommands::createActions()
{
    TActionList &list = m_window.Actions();
    const QString category = Msg(msg::CategoryCompile);
    QMenu *menu = m_window.Menu(TMainMenu::Compile);
    auto add = [&](const char *name, const char *caption) -> TAction & {
        TAction &a = list.Add(QLatin1String(name), Msg(caption), category);
        return a;
    };
    auto hasDocumentWithHighlighter = [this] {
        TDocument *d = m_documents.ActiveDocument();
        return d && d->Highlighter();
    };

    add("actSetMainFile", msg::ActSetMainFile)
        .OnExecute([this](TAction &) {
            if (TDocument *d = m_documents.ActiveDocument()) SetMainFile(d->FileName());
        })
        .OnUpdate([hasDocumentWithHighlighter](TAction &a) { a.setEnabled(hasDocumentWithHighlighter()); });
    add("actClearMainFile", msg::ActClearMainFile)
        .OnExecute([this](TAction &) { SetMainFile(QString()); })
        .OnUpdate([this](TAction &a) { a.setEnabled(!m_mainFile.isEmpty()); });
    add("actOpenMainFile", msg::ActOpenMainFile)
        .SetShortcutText(QStringLiteral("Ctrl+M"))
        .OnExecute([this](TAction &) { m_window.OpenOrSwitchFile(m_mainFile); })
        .OnUpdate([this](TAction &a) { a.setEnabled(!m_mainFile.isEmpty()); });
    // A command is enabled only when the highlighter found for the main file or active document
    // has a record and that record's compile or run command is non-empty.
    auto commandEnabled = [this](bool compile) {
        QString file;
        const THighlightRecord *r = recordOf(compileHighlighter(file));
        return r && !(compile ? r->CompileCommand : r->RunCommand).isEmpty();
    };
    add("actCompile", msg::ActCompile)
        .SetShortcutText(QStringLiteral("Ctrl+F9"))
        .OnExecute([this](TAction &) { CompileRun(cfCompile); })
        .OnUpdate([commandEnabled](TAction &a) { a.setEnabled(commandEnabled(true)); });
    add("actRun", msg::ActRun)
        .SetShortcutText(QStringLiteral("F9"))
        .OnExecute([this](TAction &) { CompileRun(cfRun); })
        .OnUpdate([commandEnabled](TAction &a) { a.setEnabled(commandEnabled(false)); });
    add("actCompileAndRun", msg::ActCompileAndRun)
        .SetShortcutText(QStringLiteral("Alt+F9"))
        .OnExecute([this](TAction &) { CompileRun(cfCompile | cfRun); })
        .OnUpdate([commandEnabled](TAction &a) { a.setEnabled(commandEnabled(true) && commandEnabled(false)); });

    for (const char *name : {"actSetMainFile", "actClearMainFile", "actOpenMainFile"}) menu->addAction(&list[QLatin1String(name)]);
    menu->addSeparator();
    for (const char *name : {"actCompile", "actRun", "actCompileAndRun"}) menu->addAction(&list[QLatin1String(name)]);
    // The separator is kept so updateUserCommands can hide it when no user command is in use.
    m_mbCompile = menu->addSeparator();
    m_mbCompile->setObjectName(QStringLiteral("mbCompile"));
    static const char *const keys[6] = {"Alt+F1", "Alt+F2", "Alt+F3", "Ctrl+Alt+F4", "Alt+F5", "Alt+F6"};
    for (int i = 0; i < 6; ++i) {
        // Tag 1–6 is the number passed to RunCommand. Captions and visibility come later from
        // updateUserCommands.
        TAction &a = list.Add(QStringLiteral("actUserCommand%1").arg(i + 1), QString(), category);
        a.Tag = i + 1;
        a.SetShortcutText(QLatin1String(keys[i]));
        a.OnExecute([this](TAction &act) { RunCommand(act.Tag); });
        menu->addAction(&a);
        m_userActions[i] = &a;
    }
    // Refreshes enabled states just before the menu opens.
    connect(menu, &QMenu::aboutToShow, &list, &TActionList::UpdateAll);

    // The lower tool window.
    TAction &show = list.Add(QStringLiteral("actShowHideOutput"), Msg(msg::ActShowHideOutput), Msg(msg::MenuView));
    show.SetCheckable(true)
        .SetShortcutText(QStringLiteral("Shift+Ctrl+E"))
        .OnExecute([this](TAction &) { actShowHideOutputExecute(); })
        .OnUpdate([this](TAction &a) { a.setChecked(!m_toolWindow->isHidden()); });
    TAction &toggle =
        list.Add(QStringLiteral("actToggleWindows"), Msg(msg::ActToggleWindows), Msg(msg::MenuView));
    toggle.OnExecute([this](TAction &) { actToggleWindowsExecute(); });
    QMenu *view = m_window.Menu(TMainMenu::View);
    view->addAction(&show);
    view->addAction(&toggle);
    // Right-clicking the tool window offers the show/hide command.
    m_toolWindow->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_toolWindow->addAction(&show);
}

void TToolCommands::SetMainFile(const QString &fileName)
{
    m_mainFile = fileName;
    Settings().MainFile = fileName;
    // "/x/a&b.pas" gives "(a&b.pas)", escaped to "(a&&b.pas)" for the caption.
    const QString part = fileName.isEmpty() ? QString() : u'(' + QFileInfo(fileName).fileName() + u')';
    if (TAction *a = m_window.Actions().Find(QStringLiteral("actClearMainFile")))
        a->setText(FormatMsg(msg::ActClearMainFile, {escapeAmpersands(part)}));
    Q_EMIT MainFileChanged(fileName);
}

void TToolCommands::updateUserCommands()
{
    TDocument *d = m_documents.ActiveDocument();
    const THighlightRecord *r = d ? recordOf(d->Highlighter()) : nullptr;
    bool anyInUse = false;
    for (int i = 0; i < 6; ++i) {
        TAction *a = m_userActions[i];
        if (!a) continue;
        // With a record, each command follows its InUse flag. Without one, all six are hidden and
        // disabled, and their captions are left as they were.
        if (r) {
            const TUserCommand &c = r->Commands[i];
            a->setEnabled(c.InUse);
            a->setVisible(c.InUse);
            a->setText(escapeAmpersands(c.Description));
            a->SetHint(c.Description);
            anyInUse = anyInUse || c.InUse;
        } else {
            a->setEnabled(false);
            a->setVisible(false);
            a->SetHint(QString());
        }
    }
    if (m_mbCompile) m_mbCompile->setVisible(anyInUse);
}

TSynCustomHighlighter *TToolCommands::compileHighlighter(QString &fileName) const
{
    // A main file, when set, takes precedence over the active document, and its highlighter is
    // chosen by file name.
    if (!m_mainFile.isEmpty()) {
        fileName = m_mainFile;
        return dmHighlighters()->GetHighlighterForFile(m_mainFile, false);
    }
    TDocument *d = m_documents.ActiveDocument();
    fileName = d ? d->FileName() : QString();
    return d ? d->Highlighter() : nullptr;
}

TAnalysisJob TToolCommands::jobFor(const THighlightRecord &record, const QString &source, const QString &logFile) const
{
    TAnalysisJob job;
    job.SourceFileName = source;
    job.LogFileName = ReplaceWithEnviromentVariables(logFile);
    // The analysis module path is formed from the DLLs folder and the record's ShortName.
    job.ModuleFileName = TErrorLogAnalyzator::ModuleFor(AppPaths().DLLsDir, record.ShortName);
    return job;
}

bool TToolCommands::SaveBeforeRun(const THighlightRecord &record)
{
    bool result = true;
    // BeforeCompile 0 saves all documents. 1 saves the main file (only if it is open and modified)
    // or else the active document. Other values save nothing and succeed.
    switch (record.BeforeCompile) {
    case 0:
        result = m_window.SaveAllDocuments(false, true, 3, true);
        break;
    case 1:
        if (!m_mainFile.isEmpty()) {
            if (TDocument *document = m_window.OpenedDocument(m_mainFile)) {
                TEnhancedSynEdit *edit = m_documents.EditorOf(document);
                result = !edit->Modified() || m_window.SaveDocument(edit, false);
            }
        } else if (TEnhancedSynEdit *edit = m_documents.ActiveEditor()) {
            result = m_window.SaveDocument(edit, false);
        }
        break;
    default:
        break;
    }
    // Saving changes modified states, so every tab's icon is refreshed.
    for (int i = 0; i < m_documents.Count(); ++i) m_documents.UpdateTabIcon(m_documents.Document(i));
    return result;
}

void TToolCommands::CompileRun(int flags)
{
    TCommandRunningGuard running(m_window);
    QString file;
    const THighlightRecord *found = recordOf(compileHighlighter(file));
    if (!found) {
        Prompter().ShowMessage(Msg(msg::NoCompilingData) + CommandFileExt(file) + Msg(msg::NoCompilingDataEnd));
        return;
    }
    // The record is copied, so the steps below work on one fixed set of commands.
    const THighlightRecord s = *found;
    if (!SaveBeforeRun(s)) return;
    // Saving may have named an untitled document: the command gets the name it has now.
    compileHighlighter(file);
    TCommandContext context;
    context.FileName = file;
    if (TEnhancedSynEdit *edit = m_documents.ActiveEditor()) context.SelectedText = edit->SelText();
    const QString folder = ReplaceWithEnviromentVariables(
        GetWorkingDir(s.WorkingDirectory, s.SpecifiedFolder, file, AppPaths().ProgramDir));
    QWidget *owner = m_window.Window();

    if (flags & cfCompile) {
        // Compiling needs a file on disk. An untitled or missing file only shows a message.
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            Prompter().ShowMessage(Msg(msg::FileNotExistsPrefix) + file + Msg(msg::FileNotExistsSuffix));
            return;
        }
        TCommandLine command = TCommandLine::Build(s.CompileCommand, context);
        command.SetWorkingDirectory(folder);
        for (const QString &w : std::as_const(command.Warnings)) Prompter().ShowMessage(w);
        const TRunResult r = RunApplication(command, true, owner, jobFor(s, file, s.CompileLogFile));
        // Running what a failed compile left behind would run a stale program.
        if ((flags & cfRun) && r.Started && r.Ended && r.ExitCode != 0) {
            m_window.SetStatusText(m_window.StatusPanelCount() - 1, FormatMsg(msg::CompileFailedNoRun, {r.ExitCode}));
            flags &= ~cfRun;
        }
        // A compile that never started also cancels the run. Example: compile and run, compile
        // exits 2 → status shows 2 and nothing runs. Exit 0 → the run follows.
        if ((flags & cfRun) && !r.Started) flags &= ~cfRun;
    }
    if (flags & cfRun) {
        TCommandLine command = TCommandLine::Build(s.RunCommand, context);
        command.SetWorkingDirectory(folder);
        for (const QString &w : std::as_const(command.Warnings)) Prompter().ShowMessage(w);
        RunApplication(command, true, owner);
    }
    // Only after a compile request. An open file is reloaded and activated when the reload
    // succeeds; otherwise the file is opened.
    if ((flags & cfCompile) && s.OpenFileAfterCompile && !s.FileToOpen.isEmpty()) {
        const QString name = ReplaceWithEnviromentVariables(GetRightFileName(s.FileToOpen, context));
        if (TDocument *document = m_window.OpenedDocument(name)) {
            if (m_window.ReloadDocument(document, !s.Autoload)) m_documents.Activate(document);
        } else {
            m_window.OpenOrSwitchFile(name);
        }
    }
}

void TToolCommands::RunCommand(int number)
{
    // Numbers outside 1..6 raise an error.
    if (number < 1 || number > 6) throw ETavlenError(Msg(msg::BadCommandNumber));
    TDocument *d = m_documents.ActiveDocument();
    const THighlightRecord *found = d ? recordOf(d->Highlighter()) : nullptr;
    if (!found) return;
    const THighlightRecord s = *found;
    const TUserCommand c = s.Commands[number - 1];
    // Any Action other than 1 treats CommandLine as a file to open: nothing is saved or run.
    if (c.Action != 1) {
        TCommandContext context;
        context.FileName = d->FileName();
        m_window.OpenOrSwitchFile(ReplaceWithEnviromentVariables(GetRightFileName(c.CommandLine, context)));
        return;
    }
    TCommandRunningGuard running(m_window);
    if (!SaveBeforeRun(s)) return;
    // The active document may have been named by the save.
    d = m_documents.ActiveDocument();
    if (!d) return;
    TCommandContext context;
    context.FileName = d->FileName();
    if (TEnhancedSynEdit *edit = m_documents.ActiveEditor()) context.SelectedText = edit->SelText();
    TCommandLine command = TCommandLine::Build(c.CommandLine, context);
    command.SetWorkingDirectory(GetWorkingDir(s.WorkingDirectory, s.SpecifiedFolder, d->FileName(), AppPaths().ProgramDir));
    for (const QString &w : std::as_const(command.Warnings)) Prompter().ShowMessage(w);
    // Only a command that is waited for gets an analysis job. An empty job makes
    // MyRunCommandTerminate just emit CommandHandled.
    const TAnalysisJob job = c.WaitForEnd ? jobFor(s, d->FileName(), c.LogFile) : TAnalysisJob{};
    RunApplication(command, c.WaitForEnd, m_window.Window(), job);
}

QStringList TToolCommands::loadLog(const TRunResult &result, const QString &logFile, bool &ok)
{
    ok = false;
    // The command's own log when this run wrote it, else what it printed.
    QString path;
    const QFileInfo info(logFile);
    // The log counts only if it was modified no more than a second before the run started. With
    // StartedAtMs 10000, a file modified at 9500 is used; one modified at 8500 falls back to the
    // captured output.
    if (!logFile.isEmpty() && info.isFile() &&
        info.lastModified().toMSecsSinceEpoch() + 1000 >= result.StartedAtMs)
        path = logFile;
    QByteArray bytes;
    bool cut = false;
    if (!path.isEmpty()) {
        QFile f(path);
        // A log that cannot be opened leaves ok false, and nothing is shown.
        if (!f.open(QIODevice::ReadOnly)) return {};
        bytes = f.read(MaxLogBytes);
        // At most MaxLogBytes are read. Bytes left over set cut, which appends a notice line.
        cut = !f.atEnd();
    } else {
        bytes = CommandRunner().ReadCapture(MaxLogBytes, &cut);
    }
    QStringList lines = LogTextLines(bytes);
    if (cut) lines << FormatMsg(msg::LogCut, {int(MaxLogBytes)});
    ok = true;
    return lines;
}

void TToolCommands::MyRunCommandTerminate(const TRunResult &result)
{
    const TAnalysisJob &job = result.Job;
    if (job.IsEmpty()) {
        Q_EMIT CommandHandled();
        return;
    }
    m_analyzer.SetJob(job);
    TCommandContext context;
    context.FileName = job.SourceFileName;
    // The log name may hold placeholders that are resolved against the source file.
    const QString logFile = GetRightFileName(job.LogFileName, context);
    bool ok = false;
    const QStringList lines = loadLog(result, logFile, ok);
    if (!ok) {
        Q_EMIT CommandHandled();
        return;
    }
    m_analyzer.LogLines = lines;
    m_outputPage->LoadLog(lines);
    ShowOutput();
    // Error positions are sought only when the analysis module exists. Analysis failures are shown
    // as messages, and CommandHandled still follows.
    if (QFileInfo::exists(job.ModuleFileName)) {
        try {
            const TErrorPosition p = m_analyzer.GetXYOfFirstError();
            if (p.Found) GotoToError(p.X, p.Y, p.LogX, p.LogY, job.SourceFileName);
        } catch (const std::exception &e) {
            Prompter().ShowMessage(ExceptionMessage(e));
        }
    }
    Q_EMIT CommandHandled();
}

void TToolCommands::GotoToError(int x, int y, int logX, int logY, const QString &fileName)
{
    // -1 means the analyzer found no position.
    if (x == -1 || y == -1) return;
    if (!m_window.OpenOrSwitchFile(fileName)) return;
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    // A line outside 1..line count leaves the existing mark in place.
    if (!edit || y > edit->Lines().Count() || y < 1) return;
    clearErrorMark();
    // Column 0 or less is raised to 1.
    edit->SetCaretXY({std::max(x, 1), y});
    edit->EnsureCursorPosVisible();
    if (logX != -1 && logY != -1) m_outputPage->SetCaret(logX, logY);
    m_errorEditor = edit;
    m_errorLine = y;
    const TBufferCoord caret = edit->CaretXY();
    // The stored mark is the caret as the editor placed it. editorStatusChanged compares against
    // it.
    m_markX = caret.Char;
    m_markY = caret.Line;
    // Colours only the marked editor's error line, using the record's error colours or white on
    // red.
    edit->SetSpecialLineColorsProvider(this, [this](TEnhancedSynEdit &e, int line, QColor &fg, QColor &bg) {
        if (&e != m_errorEditor || line != m_errorLine) return false;
        TDocument *doc = m_documents.DocumentOf(&e);
        const THighlightRecord *r = doc ? recordOf(doc->Highlighter()) : nullptr;
        fg = r ? TColorToQColor(r->ErrorLineFore) : QColor(Qt::white);
        bg = r ? TColorToQColor(r->ErrorLineBack) : QColor(Qt::red);
        return true;
    });
    edit->Invalidate();
    edit->setFocus();
}

void TToolCommands::clearErrorMark()
{
    // The fields are cleared before the provider is removed and the editor repainted, so the
    // repaint no longer matches the error line.
    if (m_errorEditor) {
        TEnhancedSynEdit *edit = m_errorEditor;
        m_errorEditor = nullptr;
        m_errorLine = -1;
        edit->SetSpecialLineColorsProvider(nullptr, {});
        edit->Invalidate();
    }
    m_errorEditor = nullptr;
    m_errorLine = -1;
}

void TToolCommands::editorStatusChanged(TEnhancedSynEdit *edit, int changes)
{
    if (!m_errorEditor || edit != m_errorEditor) return;
    // Scrolling keeps the mark; the status change of the jump itself (the caret arriving at the
    // error) does too.
    if ((changes & ~(scTopLine | scLeftChar)) == 0) return;
    const TBufferCoord caret = edit->CaretXY();
    const bool atMark = caret.Char == m_markX && caret.Line == m_markY && !edit->SelAvail();
    // The mark stays while the caret is at it with no selection and no modify, insert-mode or
    // read-only change. Moving the caret, selecting or editing clears it.
    if (atMark && (changes & (scModified | scInsertMode | scReadOnly)) == 0) return;
    clearErrorMark();
}

void TToolCommands::ShowOutput()
{
    if (m_toolWindow->isHidden()) m_toolWindow->setVisible(true);
    // The output page's parent is the tab shown.
    m_toolWindow->setCurrentWidget(m_outputPage->parentWidget());
}

void TToolCommands::actShowHideOutputExecute()
{
    if (!m_toolWindow->isHidden()) {
        // Focus returns to the editor before the tool window hides.
        if (TEnhancedSynEdit *edit = m_documents.ActiveEditor()) edit->setFocus();
        m_toolWindow->setVisible(false);
    } else {
        m_toolWindow->setVisible(true);
    }
    // Refreshes the checked state of the show/hide command.
    m_window.Actions().RequestUpdate();
}

void TToolCommands::actToggleWindowsExecute()
{
    if (m_toolWindow->isHidden()) m_toolWindow->setVisible(true);
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    // Toggles focus: from the editor (or with no editor) to the tool window's current page, where
    // the output tab focuses its error log; otherwise back to the editor.
    if (!edit || edit->hasFocus()) {
        if (QWidget *page = m_toolWindow->currentWidget()) {
            if (page == m_outputPage->parentWidget()) m_outputPage->seErrorLog()->setFocus();
            else page->setFocus();
        }
    } else {
        edit->setFocus();
    }
}
