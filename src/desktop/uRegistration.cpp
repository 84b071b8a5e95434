/*
 * Registers the program with a freedesktop desktop: an application entry, a hidden entry offered
 * for text files, shared MIME package files for extensions no known type covers, and
 * default-application lines in mimeapps.list. File locations come from TRegistrationPaths, which
 * follows the XDG base directory variables when they hold absolute paths. Every output goes
 * through writeIfChanged, which skips identical content, otherwise writes through WriteFileBytes
 * and sets m_changed. RegisterExtension chains the steps: pick or make up a MIME type, write its
 * package if made up, add it to the MimeType list read back from the existing entry, then make the
 * program its default.
 */
#include "desktop/uRegistration.h"

#include "core/uErrors.h"
#include "core/uSafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace {

QString envOr(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    // The base directory specification ignores relative paths.
    return !v.isEmpty() && QDir::isAbsolutePath(v) ? v : fallback;
}

// The program-owned keys of a desktop entry file, read back to keep what earlier registrations added.
QStringList readList(const QString &fileName, const QString &key)
{
    // A missing or unreadable file gives an empty list; only the first line starting with "key="
    // counts, split at ';' without empty parts, so "MimeType=a;b;" gives a and b.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString prefix = key + u'=';
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).split(u';', Qt::SkipEmptyParts);
    return {};
}

// Drops the literal prefix tested below only when more text follows it, lower-cases, and turns
// each run of characters other than a-z, 0-9, '+', '.' and '-' into one '-'. Example: "My Type"
// becomes "my-type"; nothing left gives "file".
QString slug(const QString &typeName)
{
    QString name = typeName;
    if (name.startsWith(QLatin1String("Tavlen"), Qt::CaseInsensitive) && name.size() > 6) name = name.mid(6);
    name = name.toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9+.-]+")), QStringLiteral("-"));
    return name.isEmpty() ? QStringLiteral("file") : name;
}

// toHtmlEscaped replaces '<', '>', '&' and '"', the characters that would end element text or a
// double-quoted attribute value.
QString xmlEscaped(const QString &s)
{
    return s.toHtmlEscaped();
}

} // namespace

// Executable is the running binary's absolute path, so the entries point at this copy of the
// program.
TRegistrationPaths TRegistrationPaths::Current()
{
    const QString home = QDir::homePath();
    return {envOr("XDG_DATA_HOME", home + QStringLiteral("/.local/share")),
            envOr("XDG_CONFIG_HOME", home + QStringLiteral("/.config")), QCoreApplication::applicationFilePath()};
}

QString DesktopExecArgument(const QString &path)
{
    // Inside double quotes the Exec key reserves '"', '`', '$' and '\'; '%' starts a field code.
    static const QRegularExpression reserved(QStringLiteral("[ \\t\\n\"'\\\\><~|&;$*?#()`]"));
    // Example: "/opt/my app/ed" holds a space, so it is written "\"/opt/my app/ed\""; a path with
    // no reserved character stays unquoted.
    QString arg;
    const bool quote = path.contains(reserved);
    for (const QChar c : path) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) arg += u'\\';
        arg += c;
        // '%' is doubled quoted or not, so a '%' in the path never reads as a field code such as
        // %F.
        if (c == u'%') arg += u'%';
    }
    if (quote) arg = u'"' + arg + u'"';
    // The key's value is a string: its own escape doubles every backslash.
    arg.replace(u'\\', QLatin1String("\\\\"));
    return arg;
}

QString RegisteredExtension(const QString &mask)
{
    // Takes the text from the last dot, or the whole mask without one. Example: "*.txt" gives
    // ".txt"; "*.t?t" gives empty for its wildcard and "*.*" because nothing literal remains; a
    // slash or a newline also gives empty.
    const int dot = mask.lastIndexOf(u'.');
    const QString ext = dot < 0 ? mask : mask.mid(dot);
    // Something must be left to match once the wildcards are gone.
    QString literal = ext;
    literal.remove(QRegularExpression(QStringLiteral("[*?\\[\\]!.]")));
    if (literal.isEmpty() || ext.contains(QRegularExpression(QStringLiteral("[*?\\[]")))) return {};
    if (ext.contains(u'/') || ext.contains(u'\n')) return {};
    return ext;
}

QString MimeTypeForExtension(const QString &extension, const QString &typeName)
{
    // The database matches by file name, so a leading dot gets "x" before it; the first match
    // outside our own private prefix wins. Otherwise a new type is named from the slug, e.g. "My
    // Type" gives application/x-tavlen-my-type.
    const QString sample = extension.startsWith(u'.') ? QStringLiteral("x") + extension : extension;
    const QList<QMimeType> known = QMimeDatabase().mimeTypesForFileName(sample);
    for (const QMimeType &t : known)
        if (!t.name().startsWith(QLatin1String("application/x-tavlen-"))) return t.name();
    return QStringLiteral("application/x-tavlen-") + slug(typeName);
}

TDesktopRegistration::TDesktopRegistration(TRegistrationPaths paths) : m_paths(std::move(paths)) {}

QString TDesktopRegistration::DesktopFile() const
{
    return m_paths.DataHome + QStringLiteral("/applications/tavlen.desktop");
}

QString TDesktopRegistration::EditDesktopFile() const
{
    return m_paths.DataHome + QStringLiteral("/applications/tavlen-edit.desktop");
}

QString TDesktopRegistration::MimeAppsList() const
{
    return m_paths.ConfigHome + QStringLiteral("/mimeapps.list");
}

