// Registering with the desktop in temporary XDG folders, checked with the freedesktop tools and
// with a fresh process's MIME database.
#include "desktop/uRegistration.h"
#include "core/uDesktop.h"
#include "desktop/XdgScope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// as empty.
QByteArray read(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The Exec key's first argument as a desktop would pass it: the string escapes first, then the
// quoting rules, then the field-code rule for '%'.
QString firstExecArgument(const QByteArray &desktopFile)
{
    // If several lines start with Exec=, the last one wins.
    QString exec;
    for (const QString &line : QString::fromUtf8(desktopFile).split(u'\n'))
        if (line.startsWith(QLatin1String("Exec="))) exec = line.mid(5);
    // The first pass undoes the string escapes: \s, \n and \t become a blank, a newline and a tab,
    // and any other escaped character stands for itself. A backslash at the very end is kept as it
    // is.
    QString s;
    for (int i = 0; i < exec.size(); ++i) {
        if (exec[i] == u'\\' && i + 1 < exec.size()) {
            const QChar n = exec[++i];
            s += n == u's' ? QChar(u' ') : n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n;
        } else {
            s += exec[i];
        }
    }
    // The second pass reads up to the first unquoted blank. Inside double quotes, a backslash
    // takes the next character literally and a quote ends the quoting; outside, a quote starts
    // quoting. So a quoted "a b" stays one argument.
    QString arg;
    bool quoted = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < s.size()) arg += s[++i];
            else if (c == u'"') quoted = false;
            else arg += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u' ') {
            break;
        } else {
            arg += c;
        }
    }
    // Only "%%" is turned back into "%". Field codes such as %F come after the blank and are never
    // reached.
    arg.replace(QLatin1String("%%"), QLatin1String("%"));
    return arg;
}

void refresh(const QString &dataHome)
{
    // Runs each refresh command listed for the data folder. A program not found on the PATH is
    // skipped rather than failed; any program that runs must finish within a minute with exit code
    // 0.
    for (const TDesktopCommand &c : DesktopRefreshCommands(dataHome)) {
        if (QStandardPaths::findExecutable(c.Program).isEmpty()) continue;
        QProcess p;
        p.start(c.Program, c.Arguments);
        ASSERT_TRUE(p.waitForFinished(60000)) << c.Program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << c.Program.toStdString() << p.readAllStandardError().toStdString();
    }
}

class Registration : public ::testing::Test {
protected:
    // Pairs the temporary XDG data and config folders with the given executable, so registration
    // writes only inside them.
    TRegistrationPaths paths(const QString &exe)
    {
        return {Xdg.DataHome(), Xdg.ConfigHome(), exe};
    }
    // Because Xdg is a fixture member, the changed environment lasts for the whole test and is
    // restored by its destructor.
    TXdgScope Xdg;
};

} // namespace

