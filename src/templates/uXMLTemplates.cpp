#include "templates/uXMLTemplates.h"

#include "core/uErrors.h"
#include "core/uSafeXml.h"
#include "resources/uMessages.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/entities.h>
#include <libxml/tree.h>

#include <algorithm>

namespace {

// A template file is some kilobytes; anything this big is refused before it is read.
constexpr qint64 kMaxTemplateFileMB = 64;
// Entity references may nest; walking them is bounded so that a file of nested entities (an
// "entity bomb") costs no more than this many nodes per template.
constexpr int kMaxNodeVisits = 200000;

bool Named(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>(name));
}

// The text of the children: text and CDATA as they stand, elements by their own text, internal
// entities by their replacement text; comments, processing instructions and external entities
// (never read) give nothing.
void AppendText(const xmlNode *first, QByteArray &out, int &budget)
{
    for (const xmlNode *n = first; n && budget > 0; n = n->next) {
        --budget;
        switch (n->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (n->content) out += reinterpret_cast<const char *>(n->content);
            break;
        case XML_ELEMENT_NODE:
            AppendText(n->children, out, budget);
            break;
        case XML_ENTITY_REF_NODE: {
            const xmlEntity *entity = xmlGetDocEntity(n->doc, n->name);
            if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY) AppendText(entity->children, out, budget);
            break;
        }
        default:
            break;
        }
    }
}

TTemplate ReadTemplate(const xmlNode *node)
{
    TTemplate t;
    t.Name = XmlAttr(node, "name");
    t.Shortcut = XmlAttr(node, "shortcut");
    t.InputDesc = XmlAttr(node, "inputdesc");
    for (int i = 0; i < TemplateInputCount; ++i)
        t.InputDescs[size_t(i)] = XmlAttr(node, QByteArray("inputdesc" + QByteArray::number(i + 1)).constData());
    QByteArray text;
    int budget = kMaxNodeVisits;
    AppendText(node->children, text, budget);
    t.Text = QString::fromUtf8(text);
    return t;
}

ETavlenError ReadingError(const QString &reason)
{
    return ETavlenError(Msg(msg::TemplatesReadingError) + reason);
}

} // namespace

QVector<int> TTemplateSet::Entries(const QString &filter) const
{
    QVector<int> result;
    for (int i = 0; i < Templates.size(); ++i)
        if (filter.isEmpty() || Templates[i].Shortcut.startsWith(filter, Qt::CaseSensitive)) result.push_back(i);
    std::stable_sort(result.begin(), result.end(), [this](int a, int b) {
        return Templates[a].EntryText().compare(Templates[b].EntryText(), Qt::CaseInsensitive) < 0;
    });
    return result;
}

TTemplateSet ParseTemplateSet(const QByteArray &data, const QString &fileName)
{
    const TXmlReadResult r = ReadXmlSafely(data, fileName, TXmlDtdPolicy::KeepDeclarations);
    if (!r.Doc) {
        if (r.Error.isEmpty()) throw ETavlenError(Msg(msg::TemplatesNotWellFormed));
        throw ETavlenError(FormatMsg(msg::TemplatesXmlErrorAt, {r.Error, r.Line, r.Column}));
    }
    const xmlNode *root = xmlDocGetRootElement(r.Doc.get());
    if (!root || !Named(root, "templates")) throw ETavlenError(Msg(msg::TemplatesWrongRoot));
    TTemplateSet set;
    set.FileName = fileName;
    for (const xmlNode *n = root->children; n; n = n->next)
        if (Named(n, "template")) set.Templates.push_back(ReadTemplate(n));
    return set;
}

std::shared_ptr<TTemplateSet> LoadTemplateSet(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists()) throw ETavlenError(Msg(msg::TemplatesCouldNotFind) + fileName + u'.');
    // A folder, a FIFO or a device is no template file (and a FIFO would block the reader).
    if (!info.isFile()) throw ReadingError(FormatMsg(msg::TemplatesCannotOpen, {fileName}));
    if (info.size() > kMaxTemplateFileMB * 1024 * 1024)
        throw ReadingError(FormatMsg(msg::TemplatesFileTooLarge, {int(kMaxTemplateFileMB)}));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw ReadingError(FormatMsg(msg::TemplatesCannotOpen, {file.errorString()}));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ReadingError(FormatMsg(msg::TemplatesCannotOpen, {file.errorString()}));
    try {
        return std::make_shared<TTemplateSet>(ParseTemplateSet(data, fileName));
    } catch (const ETavlenError &e) {
        throw ReadingError(ExceptionMessage(e));
    }
}

TTemplateChoice ChooseTemplates(const TTemplateSet &set, const QString &word)
{
    TTemplateChoice choice;
    choice.Entries = set.Entries(word);
    if (choice.Entries.size() == 1) {
        choice.ChooseAtOnce = true;
        return choice;
    }
    if (choice.Entries.isEmpty()) {
        choice.WordCleared = true;
        choice.Entries = set.Entries(QString());
    }
    return choice;
}
