#include "projects/uProjectXML.h"

#include "core/uErrors.h"
#include "core/uSafeXml.h"
#include "core/uSafeFile.h"
#include "core/uUtils.h"
#include "projects/uProject.h"
#include "resources/uMessages.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A project file is a few kilobytes; anything this big is refused before it is read.
constexpr qint64 kMaxProjectFileMB = 64;

constexpr const char *kWrittenVersion = "1.1";

// ---------------------------------------------------------------------------------------------
// libxml2 helpers

using DocPtr = TXmlDocPtr;

const xmlChar *X(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

DocPtr ParseProjectXml(const QByteArray &data, const QString &fileName)
{
    TXmlReadResult r = ReadXmlSafely(data, fileName, TXmlDtdPolicy::RefuseEntities);
    if (r.Forbidden) throw ETavlenError(Msg(msg::ProjectForbiddenDtd));
    if (!r.Doc) {
        if (r.Error.isEmpty()) throw ETavlenError(Msg(msg::ProjectXmlUnknownError));
        // Some messages name their line already.
        if (r.Error.contains(QLatin1String(" line "))) throw ETavlenError(r.Error);
        throw ETavlenError(FormatMsg(msg::ProjectXmlError, {r.Error, r.Line, r.Column}));
    }
    return std::move(r.Doc);
}

xmlNode *Child(const xmlNode *parent, const char *name)
{
    if (!parent) return nullptr;
    for (xmlNode *n = parent->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, X(name))) return n;
    return nullptr;
}

// The element's own text: its text and CDATA children (a missing element reads as empty).
QString Text(const xmlNode *node)
{
    if (!node) return {};
    QByteArray bytes;
    for (const xmlNode *n = node->children; n; n = n->next)
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
            bytes += reinterpret_cast<const char *>(n->content);
    return QString::fromUtf8(bytes);
}

QString ChildText(const xmlNode *parent, const char *name)
{
    return Text(Child(parent, name));
}

QString Attr(const xmlNode *node, const char *name)
{
    return XmlAttr(node, name);
}

int ToInt(const QString &text, int defaultValue)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : defaultValue;
}

bool ToBool(const QString &text, bool defaultValue)
{
    return ToInt(text, defaultValue ? 1 : 0) != 0;
}

// ---------------------------------------------------------------------------------------------
// Writing

// Characters XML 1.0 cannot carry at all (control characters, unpaired surrogates, U+FFFE/U+FFFF)
// are left out, so that the file always reads back.
QByteArray ToXmlUtf8(const QString &s)
{
    QString clean;
    clean.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            clean += c;
            clean += s[++i];
            continue;
        }
        if (c.isSurrogate()) continue;
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        clean += c;
    }
    return clean.toUtf8();
}

xmlNode *AddElement(xmlNode *parent, const char *name, const QString &text = QString())
{
    if (text.isEmpty()) return xmlNewChild(parent, nullptr, X(name), nullptr);
    const QByteArray content = ToXmlUtf8(text);
    // xmlNewTextChild stores the content as plain text; it is escaped when the file is written.
    return xmlNewTextChild(parent, nullptr, X(name), X(content.constData()));
}

void SetAttr(xmlNode *node, const char *name, const QString &value)
{
    xmlNewProp(node, X(name), X(ToXmlUtf8(value).constData()));
}

void SetAttr(xmlNode *node, const char *name, int value)
{
    SetAttr(node, name, QString::number(value));
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString ProjectFolder(const QString &projectFileName)
{
    const qsizetype slash = projectFileName.lastIndexOf(u'/');
    return slash < 0 ? QString() : projectFileName.left(slash + 1);
}

} // namespace

// -------------------------------------------------------------------------------------------------

int IsSupportedVersion(const QString &text)
{
    if (text == QLatin1String("1.0")) return 1;
    if (text == QLatin1String("1.1")) return 2;
    return -1;
}

QString ComposeFileName(const QString &projectFileName, const QString &stored)
{
    if (stored.contains(u':') || stored.startsWith(QLatin1String("\\\\")) || stored.startsWith(u'/'))
        return stored;
    QString relative = stored;
    relative.replace(u'\\', u'/');
    return ProjectFolder(projectFileName) + relative;
}

QString AdjustFileName(const QString &projectFileName, const QString &name)
{
    const QString folder = ProjectFolder(projectFileName);
    if (!folder.isEmpty() && name.startsWith(folder, Qt::CaseSensitive)) return name.mid(folder.size());
    return name;
}

