#pragma once
// What every fuzz target shares: a QCoreApplication for the readers that use Qt's file and text
// services, and one scratch file per process for the readers that take a file name.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace fuzz {

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "tavlen-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// Writes the input to this process's scratch file and returns its name.
inline QString ScratchFile(const uint8_t *data, size_t size, const char *suffix)
{
    static const QString dir = [] {
        const QString d = QDir::tempPath() + QStringLiteral("/tavlen-fuzz-%1").arg(::getpid());
        QDir().mkpath(d);
        return d;
    }();
    const QString path = dir + QStringLiteral("/input") + QLatin1String(suffix);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (size && f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) std::abort();
    return path;
}

// A property broken: the fuzzer reports it as a crash with the input.
inline void Check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace fuzz
