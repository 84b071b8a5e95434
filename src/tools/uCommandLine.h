#pragma once
// Command lines of the compile, run and user commands, of project commands and of scripts: a
// command template is split into arguments first, then the placeholders of each argument are
// filled in one pass. An inserted value is never scanned again, so a file called "a b.c",
// "x;touch y.c" or "%HOME%.c" stays one argument and means nothing more. No shell ever sees it.
#include <QString>
#include <QStringList>

#include <optional>

// What fills a command template.
struct TCommandContext {
    // The file F the placeholders describe (full path; empty for an untitled document).
    QString FileName;
    // The selected text of the active document, written for the "%SELECTED=file%" marker;
    // no value when there is no active document (nothing is written then).
    std::optional<QString> SelectedText;
    // Fill environment variables written as %NAME% (the runner's command lines do; some callers'
    // folders are taken as written).
    bool ExpandEnvironment = true;
};

class TCommandLine {
public:
    TCommandLine() = default;
    TCommandLine(QString program, QStringList arguments, QString workingDirectory = {});

    // Splits the template into arguments (blanks separate them; "double" and 'single' quotes group,
    // and "" inside double quotes is one quote character), then fills in every argument:
    // %FILENAME% %FILEPATH% %FILEEXT% %FULLFILENAME% (any case), the first %SELECTED=file%
    // marker (removed; the selection is written to the file), and environment variables.
    // Warnings (a selection file that cannot be written) go to Warnings; the run goes on.
    static TCommandLine Build(const QString &commandTemplate, const TCommandContext &context);
    // Splits a command line the same way, filling nothing.
    static QStringList Split(const QString &commandLine);

    const QString &Program() const { return m_program; }
    const QStringList &Arguments() const { return m_arguments; }
    const QString &WorkingDirectory() const { return m_workingDirectory; }
    void SetWorkingDirectory(const QString &folder) { m_workingDirectory = folder; }
    bool IsEmpty() const { return m_program.isEmpty(); }
    // The command line as it is shown to the user (arguments with blanks or quotes are quoted).
    QString DisplayText() const;

    // Messages for the user that building produced (they do not stop the run).
    QStringList Warnings;

private:
    QString m_program;
    QStringList m_arguments;
    QString m_workingDirectory;
};

// The placeholders of one text (a log file name, the file to open after compiling, a user
// command that opens a file) filled for the file F, with the first %SELECTED=file% marker handled
// as in a command line; environment variables as the context says.
QString GetRightFileName(const QString &text, const TCommandContext &context, QStringList *warnings = nullptr);

// The working folder of a command: mode 0 the file's folder (with a trailing separator; empty for
// an untitled document), 1 the specified folder as written, 2 the program folder, else empty.
QString GetWorkingDir(int mode, const QString &specifiedFolder, const QString &fileName, const QString &programFolder);

// The parts of a file name the placeholders give.
QString CommandFileName(const QString &fileName); // name without folder and last extension
QString CommandFilePath(const QString &fileName); // folder with a trailing separator
QString CommandFileExt(const QString &fileName);  // last extension with its dot
