/*
 * Parses XML bytes with libxml2 through a parser context whose SAX callbacks and structured error
 * handler are replaced before the read. The callbacks reach a ParseState on the caller's stack
 * through the context's _private pointer: a refusal sets its flag and stops the parser, and the
 * error handler keeps only the first error. While the read runs, TRefusingEntityLoader swaps the
 * process-wide external entity loader for one that returns nothing, and puts the previous one back
 * on leaving its scope. ReadXmlSafely then turns the state into a TXmlReadResult that is
 * forbidden, failed with message and position, or holds the owned document.
 */
#include "core/uSafeXml.h"

#include <QFile>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <limits>

namespace {

// Lets std::unique_ptr free the parser context with libxml2's own release function on every return
// path of ReadXmlSafely.
struct CtxtDeleter {
    void operator()(xmlParserCtxt *ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// What the parser met: the first error, and whether the document tried something we refuse.
struct ParseState {
    bool forbidden = false;
    QString error;
    int line = 0;
    int column = 0;
};

// Callbacks get the parser context as their first argument; its _private was pointed at the
// caller's ParseState before parsing, so this cast holds only during ReadXmlSafely's read.
ParseState &StateOf(void *ctx)
{
    return *static_cast<ParseState *>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// ReadXmlSafely tests the flag before anything else, so a refusal wins over whatever error the
// stopped parse reports.
void Refuse(void *ctx)
{
    StateOf(ctx).forbidden = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

// Entities are the road to both entity bombs and external files.
void OnEntityDecl(void *ctx, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *)
{
    Refuse(ctx);
}

void OnUnparsedEntityDecl(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *, const xmlChar *)
{
    Refuse(ctx);
}

// With RefuseEntities, a DOCTYPE naming a public or system identifier is refused; a purely
// internal one goes on to libxml2's default SAX2 handler so the tree still records it.
void OnInternalSubset(void *ctx, const xmlChar *name, const xmlChar *externalId, const xmlChar *systemId)
{
    if (externalId || systemId) {
        Refuse(ctx);
        return;
    }
    xmlSAX2InternalSubset(ctx, name, externalId, systemId);
}

// Any external identifier refuses the file; otherwise nothing is done, so no external subset is
// ever loaded.
void OnExternalSubset(void *ctx, const xmlChar *, const xmlChar *externalId, const xmlChar *systemId)
{
    if (externalId || systemId) Refuse(ctx);
}

// An external document type is named, never read.
void IgnoreExternalSubset(void *, const xmlChar *, const xmlChar *, const xmlChar *) {}

// Warnings are skipped: only levels from XML_ERR_ERROR up are recorded, and only the first of
// them, with error->int2 taken as the column.
void OnError(void *userData, xmlErrorPtr error)
{
    if (!error || error->level < XML_ERR_ERROR) return;
    // The structured handler gets the parser context as its user data.
    auto *ctxt = static_cast<xmlParserCtxtPtr>(userData);
    // Without a ParseState attached there is nowhere to store the message, so it is dropped.
    if (!ctxt || !ctxt->_private) return;
    ParseState &state = *static_cast<ParseState *>(ctxt->_private);
    if (!state.error.isEmpty()) return;
    state.error = QString::fromUtf8(error->message ? error->message : "").trimmed();
    state.line = error->line;
    state.column = error->int2;
}

// Nothing outside the document itself is ever loaded, whatever it declares.
xmlParserInputPtr RefuseExternalEntity(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

// The entity loader is global in libxml2: it is ours only while one of our documents is parsed.
class TRefusingEntityLoader {
public:
    // The destructor restores the saved loader, so an early return or an exception cannot leave
    // the refusing loader installed for other users of libxml2.
    TRefusingEntityLoader() : m_previous(xmlGetExternalEntityLoader()) { xmlSetExternalEntityLoader(RefuseExternalEntity); }
    ~TRefusingEntityLoader() { xmlSetExternalEntityLoader(m_previous); }
    TRefusingEntityLoader(const TRefusingEntityLoader &) = delete;
    TRefusingEntityLoader &operator=(const TRefusingEntityLoader &) = delete;

private:
    xmlExternalEntityLoader m_previous;
};

} // namespace

void TXmlDocDeleter::operator()(_xmlDoc *doc) const
{
    xmlFreeDoc(doc);
}

TXmlReadResult ReadXmlSafely(const QByteArray &data, const QString &url, TXmlDtdPolicy policy)
{
    TXmlReadResult result;
    // xmlCtxtReadMemory takes an int length; more bytes than that gives an empty result with no
    // error and Forbidden false.
    if (data.size() > std::numeric_limits<int>::max()) return result;
    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, CtxtDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt || !ctxt->sax) return result;
    ParseState state;
    ctxt->_private = &state;
    // RefuseEntities installs the refusing callbacks; KeepDeclarations keeps the defaults except
    // the external subset hook, replaced by the do-nothing one so an external DTD is never
    // fetched.
    if (policy == TXmlDtdPolicy::RefuseEntities) {
        ctxt->sax->entityDecl = OnEntityDecl;
        ctxt->sax->unparsedEntityDecl = OnUnparsedEntityDecl;
        ctxt->sax->internalSubset = OnInternalSubset;
        ctxt->sax->externalSubset = OnExternalSubset;
    } else {
        ctxt->sax->externalSubset = IgnoreExternalSubset;
    }
    ctxt->sax->serror = OnError;

    // No NOENT (references stay references), no DTD loading, no network, no huge-document mode.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // The URL is encoded as a local file name because libxml2 takes the base name for messages and
    // relative references as bytes.
    const QByteArray name = QFile::encodeName(url);
    TXmlDocPtr doc;
    {
        // The scope limits the global loader swap to this one call.
        TRefusingEntityLoader loader;
        doc.reset(xmlCtxtReadMemory(ctxt.get(), data.constData(), int(data.size()), name.constData(), nullptr,
                                    options));
    }
    // Any document the stopped parse returned is freed here by doc's destructor.
    if (state.forbidden) {
        result.Forbidden = true;
        return result;
    }
    // A tree libxml2 returned but marked not well-formed is rejected too. When the handler
    // recorded nothing, the context's last error fills in message, line and column.
    if (!doc || !ctxt->wellFormed) {
        if (state.error.isEmpty()) {
            if (const xmlError *last = xmlCtxtGetLastError(ctxt.get()); last && last->message) {
                state.error = QString::fromUtf8(last->message).trimmed();
                state.line = last->line;
                state.column = last->int2;
            }
        }
        result.Error = state.error;
        result.Line = state.line;
        result.Column = state.column;
        return result;
    }
    result.Doc = std::move(doc);
    return result;
}

// xmlGetNoNsProp returns a copy owned by the caller, hence xmlFree after converting; a null node
// or a missing attribute gives a null QString.
QString XmlAttr(const _xmlNode *node, const char *name)
{
    if (!node) return {};
    xmlChar *value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar *>(name));
    const QString s = value ? QString::fromUtf8(reinterpret_cast<const char *>(value)) : QString();
    xmlFree(value);
    return s;
}
