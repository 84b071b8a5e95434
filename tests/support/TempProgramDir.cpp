#include "support/TempProgramDir.h"

#include "settings/uIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TTempProgramDir::TTempProgramDir()
{
    EXPECT_TRUE(m_dir.isValid());
    m_oldHome = qgetenv("TAVLEN_HOME");
    qputenv("TAVLEN_HOME", m_dir.path().toUtf8());
    SetAppPaths(TAppPaths(Path()));
}

TTempProgramDir::~TTempProgramDir()
{
    if (m_oldHome.isEmpty())
        qunsetenv("TAVLEN_HOME");
    else
        qputenv("TAVLEN_HOME", m_oldHome);
}

QString TTempProgramDir::Path() const
{
    return m_dir.path() + u'/';
}

QString TTempProgramDir::File(const QString &relative) const
{
    return Path() + relative;
}

void TTempProgramDir::Write(const QString &relative, const QByteArray &bytes) const
{
    const QString path = File(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray TTempProgramDir::Read(const QString &relative) const
{
    QFile f(File(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool TTempProgramDir::Exists(const QString &relative) const
{
    return QFileInfo::exists(File(relative));
}

void TTempProgramDir::WriteSettings(const QStringList &entries) const
{
    QDir().mkpath(File(QStringLiteral("Settings")));
    TIniFile ini(File(QStringLiteral("Settings/Tavlen.ini")));
    ini.BeginUpdate();
    for (const QString &e : entries) {
        const qsizetype slash = e.indexOf(u'/');
        const qsizetype eq = e.indexOf(u'=');
        ini.WriteString(e.left(slash), e.mid(slash + 1, eq - slash - 1), e.mid(eq + 1));
    }
    ini.EndUpdate();
}

QString TestDataPath(const QString &relative)
{
    return qEnvironmentVariable("TAVLEN_SOURCE_DIR") + QStringLiteral("/tests/") + relative;
}

QByteArray ReadTestData(const QString &relative)
{
    QFile f(TestDataPath(relative));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing test data " << relative.toStdString();
        return {};
    }
    return f.readAll();
}