TEST(RegistrationRules, MasksGiveTheirExtensionAndWildcardsOnlyAreRefused)
{
    struct Case {
        const char *Mask;
        const char *Extension; // empty: refused
    };
    // A mask gives the text from its last dot, so "*.tar.gz" gives ".gz", and a name without a
    // star is kept whole. A wildcard in the extension part, or no extension at all, gives an empty
    // result, which means the mask is refused.
    const Case cases[] = {
        {"*.pas", ".pas"}, {"*.tar.gz", ".gz"}, {"Makefile", "Makefile"}, {"*.*", ""}, {"*", ""},
        {"*.?", ""}, {"*.p?s", ""}, {"*.[ch]", ""}, {".", ""}, {"*.", ""}, {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RegisteredExtension(QString::fromUtf8(c.Mask)), QString::fromUtf8(c.Extension)) << c.Mask;
}

TEST(RegistrationRules, ExecArgumentSurvivesBlanksPercentQuotesAndBackslashes)
{
    // The paths carry blanks, a percent sign, a double quote, a dollar sign, a backquote, a
    // backslash and non-ASCII letters. Each must come back unchanged after quoting, appending "
    // %F" and unquoting.
    for (const char *path : {"/usr/bin/tavlen", "/opt/my apps/100% tavlen/tavlen", "/opt/a\"b$c`d\\e/tavlen",
                             "/opt/ä ö/tavlen"}) {
        const QString p = QString::fromUtf8(path);
        EXPECT_EQ(firstExecArgument(("Exec=" + DesktopExecArgument(p) + " %F").toUtf8()), p) << path;
    }
    // A plain path needs no quoting and is used as it is.
    EXPECT_EQ(DesktopExecArgument(QStringLiteral("/usr/bin/tavlen")), QStringLiteral("/usr/bin/tavlen"));
}

TEST_F(Registration, ProjectTypeIsKnownToAFreshProcessAndTavlenIsItsDefault)
{
    // The executable path has a blank and a percent sign and does not have to exist; only what the
    // desktop file says about it is checked.
    const QString exe = Xdg.Root() + QStringLiteral("/my apps/100% sure/tavlen");
    TDesktopRegistration reg(paths(exe));
    const QString mime = reg.RegisterExtension(QStringLiteral(".tvp"), QStringLiteral("TavlenProject"),
                                               QStringLiteral("TavlenProject"));
    EXPECT_EQ(mime, QStringLiteral("application/x-tavlen-project"));
    EXPECT_TRUE(reg.Changed());
    // Runs the desktop tools over the temporary data folder, so that the fresh process below can
    // resolve the new type.
    refresh(Xdg.DataHome());

    // The desktop entry is valid and starts the program at its path.
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Unlike the later test, this one fails rather than skips when desktop-file-validate is
    // absent.
    ASSERT_FALSE(validate.isEmpty()) << "desktop-file-utils is missing";
    for (const QString &file : {reg.DesktopFile()}) {
        QProcess v;
        v.start(validate, {file});
        ASSERT_TRUE(v.waitForFinished(30000));
        EXPECT_EQ(v.exitCode(), 0) << v.readAllStandardOutput().toStdString();
    }
    EXPECT_EQ(firstExecArgument(read(reg.DesktopFile())), exe);
    EXPECT_TRUE(read(reg.DesktopFile()).contains("MimeType=application/x-tavlen-project;"));

    // A new process (a file manager, say) resolves the file to our type.
    QProcess query;
    // The helper is found through TAVLEN_BINARY_DIR and inherits this process's temporary XDG
    // variables, so its MIME database sees the registered type.
    query.start(qEnvironmentVariable("TAVLEN_BINARY_DIR") + QStringLiteral("/tests/desktop/tavlen-mimequery"),
                {QStringLiteral("a.tvp")});
    ASSERT_TRUE(query.waitForFinished(30000));
    EXPECT_EQ(query.readAllStandardOutput().trimmed(), QByteArray("application/x-tavlen-project"));
    // The default-application key must sit directly under its section header.
    EXPECT_TRUE(read(reg.MimeAppsList()).contains("[Default Applications]\napplication/x-tavlen-project=tavlen.desktop;"));
}

TEST_F(Registration, RegisteringTwiceChangesNothingAndOtherDefaultsStay)
{
    // Seeds mimeapps.list with a comment, another program's association and another default, to
    // show that registration edits only its own keys.
    QDir().mkpath(Xdg.ConfigHome());
    QFile list(Xdg.ConfigHome() + QStringLiteral("/mimeapps.list"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("# mine\n[Added Associations]\ntext/html=firefox.desktop;\n\n[Default Applications]\n"
               "text/html=firefox.desktop;\ntext/x-pascal=other.desktop;\n");
    list.close();
    const QString exe = QStringLiteral("/usr/local/bin/tavlen");
    // Each call builds a new registration and reports whether any file changed. The second call
    // must report false and leave all three files byte for byte the same.
    auto registerAll = [&] {
        TDesktopRegistration reg(paths(exe));
        reg.RegisterExtension(QStringLiteral(".tvp"), QStringLiteral("TavlenProject"), QStringLiteral("TavlenProject"));
        reg.RegisterExtension(QStringLiteral(".pas"), QStringLiteral("pasfile"), QStringLiteral("PAS file"));
        reg.RegisterAppIntoFileContextMenu(QStringLiteral("Tavlen"), QStringLiteral("Edit with &Tavlen"));
        return reg.Changed();
    };
    EXPECT_TRUE(registerAll());
    const QStringList files = {Xdg.DataHome() + QStringLiteral("/applications/tavlen.desktop"),
                               Xdg.DataHome() + QStringLiteral("/applications/tavlen-edit.desktop"),
                               Xdg.ConfigHome() + QStringLiteral("/mimeapps.list")};
    QList<QByteArray> first;
    for (const QString &f : files) first << read(f);
    EXPECT_FALSE(registerAll());
    for (int i = 0; i < files.size(); ++i) EXPECT_EQ(read(files[i]), first[i]) << files[i].toStdString();

    const QByteArray apps = read(files[2]);
    // The system knows Pascal: its type is taken and only that key changes.
    EXPECT_TRUE(apps.startsWith("# mine\n[Added Associations]\ntext/html=firefox.desktop;\n"));
    // The existing text/x-pascal default is replaced in place by tavlen.desktop, and the project
    // type is added after it.
    EXPECT_TRUE(apps.contains("text/html=firefox.desktop;\ntext/x-pascal=tavlen.desktop;\napplication/x-tavlen-project="
                              "tavlen.desktop;\n"))
        << apps.toStdString();
    // The system already knows the Pascal type, so no package of its own is written for it.
    EXPECT_FALSE(QFile::exists(Xdg.DataHome() + QStringLiteral("/mime/packages/text-x-pascal.xml")));
    const QByteArray edit = read(files[1]);
    // The context-menu entry drops the "&" from its name, covers text/plain and is hidden from
    // menus.
    EXPECT_TRUE(edit.contains("Name=Edit with Tavlen\n"));
    EXPECT_TRUE(edit.contains("MimeType=text/plain;\n"));
    EXPECT_TRUE(edit.contains("NoDisplay=true\n"));
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Here validation is optional and runs only when the tool is found.
    if (!validate.isEmpty()) {
        QProcess v;
        v.start(validate, {files[0], files[1]});
        ASSERT_TRUE(v.waitForFinished(30000));
        EXPECT_EQ(v.exitCode(), 0) << v.readAllStandardOutput().toStdString();
    }
}

TEST_F(Registration, AnUnwritableFolderIsAnErrorNotASuccess)
{
    QDir().mkpath(Xdg.DataHome() + QStringLiteral("/applications"));
    // Leaves the applications folder readable and enterable but not writable for its owner, so
    // writing a desktop file there fails.
    QFile::setPermissions(Xdg.DataHome() + QStringLiteral("/applications"), QFile::ReadOwner | QFile::ExeOwner);
    TDesktopRegistration reg(paths(QStringLiteral("/usr/bin/tavlen")));
    // Root ignores the permission bits, so the folder would stay writable; the test is skipped in
    // that case.
    if (QFileInfo(Xdg.DataHome() + QStringLiteral("/applications")).isWritable()) GTEST_SKIP() << "running as root";
    // The failed write must surface as an exception rather than as a silent success.
    EXPECT_THROW(reg.RegisterAppIntoFileContextMenu(QStringLiteral("Tavlen"), QStringLiteral("Edit with &Tavlen")),
                 std::exception);
}