void TProjectSettings::ReadSettings(TProject &project)
{
    const QString fileName = project.ProjectFileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ETavlenError(FormatMsg(msg::ProjectCannotOpen, {fileName, file.errorString()}));
    if (file.size() > kMaxProjectFileMB * 1024 * 1024)
        throw ETavlenError(FormatMsg(msg::ProjectFileTooLarge, {fileName, int(kMaxProjectFileMB)}));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ETavlenError(FormatMsg(msg::ProjectCannotOpen, {fileName, file.errorString()}));
    file.close();

    const DocPtr doc = ParseProjectXml(data, fileName);
    const xmlNode *root = xmlDocGetRootElement(doc.get());
    if (!root || !xmlStrEqual(root->name, X("project"))) throw ETavlenError(Msg(msg::ProjectNotAProjectFile));

    const QString version = Attr(root, "version");
    if (IsSupportedVersion(version) == -1) throw ETavlenError(Msg(msg::ProjectUnsupportedVersion));
    project.Version = version;

    project.TreeWidth = ToInt(Attr(root, "ptvwidth"), 150);
    project.TreeVisible = ToBool(Attr(root, "ptvvisible"), true);
    project.SimpleWordWrap = ToBool(Attr(root, "simplewordwrap"), false);
    project.ProjectName = ChildText(root, "projectname");

    const xmlNode *info = Child(root, "projectinfo");
    project.CreatedAt = StrToDateTimeDef(ChildText(info, "createdat"), -1);
    project.CreatedBy = ChildText(info, "createdby");
    project.LastEditedAt = StrToDateTimeDef(ChildText(info, "lasteditedat"), -1);
    project.LastEditedBy = ChildText(info, "lasteditedby");
    project.WorkingTime = StrToDateTimeDef(ChildText(info, "workingtime"), 0);

    const QString mainFile = ChildText(Child(root, "mainfile"), "file");
    project.MainFile = mainFile.isEmpty() ? QString() : ComposeFileName(fileName, mainFile);
    // An empty value becomes the project's folder, which matches no document.
    project.LastActiveFile = ComposeFileName(fileName, ChildText(root, "lastactivefile"));

    auto readFiles = [&](const char *listName, auto add) {
        const xmlNode *list = Child(root, listName);
        if (!list) return;
        for (const xmlNode *n = list->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE || !xmlStrEqual(n->name, X("file"))) continue;
            const QString stored = Text(n);
            if (stored.isEmpty()) continue; // a file entry without a path names nothing
            add(ComposeFileName(fileName, stored), ToInt(Attr(n, "posx"), -1), ToInt(Attr(n, "posy"), -1),
                ToBool(Attr(n, "insertmode"), true));
        }
    };
    project.ClearFiles();
    readFiles("files", [&](const QString &f, int x, int y, bool ins) { project.AddFile(f, x, y, ins); });
    project.ClearOpened();
    readFiles("openfiles", [&](const QString &f, int x, int y, bool ins) { project.AddOpened(f, x, y, ins); });

    project.ClearCommands();
    if (const xmlNode *builds = Child(root, "builds"))
        for (const xmlNode *n = builds->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, X("command")))
                project.AddCommand(Attr(n, "name"), Text(n));

    const xmlNode *todo = Child(root, "todo");
    project.SortColumn = ToInt(Attr(todo, "sort"), 0);
    project.SortAscending = ToBool(Attr(todo, "asc"), true);
    project.DoneVisible = ToBool(Attr(todo, "donevisible"), false);
    static const char *const widthNames[4] = {"w0", "w1", "w2", "w3"};
    for (int i = 0; i < 4; ++i) project.ColumnWidths[i] = ToInt(Attr(todo, widthNames[i]), -1);
    project.ListTop = ToInt(Attr(todo, "top"), -1);
    project.ListLeft = ToInt(Attr(todo, "left"), -1);
    project.ListWidth = ToInt(Attr(todo, "width"), -1);
    project.ListHeight = ToInt(Attr(todo, "height"), -1);
    project.ItemTop = ToInt(Attr(todo, "itemtop"), -1);
    project.ItemLeft = ToInt(Attr(todo, "itemleft"), -1);
    project.ItemWidth = ToInt(Attr(todo, "itemwidth"), -1);
    project.ItemHeight = ToInt(Attr(todo, "itemheight"), -1);

    const xmlNode *settings = Child(root, "projectsettings");
    project.WorkingDirectory = ChildText(settings, "workingdirectory");
    project.WorkingDirectoryType = ToInt(ChildText(settings, "workingdirectorytype"), 0);
    project.DefaultHighlighter = ToInt(ChildText(settings, "defaulthighlighter"), -1);
    project.DependsOnMainSettings = ToBool(ChildText(settings, "dependsonmainsettings"), true);

    project.ClearToDoItems();
    if (todo)
        for (const xmlNode *n = todo->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, X("todoitem")))
                project.AddToDoItem(ChildText(n, "itemtext"), ChildText(n, "category"),
                                    ToInt(ChildText(n, "priority"), 0),
                                    StrToDateTimeDef(ChildText(n, "createdat"), -1), ChildText(n, "createdby"),
                                    StrToDateTimeDef(ChildText(n, "doneat"), -1));
}

void TProjectSettings::WriteSettings(const TProject &project)
{
    WriteSettings(project, NowAsDouble(), GetUserNameString());
}

