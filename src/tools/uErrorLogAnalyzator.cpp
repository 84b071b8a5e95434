/*
 * Holds the analysis job of a run and asks a helper process where the first error of the log lies.
 * SetJob copies a run's TAnalysisJob into the three name fields and ClearJob empties them.
 * GetXYOfFirstError starts HelperProgram with ModuleFileName as its only argument, writes LogLines
 * to its standard input as CR LF lines, and parses the one-line answer from standard output. Each
 * failure becomes an ETavlenError carrying the user's message: the helper not starting, running
 * past TimeLimitMs, crashing, a nonzero exit, or an empty, "error ..." or malformed answer.
 */
#include "tools/uErrorLogAnalyzator.h"

#include "core/uErrors.h"
#include "resources/uMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

void TErrorLogAnalyzator::ClearJob()
{
    SourceFileName.clear();
    LogFileName.clear();
    ModuleFileName.clear();
}

void TErrorLogAnalyzator::SetJob(const TAnalysisJob &job)
{
    SourceFileName = job.SourceFileName;
    LogFileName = job.LogFileName;
    ModuleFileName = job.ModuleFileName;
}

// The folder is listed so that a file differing only in case is found, e.g. "Pascal.SO" for the
// short name "pascal". With no match, the path is built from the spelling asked for, which need
// not exist.
QString TErrorLogAnalyzator::ModuleFor(const QString &dllsFolder, const QString &shortName)
{
    const QString wanted = shortName + QStringLiteral(".so");
    const QDir dir(dllsFolder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Readable);
    for (const QString &f : files)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return dir.filePath(wanted);
}

// The executable beside the program wins. Otherwise the build-time path is used when one was
// compiled in; failing that, the beside path is returned anyway, and starting it then reports the
// error.
QString TErrorLogAnalyzator::DefaultHelperProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tavlen-loganalyzer");
    if (QFileInfo(beside).isExecutable()) return beside;
#ifdef TAVLEN_LOGANALYZER_BUILD_PATH
    return QStringLiteral(TAVLEN_LOGANALYZER_BUILD_PATH);
#else
    return beside;
#endif
}

QByteArray JoinLogForModule(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines) text += line.toUtf8() + "\r\n";
    return text;
}

TErrorPosition TErrorLogAnalyzator::GetXYOfFirstError() const
{
    const QString module = QFileInfo(ModuleFileName).fileName();
    QProcess helper;
    helper.setProgram(HelperProgram);
    helper.setArguments({ModuleFileName});
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.start();
    if (!helper.waitForStarted(-1))
        throw ETavlenError(FormatMsg(msg::AnalyzerHelperMissing, {helper.errorString()}));
    helper.write(JoinLogForModule(LogLines));
    helper.closeWriteChannel();
    // On timeout the helper is killed and waited for, so no process is left when the local
    // QProcess goes out of scope.
    if (!helper.waitForFinished(TimeLimitMs)) {
        helper.kill();
        helper.waitForFinished(-1);
        throw ETavlenError(FormatMsg(msg::AnalyzerCrashed, {module, QStringLiteral("no answer in time")}));
    }
    const QString answer = QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0 || answer.isEmpty()) {
        const QString why = helper.exitStatus() != QProcess::NormalExit ? QStringLiteral("it crashed")
                                                                        : QStringLiteral("no answer");
        throw ETavlenError(FormatMsg(msg::AnalyzerCrashed, {module, why}));
    }
    // "error list" maps to the list-mode message; any other text after "error " is shown to the
    // user as it is.
    if (answer.startsWith(QStringLiteral("error "))) {
        const QString text = answer.mid(6);
        throw ETavlenError(text == QStringLiteral("list") ? Msg(msg::ListModeUnsupported) : text);
    }
    // The answer must be five words: a status word, then X, Y, LogX and LogY. For example, "found
    // 3 12 1 4" gives Found true, X 3, Y 12, LogX 1 and LogY 4. A word that is not a number
    // becomes 0.
    const QStringList parts = answer.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 5) throw ETavlenError(FormatMsg(msg::AnalyzerCrashed, {module, QStringLiteral("no answer")}));
    TErrorPosition pos;
    pos.Found = parts[0] == QStringLiteral("found");
    pos.X = parts[1].toInt();
    pos.Y = parts[2].toInt();
    pos.LogX = parts[3].toInt();
    pos.LogY = parts[4].toInt();
    return pos;
}
