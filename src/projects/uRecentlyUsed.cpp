/*
 * Merges one document's use into a desktop bookmark file with libxml2. An existing file is read
 * with entity references refused; a missing one gets a new xbel root with the bookmark and mime
 * namespaces declared. The bookmark whose href is the document's file URL is found or appended and
 * its times are refreshed. Under the info/metadata block of the freedesktop owner, a mime-type is
 * added once, and the application's entry is found by name and its count raised by one. The whole
 * tree is then serialised and written back; any failure before the write leaves the file untouched
 * and reports the reason through the optional error string.
 */
#include "projects/uRecentlyUsed.h"

#include "core/uErrors.h"
#include "core/uSafeFile.h"
#include "core/uSafeXml.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <libxml/tree.h>

namespace {

// Namespace URIs: the applications elements belong to the first, mime-type to the second; elements
// are matched by URI, not by prefix.
const char *const BookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
const char *const MimeNs = "http://www.freedesktop.org/standards/shared-mime-info";
// The owner value that marks the metadata block this code reads and extends; metadata blocks of
// other owners are skipped.
const char *const MetadataOwner = "http://freedesktop.org";

const xmlChar *X(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// True for an element with this local name. With no ns given, the element must have no namespace
// at all, so a prefixed bookmark:applications never matches isElement(n, "applications").
bool isElement(const xmlNode *node, const char *name, const char *ns = nullptr)
{
    if (!node || node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, X(name)) != 0) return false;
    if (!ns) return node->ns == nullptr;
    return node->ns && node->ns->href && xmlStrcmp(node->ns->href, X(ns)) == 0;
}

xmlNode *firstChild(xmlNode *parent, const char *name, const char *ns = nullptr)
{
    for (xmlNode *n = parent ? parent->children : nullptr; n; n = n->next)
        if (isElement(n, name, ns)) return n;
    return nullptr;
}

void setAttr(xmlNode *node, const char *name, const QString &value)
{
    xmlSetProp(node, X(name), X(value.toUtf8().constData()));
}

// Reuses any declaration of the URI already in scope at the root, whatever its prefix, and
// declares it on the root with this prefix only when there is none.
xmlNs *namespaceOf(xmlDoc *doc, xmlNode *root, const char *href, const char *prefix)
{
    if (xmlNs *ns = xmlSearchNsByHref(doc, root, X(href))) return ns;
    return xmlNewNs(root, X(href), X(prefix));
}

// Six fraction digits: the milliseconds followed by a literal 000, so 12:30:05.250 UTC is written
// as ...T12:30:05.250000Z.
QString stamp(const QDateTime &when)
{
    return when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
}

void fail(QString *error, const QString &reason)
{
    if (error) *error = reason;
}

} // namespace

QString RecentlyUsedFileName()
{
    // An empty or relative XDG_DATA_HOME falls back to ~/.local/share.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/recently-used.xbel");
}

