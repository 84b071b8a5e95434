#pragma once
// The project file (.tvp): an XML document declared as windows-1250, read with any declared
// encoding. TProjectSettings reads it into a TProject and writes a TProject back, replacing the
// file atomically.
#include <QString>

class TProject;

class TProjectSettings {
public:
    // Fills the project from the file named by its ProjectFileName. Throws ETavlenError when the
    // file cannot be read, is not well-formed, is not a project file or has an unsupported version.
    void ReadSettings(TProject &project);
    // Writes the whole project to its ProjectFileName, stamped as last edited now by the current
    // user. Throws ETavlenError when the file cannot be written; the old file is then untouched.
    void WriteSettings(const TProject &project);
    // The same with the time and user of the saving given.
    void WriteSettings(const TProject &project, double savedAt, const QString &savedBy);
};

// 1 or 2 for the supported versions "1.0" and "1.1" (exact comparison), -1 for any other text.
int IsSupportedVersion(const QString &text);
// The full path of a stored path: absolute ones ("/...", with a drive colon anywhere, or starting
// with two backslashes) are returned unchanged; others are taken relative to the project file's
// folder, with either separator.
QString ComposeFileName(const QString &projectFileName, const QString &stored);
// The stored form of a path: relative when it lies inside the project file's folder (exact,
// case-sensitive comparison), else unchanged.
QString AdjustFileName(const QString &projectFileName, const QString &name);