void TProjectSettings::WriteSettings(const TProject &project, double savedAt, const QString &savedBy)
{
    const QString fileName = project.ProjectFileName;
    if (fileName.isEmpty()) throw ETavlenError(Msg(msg::ProjectNoFileName));
    auto stored = [&](const QString &path) { return AdjustFileName(fileName, path); };

    DocPtr doc(xmlNewDoc(X("1.0")));
    if (!doc) throw ETavlenError(Msg(msg::ProjectXmlWriteError));
    xmlNode *root = xmlNewDocNode(doc.get(), nullptr, X("project"), nullptr);
    xmlDocSetRootElement(doc.get(), root);

    SetAttr(root, "ptvwidth", project.TreeWidth);
    SetAttr(root, "ptvvisible", BoolText(project.TreeVisible));
    SetAttr(root, "version", QString::fromLatin1(kWrittenVersion));
    AddElement(root, "projectname", project.ProjectName);

    xmlNode *info = AddElement(root, "projectinfo");
    AddElement(info, "createdat", DateTimeToStr(project.CreatedAt));
    AddElement(info, "createdby", project.CreatedBy);
    AddElement(info, "lasteditedat", DateTimeToStr(savedAt));
    AddElement(info, "lasteditedby", savedBy);
    AddElement(info, "workingtime", DateTimeToStr(project.WorkingTime));

    if (project.SimpleWordWrap) SetAttr(root, "simplewordwrap", BoolText(true));

    AddElement(AddElement(root, "mainfile"), "file", stored(project.MainFile));
    AddElement(root, "lastactivefile", stored(project.LastActiveFile));

    auto writeFiles = [&](const char *listName, int count, auto get, bool withCaret) {
        xmlNode *list = nullptr;
        for (int i = 0; i < count; ++i) {
            const TFile f = get(i);
            if (f.FileName.isEmpty()) continue; // an unsaved document has no path to keep
            if (!list) list = AddElement(root, listName);
            xmlNode *node = AddElement(list, "file", stored(f.FileName));
            if (withCaret) {
                SetAttr(node, "posx", f.PosX);
                SetAttr(node, "posy", f.PosY);
                SetAttr(node, "insertmode", BoolText(f.InsertMode));
            }
        }
    };
    writeFiles("files", project.GetFilesCount(), [&](int i) { return project.GetFiles(i); }, false);
    writeFiles("openfiles", project.GetOpenedCount(), [&](int i) { return project.GetOpened(i); }, true);

    if (project.GetCommandsCount() > 0) {
        xmlNode *builds = AddElement(root, "builds");
        for (int i = 0; i < project.GetCommandsCount(); ++i) {
            const TCommand c = project.GetCommands(i);
            SetAttr(AddElement(builds, "command", c.CommandLine), "name", c.Name);
        }
    }

    xmlNode *todo = AddElement(root, "todo");
    SetAttr(todo, "sort", project.SortColumn);
    SetAttr(todo, "asc", BoolText(project.SortAscending));
    SetAttr(todo, "donevisible", BoolText(project.DoneVisible));
    static const char *const widthNames[4] = {"w0", "w1", "w2", "w3"};
    for (int i = 0; i < 4; ++i) SetAttr(todo, widthNames[i], project.ColumnWidths[i]);
    SetAttr(todo, "top", project.ListTop);
    SetAttr(todo, "left", project.ListLeft);
    SetAttr(todo, "width", project.ListWidth);
    SetAttr(todo, "height", project.ListHeight);
    SetAttr(todo, "itemtop", project.ItemTop);
    SetAttr(todo, "itemleft", project.ItemLeft);
    SetAttr(todo, "itemwidth", project.ItemWidth);
    SetAttr(todo, "itemheight", project.ItemHeight);

    xmlNode *settings = AddElement(root, "projectsettings");
    AddElement(settings, "workingdirectory", project.WorkingDirectory);
    AddElement(settings, "workingdirectorytype", QString::number(project.WorkingDirectoryType));
    AddElement(settings, "defaulthighlighter", QString::number(project.DefaultHighlighter));
    AddElement(settings, "dependsonmainsettings", BoolText(project.DependsOnMainSettings));

    for (int i = 0; i < project.GetToDoItemsCount(); ++i) {
        const TToDoListItem item = project.GetToDoItems(i);
        xmlNode *node = AddElement(todo, "todoitem");
        AddElement(node, "itemtext", item.Text);
        AddElement(node, "category", item.Category);
        AddElement(node, "createdat", DateTimeToStr(item.CreatedAt));
        AddElement(node, "createdby", item.CreatedBy);
        AddElement(node, "priority", QString::number(item.Priority));
        AddElement(node, "doneat", item.DoneAt == -1 ? QString() : DateTimeToStr(item.DoneAt));
    }

    // Characters windows-1250 cannot hold become character references.
    xmlChar *mem = nullptr;
    int size = 0;
    xmlIndentTreeOutput = 1;
    xmlDocDumpFormatMemoryEnc(doc.get(), &mem, &size, "windows-1250", 1);
    if (!mem || size <= 0) {
        xmlFree(mem);
        throw ETavlenError(Msg(msg::ProjectXmlWriteError));
    }
    const QByteArray bytes(reinterpret_cast<const char *>(mem), size);
    xmlFree(mem);

    WriteFileBytes(fileName, bytes);
}
