#pragma once
// The desktop's list of recently used documents: $XDG_DATA_HOME/recently-used.xbel, the
// freedesktop.org desktop bookmark file that file choosers and menus read. Our entry is merged
// into it: every other application's entry stays as it was, and the file is replaced atomically.
// A file that cannot be read, is not well-formed or is larger than a bookmark file ever gets is
// someone else's problem: it is left untouched.
#include <QDateTime>
#include <QString>

// The largest bookmark file that is merged into.
inline constexpr qint64 MaxRecentlyUsedBytes = 16 * 1024 * 1024;

// Where the desktop keeps the file: $XDG_DATA_HOME (or ~/.local/share) + "/recently-used.xbel".
QString RecentlyUsedFileName();

struct TRecentlyUsedEntry {
    QString FileName;     // full path of the document
    QString MimeType;     // its type as the desktop knows it
    QString AppName;      // the application that used it
    QString AppExec;      // how the desktop starts it ("'tavlen %u'")
    QDateTime When;       // when it was used (UTC is written)
};

// Adds or refreshes the entry in the bookmark file Xbel (created when missing). Returns false,
// with the reason in Error, when the file was left as it was.
bool AddToRecentlyUsed(const QString &xbel, const TRecentlyUsedEntry &entry, QString *error = nullptr);