bool AddToRecentlyUsed(const QString &xbel, const TRecentlyUsedEntry &entry, QString *error)
{
    TXmlDocPtr doc;
    const QFileInfo info(xbel);
    if (info.exists()) {
        // A directory or an oversized file is refused before reading, so nothing is parsed or
        // rewritten.
        if (!info.isFile() || info.size() > MaxRecentlyUsedBytes) {
            fail(error, QStringLiteral("not a regular file of a bookmark file's size"));
            return false;
        }
        QByteArray bytes;
        try {
            bytes = ReadFileBytes(xbel);
        } catch (const std::exception &e) {
            fail(error, ExceptionMessage(e));
            return false;
        }
        // Entities are refused while parsing; a null document with no message still reports a
        // reason.
        TXmlReadResult read = ReadXmlSafely(bytes, xbel, TXmlDtdPolicy::RefuseEntities);
        if (!read.Doc) {
            fail(error, read.Error.isEmpty() ? QStringLiteral("refused") : read.Error);
            return false;
        }
        doc = std::move(read.Doc);
    } else {
        // No file yet: an empty xbel 1.0 document with both namespaces declared on the root, so
        // the prefixes chosen below are bookmark and mime.
        doc.reset(xmlNewDoc(X("1.0")));
        xmlNode *root = xmlNewNode(nullptr, X("xbel"));
        xmlDocSetRootElement(doc.get(), root);
        xmlNewProp(root, X("version"), X("1.0"));
        xmlNewNs(root, X(BookmarkNs), X("bookmark"));
        xmlNewNs(root, X(MimeNs), X("mime"));
    }
    xmlNode *root = xmlDocGetRootElement(doc.get());
    // Also rejects a parsed file whose root is not an unprefixed xbel element; nothing is written
    // then.
    if (!isElement(root, "xbel")) {
        fail(error, QStringLiteral("not a bookmark file"));
        return false;
    }
    xmlNs *bookmarkNs = namespaceOf(doc.get(), root, BookmarkNs, "bookmark");
    xmlNs *mimeNs = namespaceOf(doc.get(), root, MimeNs, "mime");

    const QString href = QString::fromUtf8(QUrl::fromLocalFile(entry.FileName).toEncoded());
    const QString now = stamp(entry.When);
    xmlNode *bookmark = nullptr;
    for (xmlNode *n = root->children; n && !bookmark; n = n->next) {
        if (!isElement(n, "bookmark")) continue;
        xmlChar *value = xmlGetProp(n, X("href"));
        if (value && QString::fromUtf8(reinterpret_cast<const char *>(value)) == href) bookmark = n;
        xmlFree(value);
    }
    // A new bookmark gets added once; modified and visited are refreshed on every call.
    if (!bookmark) {
        bookmark = xmlNewChild(root, nullptr, X("bookmark"), nullptr);
        setAttr(bookmark, "href", href);
        setAttr(bookmark, "added", now);
    }
    setAttr(bookmark, "modified", now);
    setAttr(bookmark, "visited", now);

    xmlNode *infoNode = firstChild(bookmark, "info");
    if (!infoNode) infoNode = xmlNewChild(bookmark, nullptr, X("info"), nullptr);
    xmlNode *metadata = nullptr;
    for (xmlNode *n = infoNode->children; n && !metadata; n = n->next) {
        if (!isElement(n, "metadata")) continue;
        xmlChar *owner = xmlGetProp(n, X("owner"));
        if (owner && xmlStrcmp(owner, X(MetadataOwner)) == 0) metadata = n;
        xmlFree(owner);
    }
    if (!metadata) {
        metadata = xmlNewChild(infoNode, nullptr, X("metadata"), nullptr);
        xmlNewProp(metadata, X("owner"), X(MetadataOwner));
    }
    // An existing mime-type is kept as it is; Entry.MimeType is written only into a new one.
    if (!firstChild(metadata, "mime-type", MimeNs)) {
        xmlNode *mime = xmlNewChild(metadata, mimeNs, X("mime-type"), nullptr);
        setAttr(mime, "type", entry.MimeType);
    }
    xmlNode *apps = firstChild(metadata, "applications", BookmarkNs);
    if (!apps) apps = xmlNewChild(metadata, bookmarkNs, X("applications"), nullptr);
    xmlNode *app = nullptr;
    for (xmlNode *n = apps->children; n && !app; n = n->next) {
        if (!isElement(n, "application", BookmarkNs)) continue;
        xmlChar *name = xmlGetProp(n, X("name"));
        if (name && QString::fromUtf8(reinterpret_cast<const char *>(name)) == entry.AppName) app = n;
        xmlFree(name);
    }
    // Count example: an existing count of "3" becomes "4"; a missing or non-numeric count reads as
    // 0 and a negative one is raised to 0, both giving "1".
    int count = 0;
    if (!app) {
        app = xmlNewChild(apps, bookmarkNs, X("application"), nullptr);
        setAttr(app, "name", entry.AppName);
    } else {
        xmlChar *value = xmlGetProp(app, X("count"));
        if (value) count = QString::fromUtf8(reinterpret_cast<const char *>(value)).toInt();
        xmlFree(value);
    }
    // exec and modified are overwritten on every use, so the application's latest command line
    // wins.
    setAttr(app, "exec", entry.AppExec);
    setAttr(app, "modified", now);
    setAttr(app, "count", QString::number(std::max(count, 0) + 1));

    xmlChar *memory = nullptr;
    int size = 0;
    // Serialised with indentation as UTF-8; a null buffer means no output was produced, and the
    // file stays unchanged.
    xmlDocDumpFormatMemoryEnc(doc.get(), &memory, &size, "UTF-8", 1);
    if (!memory) {
        fail(error, QStringLiteral("cannot write the bookmark file"));
        return false;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(memory), size);
    xmlFree(memory);
    try {
        // The folder is created first so that the first write into a fresh data directory can
        // succeed.
        QDir().mkpath(info.absolutePath());
        WriteFileBytes(xbel, bytes);
    } catch (const std::exception &e) {
        fail(error, ExceptionMessage(e));
        return false;
    }
    return true;
}
