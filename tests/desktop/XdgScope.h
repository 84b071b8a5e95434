#pragma once
// Temporary XDG data and config folders for the process and its children, so registering with the
// desktop never touches the user running the tests.
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

class TXdgScope {
public:
    TXdgScope() : m_oldData(qgetenv("XDG_DATA_HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(DataHome());
        QDir().mkpath(ConfigHome());
        qputenv("XDG_DATA_HOME", DataHome().toUtf8());
        qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
    }
    ~TXdgScope()
    {
        restore("XDG_DATA_HOME", m_oldData);
        restore("XDG_CONFIG_HOME", m_oldConfig);
    }
    TXdgScope(const TXdgScope &) = delete;
    TXdgScope &operator=(const TXdgScope &) = delete;

    QString DataHome() const { return m_dir.path() + QStringLiteral("/data"); }
    QString ConfigHome() const { return m_dir.path() + QStringLiteral("/config"); }
    QString Root() const { return m_dir.path(); }

private:
    static void restore(const char *name, const QByteArray &old)
    {
        if (old.isNull()) qunsetenv(name);
        else qputenv(name, old);
    }
    QTemporaryDir m_dir;
    QByteArray m_oldData, m_oldConfig;
};
