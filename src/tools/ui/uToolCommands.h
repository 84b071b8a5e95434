#pragma once
// The external tools in the main window: the Compile menu (default file, compile, run, the six
// user commands of the current language), the output page of the lower tool window with the jump
// to the first error, and the commands that show and hide that window.
//
// For the projects and the scripts: SetMainFile/MainFile and the signal MainFileChanged carry the
// default file; RunApplication (tools/ui/ufrmWaiting.h) runs any command line behind the wait
// window, without analysis.
#include "editor/uEnhancedSynEdit.h"
#include "tools/uCommandLine.h"
#include "tools/uCommandRunner.h"
#include "tools/uErrorLogAnalyzator.h"

#include <QObject>
#include <QPointer>

class QTabWidget;
class TAction;
class TDocumentAccess;
class TOutputPage;
class TWindowServices;
struct THighlightRecord;
class TSynCustomHighlighter;

class TToolCommands : public QObject {
    Q_OBJECT
public:
    // ToolWindow: the lower tool window (pcEnhanced); OutputHost: its "Output" page, which gets the
    // log view.
    TToolCommands(TWindowServices &window, TDocumentAccess &documents, QTabWidget *toolWindow,
                  QWidget *outputHost, QObject *parent = nullptr);
    ~TToolCommands() override;

    // --- the default file (Compile/MainFile; the project's while one is open) ---
    QString MainFile() const { return m_mainFile; }
    // Stores the default file (empty: none) and captions "Clear default file".
    void SetMainFile(const QString &fileName);

    // --- commands ---
    enum TCompileFlags { cfCompile = 1, cfRun = 2 };
    void CompileRun(int flags);
    // User command 1 to 6 of the current document's language; throws on any other number.
    void RunCommand(int number);
    // Saves before a command as the language says; false stops the command.
    bool SaveBeforeRun(const THighlightRecord &record);

    // --- the end of a command and the jump to its first error ---
    // Loads the run's log into the output page and lets the language's module find the first error.
    void MyRunCommandTerminate(const TRunResult &result);
    void GotoToError(int x, int y, int logX, int logY, const QString &fileName);
    // The marked error line and its editor (-1 / null without one).
    int ErrorLine() const { return m_errorLine; }
    TEnhancedSynEdit *ErrorEditor() const { return m_errorEditor; }

    TErrorLogAnalyzator &Analyzer() { return m_analyzer; }
    TOutputPage *OutputPage() const { return m_outputPage; }
    // Shows the lower tool window with "Output" in front.
    void ShowOutput();
    void actShowHideOutputExecute();
    void actToggleWindowsExecute();

    // How much of a log the output page loads.
    static constexpr qint64 MaxLogBytes = 16 * 1024 * 1024;

Q_SIGNALS:
    void MainFileChanged(const QString &fileName);
    // A command that was waited for has been handled: log loaded, error jumped to (tests wait on it).
    void CommandHandled();

private:
    void createActions();
    void updateUserCommands();
    // The highlighter and file a compile or run uses: the default file's, else the current one's.
    TSynCustomHighlighter *compileHighlighter(QString &fileName) const;
    TAnalysisJob jobFor(const THighlightRecord &record, const QString &source, const QString &logFile) const;
    void clearErrorMark();
    void editorStatusChanged(TEnhancedSynEdit *edit, int changes);
    QStringList loadLog(const TRunResult &result, const QString &logFile, bool &ok);

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    QTabWidget *m_toolWindow;
    TOutputPage *m_outputPage = nullptr;
    TErrorLogAnalyzator m_analyzer;
    QString m_mainFile;
    QPointer<TEnhancedSynEdit> m_errorEditor;
    int m_errorLine = -1;
    int m_markX = -1, m_markY = -1;
    TAction *m_userActions[6] = {};
    QAction *m_mbCompile = nullptr;
};
