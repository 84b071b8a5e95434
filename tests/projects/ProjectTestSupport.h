#pragma once
// Helpers of the project tests: a fixed locale for date-time texts, project files in a temporary
// folder and the message of a failed call.
#include "core/uErrors.h"
#include "core/uUtils.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Date-time texts follow Locale for the lifetime of the object.
class TLocaleScope {
public:
    explicit TLocaleScope(const char *name) : m_locale(QString::fromLatin1(name)) { SetDateTimeLocale(&m_locale); }
    ~TLocaleScope() { SetDateTimeLocale(nullptr); }

private:
    QLocale m_locale;
};

class TProjectDir {
public:
    // Path ends without a separator, like QTemporaryDir's.
    QString Path() const { return m_dir.path(); }
    QString File(const QString &relative) const { return m_dir.filePath(relative); }
    QString Write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = File(relative);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
        return path;
    }
    static QByteArray Read(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

private:
    QTemporaryDir m_dir;
};

inline double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTimeToDouble(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}

// The message of the ETavlenError the call throws; empty when it throws nothing.
template <typename F> QString ErrorOf(F &&call)
{
    try {
        call();
    } catch (const ETavlenError &e) {
        return e.Message();
    }
    return {};
}
