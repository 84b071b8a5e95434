#pragma once
// Reading XML that comes from outside (project and template files): libxml2 without entity
// substitution, without loading any DTD or external entity and without network access. Errors
// are collected instead of printed. The document comes back owned, or null with the reason.
#include <QByteArray>
#include <QString>

#include <memory>

struct _xmlDoc;
struct _xmlNode;

struct TXmlDocDeleter {
    void operator()(_xmlDoc *doc) const;
};
using TXmlDocPtr = std::unique_ptr<_xmlDoc, TXmlDocDeleter>;

// What a document type declaration may hold.
enum class TXmlDtdPolicy {
    // Any entity declaration or reference to an external document type refuses the file.
    RefuseEntities,
    // Internal entities are kept (their references stay references in the tree); external entities
    // and external document types are declared but never read.
    KeepDeclarations,
};

struct TXmlReadResult {
    TXmlDocPtr Doc;         // null when the bytes were refused
    bool Forbidden = false; // refused by the policy (Error is then empty)
    QString Error;          // the parser's first error message, trimmed
    int Line = 0;
    int Column = 0;
};

// Parses the bytes; Url names the document in messages and resolves relative references.
TXmlReadResult ReadXmlSafely(const QByteArray &data, const QString &url, TXmlDtdPolicy policy);

// The value of an attribute without namespace (empty when missing).
QString XmlAttr(const _xmlNode *node, const char *name);
