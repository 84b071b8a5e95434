// WScript.Shell: running programs (Run, Exec), the environment and the current folder. A command
// line is split into a program and its arguments and started without a shell; a command that asks
// for one ("cmd /c ...", "sh -c ...") gets /bin/sh.
#include "scripting/vbscript/uVbInterpreter.h"
#include "scripting/vbscript/uVbObjects.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

using namespace vbargs;

namespace {

// %NAME% is replaced by the variable's value; unknown names stay as they are.
QString ExpandEnvironment(const QString &text)
{
    // The pattern matches %NAME% where NAME holds no % or =. Text between matches is copied as it
    // is, so "a%HOME%b" becomes "a", then HOME's value, then "b".
    static const QRegularExpression re(QStringLiteral("%([^%=]+)%"));
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QByteArray name = m.captured(1).toLocal8Bit();
        // qEnvironmentVariableIsSet tells an unset variable from an empty one. An unset name such
        // as %NOPE% stays in the text as written, while a variable set to empty expands to
        // nothing.
        out += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData()) : m.captured(0);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// The program and its arguments of a command line.
struct TCommand {
    QString program;
    QStringList args;
};

TCommand SplitCommand(const QString &commandLine)
{
    // Variables are expanded before the line is split, so a value containing spaces or quotes
    // changes where the arguments break.
    const QString line = ExpandEnvironment(commandLine).trimmed();
    // splitCommand honours double quotes. A blank line, or one that expands to blanks, yields no
    // parts and raises error 5.
    QStringList parts = QProcess::splitCommand(line);
    if (parts.isEmpty()) VbThrow(5);
    TCommand c;
    c.program = parts.takeFirst();
    const QString base = c.program.toLower();
    // The line counts as a shell request only when its first word is cmd or cmd.exe (any case) and
    // the next word is /c or /k. Any other program runs directly with the split arguments.
    if ((base == QLatin1String("cmd") || base == QLatin1String("cmd.exe")) && !parts.isEmpty() &&
        (parts.first().compare(QLatin1String("/c"), Qt::CaseInsensitive) == 0 ||
         parts.first().compare(QLatin1String("/k"), Qt::CaseInsensitive) == 0)) {
        // The rest of the line goes to the shell as written.
        static const QRegularExpression shellSwitch(QStringLiteral("\\s/[ckCK]\\s*"));
        // The switch is searched in the unsplit line so the command after it keeps its own quoting
        // and spacing. For example, "cmd /c echo a  b" runs sh -c "echo a  b". If no switch is
        // found, the split parts after it are rejoined with single spaces.
        const QRegularExpressionMatch m = shellSwitch.match(line);
        c.program = QStringLiteral("/bin/sh");
        c.args = {QStringLiteral("-c"), m.hasMatch() ? line.mid(m.capturedEnd()) : parts.mid(1).join(u' ')};
        return c;
    }
    c.args = parts;
    return c;
}

class TVbEnvironment : public TVbObject {
public:
    QString TypeName() const override { return QStringLiteral("IWshEnvironment"); }

    TVbValue Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        // An empty key is the default member, so env("PATH") behaves like Item. A Get reads one
        // variable, and an unset one reads as an empty string. Any other call kind writes a
        // variable and takes exactly a name and a value.
        if (key.isEmpty() || key == QLatin1String("item")) {
            if (kind == TVbCall::Get) {
                Count(args, 1, 1, name);
                return TVbValue::Str(qEnvironmentVariable(vbv::ToString(At(args, 0)).toLocal8Bit().constData()));
            }
            Count(args, 2, 2, name);
            // qputenv changes this process's own environment, which programs started later by Run
            // or Exec inherit.
            qputenv(vbv::ToString(At(args, 0)).toLocal8Bit().constData(), vbv::ToString(At(args, 1)).toLocal8Bit());
            return {};
        }
        if (kind != TVbCall::Get) VbThrow(438, name);
        // Count and Length both report the number of variables in the process environment as it is
        // at the moment of the call.
        if (key == QLatin1String("count") || key == QLatin1String("length"))
            return TVbValue::Long(int32_t(QProcessEnvironment::systemEnvironment().keys().size()));
        if (key == QLatin1String("remove")) {
            Count(args, 1, 1, name);
            qunsetenv(vbv::ToString(At(args, 0)).toLocal8Bit().constData());
            return {};
        }
        VbThrow(438, name);
    }

    bool Enumerate(std::vector<TVbValue> &out) override
    {
        // Each entry is a "NAME=value" string as produced by QProcessEnvironment::toStringList.
        for (const QString &entry : QProcessEnvironment::systemEnvironment().toStringList())
            out.push_back(TVbValue::Str(entry));
        return true;
    }
};

