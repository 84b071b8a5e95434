#pragma once
// The analysis job of the last analysed command and the talk with the language's analyzer module.
// The module is asked in a helper process (tavlen-loganalyzer) with a time limit, so a module that
// crashes or hangs costs a message, never the editor.
#include "tools/uCommandRunner.h"

#include <QString>
#include <QStringList>

// Where the module found the first error (all 1-based, -1 unknown).
struct TErrorPosition {
    int X = -1, Y = -1, LogX = -1, LogY = -1;
    bool Found = false; // the module answered 0
};

class TErrorLogAnalyzator {
public:
    // The job of the last analysed run (its log file name has environment variables replaced;
    // placeholders are filled when it is loaded).
    QString SourceFileName;
    QString LogFileName;
    QString ModuleFileName;
    QStringList LogLines;   // the lines of the output page

    void ClearJob();
    void SetJob(const TAnalysisJob &job);

    // The module of a language: DLLs/<short name>.so, the name matched ignoring case (the
    // canonical spelling when none exists).
    static QString ModuleFor(const QString &dllsFolder, const QString &shortName);

    // Asks the module for the first error of LogLines; throws ETavlenError with the message the
    // user is shown when the module cannot be used or fails.
    TErrorPosition GetXYOfFirstError() const;

    // The helper program (beside the executable by default) and how long a module may take.
    static QString DefaultHelperProgram();
    QString HelperProgram = DefaultHelperProgram();
    int TimeLimitMs = 10000;
};

// The log text a text-mode module receives: every line followed by CR LF.
QByteArray JoinLogForModule(const QStringList &lines);
