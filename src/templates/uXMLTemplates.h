#pragma once
// Template files: one XML file per language (templates/<short name>.xml) plus templates/default.xml.
// The root element "templates" holds any number of "template" elements, each with the attributes
// name, shortcut, inputdesc and inputdesc1 ... inputdesc10, and its text as content. A loaded file
// is a template set; the selection list filters it by a shortcut prefix.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <memory>

inline constexpr int TemplateInputCount = 10;

struct TTemplate {
    QString Name;
    QString Shortcut;  // the word that selects the template (prefix match, case-sensitive)
    QString InputDesc; // prompt of the single input (%INPUT%)
    std::array<QString, TemplateInputCount> InputDescs; // labels of %INPUT1% ... %INPUT10%
    QString Text;      // every child node's text except comments, in document order

    // "name|shortcut": the entry of the selection list.
    QString EntryText() const { return Name + u'|' + Shortcut; }
};

class TTemplateSet {
public:
    QString FileName;
    QVector<TTemplate> Templates; // in file order

    // The templates whose shortcut begins with Filter (all of them for an empty filter), as
    // indexes into Templates, sorted by their entry text ignoring case (file order among equals).
    QVector<int> Entries(const QString &filter) const;
};

// Parses the bytes of a template file. Throws ETavlenError carrying the parser's message when the
// bytes are not well-formed XML or the root element is not "templates". External entities and
// document types are never read; references to internal entities give their text.
TTemplateSet ParseTemplateSet(const QByteArray &data, const QString &fileName);

// Loads a template file (CreateTemplateDialog without its messages). Throws ETavlenError with the
// text the user sees: "Couldn't find <file>." for a missing file, "Error during reading
// templates.\r\nError text: " and the reason for a file that cannot be read or parsed.
std::shared_ptr<TTemplateSet> LoadTemplateSet(const QString &fileName);

// What the template command chooses from for a typed word.
struct TTemplateChoice {
    QVector<int> Entries;    // the listed templates (sorted), empty: "No template defined."
    bool ChooseAtOnce = false; // exactly one template begins with the word: no window
    bool WordCleared = false;  // nothing matched the word: all are listed and the word stays
};
TTemplateChoice ChooseTemplates(const TTemplateSet &set, const QString &word);