// A program started by Exec; its output is read when the script asks for it.
class TVbExec : public TVbObject {
public:
    explicit TVbExec(const TCommand &c)
    {
        // waitForStarted(-1) has no timeout. A program that cannot be started raises error 53 with
        // its name.
        m_process.start(c.program, c.args);
        if (!m_process.waitForStarted(-1)) VbThrow(53, c.program);
        // Standard input is closed at once, so a program that reads stdin sees end of input
        // instead of blocking.
        m_process.closeWriteChannel();
    }
    ~TVbExec() override
    {
        // Destroying the object kills a program that is still running and waits for it to end.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }
    QString TypeName() const override { return QStringLiteral("IWshExec"); }

    TVbValue Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &) override
    {
        if (kind != TVbCall::Get) VbThrow(438, name);
        if (key == QLatin1String("status")) {
            // Collect(0) only polls and drains output already written, without blocking. Status is
            // 1 once the program has ended and 0 while it runs.
            Collect(0);
            return TVbValue::Integer(m_process.state() == QProcess::NotRunning ? 1 : 0);
        }
        if (key == QLatin1String("exitcode")) {
            Collect(0);
            // ExitCode reads as 0 while the program is still running.
            return TVbValue::Long(m_process.state() == QProcess::NotRunning ? m_process.exitCode() : 0);
        }
        if (key == QLatin1String("processid")) return TVbValue::Long(int32_t(m_process.processId()));
        if (key == QLatin1String("stdout") || key == QLatin1String("stderr")) {
            // Reading StdOut or StdErr waits without limit for the program to end, so the stream
            // holds all of its output.
            Collect(-1);
            const bool out = key == QLatin1String("stdout");
            std::shared_ptr<TVbObject> &stream = out ? m_stdout : m_stderr;
            // Each stream is built once from the collected bytes and kept, so later reads of the
            // property return the same stream object.
            if (!stream) stream = VbCreateReadStream(QString::fromLocal8Bit(out ? m_out : m_err));
            return TVbValue::Obj(stream);
        }
        if (key == QLatin1String("terminate")) {
            m_process.kill();
            m_process.waitForFinished(-1);
            return {};
        }
        VbThrow(438, name);
    }

private:
    // Reads what the program wrote so far; with -1 waits until it has ended.
    void Collect(int waitMs)
    {
        if (m_process.state() != QProcess::NotRunning) m_process.waitForFinished(waitMs);
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
    }

    QProcess m_process;
    QByteArray m_out, m_err;
    std::shared_ptr<TVbObject> m_stdout, m_stderr;
};

class TVbShell : public TVbObject {
public:
    QString TypeName() const override { return QStringLiteral("IWshShell3"); }

    TVbValue Invoke(TVbInterpreter &, const QString &name, const QString &key, TVbCall kind, TVbArgs &args) override
    {
        if (key == QLatin1String("currentdirectory")) {
            if (kind == TVbCall::Get) return TVbValue::Str(QDir::currentPath());
            // The value being assigned is the last argument. A folder that cannot be entered
            // raises error 76.
            if (!QDir::setCurrent(vbv::ToString(*args.back().ref))) VbThrow(76);
            return {};
        }
        if (kind != TVbCall::Get) VbThrow(438, name);
        if (key == QLatin1String("run")) {
            Count(args, 1, 3, name);
            const TCommand c = SplitCommand(vbv::ToString(At(args, 0)));
            // Run waits only when a third argument is given and converts to True. Otherwise the
            // program is started detached and Run returns 0 at once.
            const bool wait = !Missing(args, 2) && vbv::ToBool(At(args, 2));
            if (!wait) {
                if (!QProcess::startDetached(c.program, c.args)) VbThrow(53, c.program);
                return TVbValue::Integer(0);
            }
            QProcess p;
            // Forwarded channels let the program write straight to this process's stdout and
            // stderr.
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(c.program, c.args);
            if (!p.waitForStarted(-1)) VbThrow(53, c.program);
            p.waitForFinished(-1);
            // A program that crashed yields -1 instead of an exit code.
            return TVbValue::Int(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1);
        }
        if (key == QLatin1String("exec")) {
            Count(args, 1, 1, name);
            return TVbValue::Obj(std::make_shared<TVbExec>(SplitCommand(vbv::ToString(At(args, 0)))));
        }
        if (key == QLatin1String("environment")) {
            // An optional argument is accepted but not used. Each call returns a new object over
            // the same process environment.
            Count(args, 0, 1, name);
            return TVbValue::Obj(std::make_shared<TVbEnvironment>());
        }
        if (key == QLatin1String("expandenvironmentstrings")) {
            Count(args, 1, 1, name);
            return TVbValue::Str(ExpandEnvironment(vbv::ToString(At(args, 0))));
        }
        VbThrow(438, name);
    }
};

} // namespace

std::shared_ptr<TVbObject> VbCreateShell()
{
    return std::make_shared<TVbShell>();
}
