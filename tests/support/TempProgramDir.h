#pragma once
// A temporary program folder, made the running program's folder table for the test's duration.
#include "core/uAppPaths.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TTempProgramDir {
public:
    TTempProgramDir();
    ~TTempProgramDir();

    QString Path() const;                     // ends with '/'
    QString File(const QString &relative) const;
    // Writes a file (creating its folders) with the given bytes.
    void Write(const QString &relative, const QByteArray &bytes) const;
    QByteArray Read(const QString &relative) const;
    bool Exists(const QString &relative) const;
    // Writes an INI file under Settings/ from "Section/Key=Value" lines.
    void WriteSettings(const QStringList &entries) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
};

// Reads a test data file from the source tree (tests/<relative>).
QByteArray ReadTestData(const QString &relative);
QString TestDataPath(const QString &relative);
