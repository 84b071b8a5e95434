#pragma once
// Registering Tavlen with the desktop, per user, the freedesktop way: the application's desktop
// entry in $XDG_DATA_HOME/applications, a shared-mime-info package for file types the system does
// not know, the defaults in $XDG_CONFIG_HOME/mimeapps.list (only our keys), and an
// "Edit with Tavlen" entry that file managers list under "Open With" for every text file.
// Every file is written atomically and only when its content changes, so registering twice leaves
// the same files; failures throw ETavlenError.
#include <QString>
#include <QStringList>

struct TRegistrationPaths {
    QString DataHome;   // $XDG_DATA_HOME or ~/.local/share
    QString ConfigHome; // $XDG_CONFIG_HOME or ~/.config
    QString Executable; // the program's full path
    // The current user's folders and the running program.
    static TRegistrationPaths Current();
};

// The program's path as one argument of a desktop entry's Exec key: quoted where needed, with the
// characters the quoting reserves escaped, '%' doubled, and backslashes escaped once more for the
// key's string value.
QString DesktopExecArgument(const QString &path);

// The part of a mask that is registered: from its last '.' to its end ("*.pas" gives ".pas"), or
// the whole mask without a dot. Empty when the mask matches by wildcards alone ("*", "*.*",
// "*.?"): on this desktop such a type would take over every file.
QString RegisteredExtension(const QString &mask);

// The MIME type a registered extension gets: the system's when it knows one for the extension,
// otherwise our own, application/x-tavlen-<name> from the file-type name.
QString MimeTypeForExtension(const QString &extension, const QString &typeName);

class TDesktopRegistration {
public:
    explicit TDesktopRegistration(TRegistrationPaths paths = TRegistrationPaths::Current());

    QString DesktopFile() const;       // applications/tavlen.desktop
    QString EditDesktopFile() const;   // applications/tavlen-edit.desktop
    QString MimeAppsList() const;      // mimeapps.list
    QString MimePackage(const QString &mimeType) const; // mime/packages/<type>.xml

    // Makes the program the default for files with the extension: a MIME type for it (our own
    // package when the system has none), the type in our desktop entry, and the default in
    // mimeapps.list. Returns the MIME type.
    QString RegisterExtension(const QString &extension, const QString &typeName, const QString &description);
    // The entry of file managers' "Open With" for text files, with the caption ('&' marks dropped).
    void RegisterAppIntoFileContextMenu(const QString &keyName, const QString &caption);

    // Whether a registration changed any file (the desktop's databases then need a refresh).
    bool Changed() const { return m_changed; }

private:
    void writeIfChanged(const QString &fileName, const QByteArray &content);
    void writeDesktopEntry(const QStringList &mimeTypes);
    QStringList registeredMimeTypes() const;
    void setDefault(const QString &mimeType);

    TRegistrationPaths m_paths;
    bool m_changed = false;
};