QString TDesktopRegistration::MimePackage(const QString &mimeType) const
{
    QString name = mimeType;
    name.replace(u'/', u'-');
    return m_paths.DataHome + QStringLiteral("/mime/packages/") + name + QStringLiteral(".xml");
}

void TDesktopRegistration::writeIfChanged(const QString &fileName, const QByteArray &content)
{
    QFile old(fileName);
    // A missing or unreadable file counts as changed; identical content returns without touching
    // m_changed.
    if (old.open(QIODevice::ReadOnly) && old.readAll() == content) return;
    old.close();
    // The parent folder is made first because WriteFileBytes writes its temporary file beside the
    // target.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw ETavlenError(QStringLiteral("Cannot create the folder %1").arg(QFileInfo(fileName).absolutePath()));
    WriteFileBytes(fileName, content);
    m_changed = true;
}

QStringList TDesktopRegistration::registeredMimeTypes() const
{
    return readList(DesktopFile(), QStringLiteral("MimeType"));
}

void TDesktopRegistration::writeDesktopEntry(const QStringList &mimeTypes)
{
    QStringList types = mimeTypes;
    // Duplicates removed and sorted, the same set of types always yields the same bytes, so
    // writeIfChanged can skip the rewrite. With no types the MimeType key is left out.
    types.removeDuplicates();
    types.sort();
    QString entry = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=Tavlen\n"
                                   "GenericName=Text Editor\n"
                                   "Comment=Edit text files and programs\n"
                                   "Exec=%1 %F\n"
                                   "Terminal=false\n"
                                   "Categories=Utility;TextEditor;Development;\n")
                        .arg(DesktopExecArgument(m_paths.Executable));
    if (!types.isEmpty()) entry += QStringLiteral("MimeType=") + types.join(u';') + QStringLiteral(";\n");
    writeIfChanged(DesktopFile(), entry.toUtf8());
}

void TDesktopRegistration::setDefault(const QString &mimeType)
{
    // Only our key changes: the other lines, groups and comments stay as the user left them.
    QStringList lines;
    QFile f(MimeAppsList());
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw ETavlenError(QStringLiteral("Cannot read %1: %2").arg(MimeAppsList(), f.errorString()));
        lines = QString::fromUtf8(f.readAll()).split(u'\n');
        // A final newline splits into an empty last line; it is dropped here and added back when
        // joining, so the file keeps exactly one.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    }
    const QString group = QStringLiteral("[Default Applications]");
    const QString line = mimeType + QStringLiteral("=tavlen.desktop;");
    int start = lines.indexOf(group);
    // Without the group it goes at the end, after one blank line when the last line has text.
    if (start < 0) {
        if (!lines.isEmpty() && !lines.last().isEmpty()) lines << QString();
        lines << group << line;
    } else {
        // The group runs up to the next line starting with '['. Every line whose key equals the
        // type is replaced; failing that, the new line goes after the group's last non-blank line,
        // so blank lines before the next group stay in place.
        int end = start + 1;
        while (end < lines.size() && !lines[end].startsWith(u'[')) ++end;
        bool found = false;
        for (int i = start + 1; i < end; ++i)
            if (lines[i].section(u'=', 0, 0).trimmed() == mimeType) {
                lines[i] = line;
                found = true;
            }
        if (!found) {
            int at = end;
            while (at > start + 1 && lines[at - 1].trimmed().isEmpty()) --at;
            lines.insert(at, line);
        }
    }
    writeIfChanged(MimeAppsList(), (lines.join(u'\n') + u'\n').toUtf8());
}

QString TDesktopRegistration::RegisterExtension(const QString &extension, const QString &typeName,
                                                const QString &description)
{
    // Only a made-up type gets a package file, with glob "*" plus a dotted extension; a type the
    // MIME database already knows is used as it is.
    const QString mime = MimeTypeForExtension(extension, typeName);
    if (mime.startsWith(QLatin1String("application/x-tavlen-"))) {
        const QString glob = extension.startsWith(u'.') ? u'*' + extension : extension;
        const QString xml =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                           "  <mime-type type=\"%1\">\n"
                           "    <comment>%2</comment>\n"
                           "    <sub-class-of type=\"text/plain\"/>\n"
                           "    <glob pattern=\"%3\"/>\n"
                           "  </mime-type>\n"
                           "</mime-info>\n")
                .arg(xmlEscaped(mime), xmlEscaped(description), xmlEscaped(glob));
        writeIfChanged(MimePackage(mime), xml.toUtf8());
    }
    // The type joins those the existing desktop entry already lists, then becomes the default;
    // that type is returned.
    writeDesktopEntry(registeredMimeTypes() << mime);
    setDefault(mime);
    return mime;
}

void TDesktopRegistration::RegisterAppIntoFileContextMenu(const QString &keyName, const QString &caption)
{
    // Hidden from the menus, offered for every text file (its subtypes inherit text/plain).
    QString name = caption;
    // Every '&' not followed by another '&' is removed, so "&Edit" becomes "Edit" and "A&&B"
    // becomes "A&B".
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2 %F\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n"
                                         "MimeType=text/plain;\n"
                                         "X-Tavlen-Key=%3\n")
                              .arg(name, DesktopExecArgument(m_paths.Executable), keyName);
    writeIfChanged(EditDesktopFile(), entry.toUtf8());
    // The application's own entry must exist for the defaults and the project type to point at.
    writeDesktopEntry(registeredMimeTypes());
}
