#pragma once
// The highlighter registry: one entry per language in a fixed order, each with the language's
// settings record (file masks, colours, commands, short name, icon, ID); the rules that choose a
// highlighter for a file; the highlighter settings file Settings/<base>.mvk; the filters of the
// open and save dialogs.
#include "highlighters/uFileHighlighterDB.h"
#include "highlighters/uSynHighlighter.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class TSynMultiSyn;
class TSynSQLSyn;

struct TExtensionRecord {
    QString Mask;
    bool Register = false; // register the extension with the desktop for the program
    bool operator==(const TExtensionRecord &) const = default;
};
using TExtensionArray = QVector<TExtensionRecord>;

// Colours of one attribute or editor part.
struct TColorEntry {
    TColor Background = 0x1FFFFFFF;
    TColor Foreground = 0x1FFFFFFF;
    quint8 Style = 0;
    bool operator==(const TColorEntry &) const = default;
};
// One entry per attribute of the highlighter (in its order), then selected text, gutter (gutter
// colour as foreground, right edge as background) and the line with an error.
using TColorArray = QVector<TColorEntry>;

struct TUserCommand {
    QString CommandLine;
    QString Description;
    bool InUse = false;
    quint8 Action = 1; // 0 open a file, 1 run the command
    QString LogFile;
    bool WaitForEnd = true;
    bool operator==(const TUserCommand &) const = default;
};

// The per-language settings record.
struct THighlightRecord {
    QString FilterName;
    TExtensionArray Extensions;
    QString CompileCommand;
    QString RunCommand;
    bool OpenFileAfterCompile = false;
    bool Autoload = false;
    QString FileToOpen;
    int BeforeCompile = 0;    // 0 save all, 1 save the current file, 2 nothing
    int WorkingDirectory = 0; // 0 the source's folder, 1 SpecifiedFolder, 2 the program folder
    QString SpecifiedFolder;
    QString CompileLogFile;
    TUserCommand Commands[6];
    TColor SelectedBack = int(0x8000000Du);
    TColor SelectedFore = int(0x8000000Eu);
    quint8 SelectedStyle = 0;
    TColor RightEdgeColor = 12632256;
    TColor GutterColor = int(0x8000000Fu);
    quint8 GutterStyle = 0;
    TColor ErrorLineBack = 255;
    TColor ErrorLineFore = 16777215;
    quint8 ErrorLineStyle = 0;
    bool SmartHighlighting = false;
    int IconIndex = 0;
    QString ShortName;
    std::shared_ptr<void> Templates; // the template set of the language, cached by the templates
    quint16 ID = NoHighlighterID;
};

// One registry entry.
class TMyHighlighter {
public:
    // Throws ETavlenError "Wrong ID of highlighter." for the ID 65535.
    TMyHighlighter(TSynCustomHighlighter *highlighter, bool canSmart, bool extended, const QString &registryTypeName,
                   const QString &registryDescription, const QString &shortName, quint16 id, int iconIndex);

    QString LanguageName() const { return m_highlighter->LanguageName(); }
    TSynCustomHighlighter *Highlighter() const { return m_highlighter; }
    THighlightRecord &Record() const { return *static_cast<THighlightRecord *>(m_highlighter->Tag); }

    // The working copy, edited by the extension settings dialog and filled by the loader.
    TColorArray Colors;
    THighlightRecord Work;
    int SQLDialect = 0;

    bool CanSmart() const { return m_canSmart; }
    bool Extended() const { return m_extended; }
    QString RegistryTypeName() const { return m_registryTypeName; }
    QString RegistryDescription() const { return m_registryDescription; }
    QString ShortName() const { return m_shortName; }
    quint16 ID() const { return m_id; }
    int IconIndex() const { return m_iconIndex; }

    void DuplicateAll();
    void UpdateAll();
    int AddExtension(const QString &mask, bool registerIt);
    void DeleteExtension(int index);

private:
    TSynCustomHighlighter *m_highlighter;
    bool m_canSmart, m_extended;
    QString m_registryTypeName, m_registryDescription, m_shortName;
    quint16 m_id;
    int m_iconIndex;
};

// Filter name and masks of a filter text "Name (*.a,*.b)|*.a;*.b".
void DeriveFilter(const QString &filter, QString &filterName, TExtensionArray &extensions);
// "Name (m1;m2)|m1;m2".
QString BuildFilter(const QString &filterName, const TExtensionArray &extensions);
// File mask matching: '*' any run (across folders), '?' one character, [set] one of the set
// ([a-z] ranges, [!set] negation); ignoring case.
bool MatchesMask(const QString &fileName, const QString &mask);

class TdmHighlighters : public QObject {
    Q_OBJECT
public:
    TdmHighlighters();
    ~TdmHighlighters() override;

    // The registry, in its fixed order.
    const std::vector<std::unique_ptr<TMyHighlighter>> &List() const { return m_list; }
    int Count() const { return int(m_list.size()); }
    TMyHighlighter *Entry(int index) const;

    TSynMultiSyn *SynMultiHTMLSyn() const { return m_multiHTML.get(); }
    TSynMultiSyn *SynMultiPHPSyn() const { return m_multiPHP.get(); }
    TSynSQLSyn *SynSQLSyn() const;
    // Any highlighter component by its name ("SynPasSyn", "SynMultiHTMLSyn"), or null.
    TSynCustomHighlighter *FindComponent(const QString &name) const;

    // The file-to-highlighter database the lookups consult.
    TFileHighlighterDB &FileHighlighterDB() { return m_db; }
    const TFileHighlighterDB &FileHighlighterDB() const { return m_db; }

    // The ID of the default highlighter. The window installs the provider that asks the open
    // project; without one the setting Highlighting/DefaultID gives it.
    std::function<quint16()> DefaultIDProvider;
    quint16 GetDefaultIDHighlighter() const;

    TSynCustomHighlighter *GetHighlighterForFile(const QString &fileName, bool ignoreDatabase) const;
    TSynCustomHighlighter *GetHighlighterByIndex(quint16 id) const;
    QString GetTemplateName(const QString &templatesDir, const QString &defaultFileName, TSynCustomHighlighter *h) const;
    // The highlighter a document counts as having: a combination's first scheme's.
    static TSynCustomHighlighter *Plain(TSynCustomHighlighter *h);
    // The registry index of the entry whose highlighter H is (combinations count as their first
    // scheme's), or -1.
    int IndexOf(TSynCustomHighlighter *h) const;
    TMyHighlighter *EntryOf(TSynCustomHighlighter *h) const { return Entry(IndexOf(h)); }
    // The entry's highlighter as a document gets it: the combination when smart highlighting is on.
    TSynCustomHighlighter *Attachable(int index) const;
    // The tab icon of a highlighter (0 without).
    int IconOf(TSynCustomHighlighter *h) const;

    // Open and save dialogs.
    QString OpenSaveDialogFilter() const;
    int GetDefaultFilter(const QString &text) const;
    int GetFilterIndexByHightlighter(TSynCustomHighlighter *h) const;

    // Settings file. LoadFromFile throws ETavlenError and leaves the live settings unchanged on
    // failure; SaveToFile writes atomically, logs, and throws on failure.
    void LoadFromFile(const QString &path);
    void SaveToFile(const QString &path) const;
    static QString MvkHeader() { return QStringLiteral("Morvik/Tavlen configuration file"); }

    void DuplicateAll();
    void UpdateAll();

Q_SIGNALS:
    // The live settings changed (after a load or after the working copies were applied).
    void SettingsApplied();

private:
    void add(TSynCustomHighlighter *h, bool canSmart, bool extended, const char *typeName, const char *description,
             const char *shortName, quint16 id, int icon);

    std::vector<std::unique_ptr<TSynCustomHighlighter>> m_highlighters;
    std::vector<std::unique_ptr<THighlightRecord>> m_records;
    std::vector<std::unique_ptr<TMyHighlighter>> m_list;
    std::unique_ptr<TSynMultiSyn> m_multiHTML;
    std::unique_ptr<TSynMultiSyn> m_multiPHP;
    TFileHighlighterDB m_db;
};

// The registry of the running program (created on first use).
TdmHighlighters *dmHighlighters();
// Ends it (at the end of the program; tests start afresh).
void FreeHighlighters();

// What a new document gets: its highlighter, tab icon and the two SQL fields.
struct TDocumentHighlighting {
    TSynCustomHighlighter *Highlighter = nullptr;
    int Icon = 0;
    bool PlainSQLChosen = false;
    int SQLDialect = 0;
};
// For a named file: the highlighter the registry chooses (database first), and the SQL fields of
// its database entry when that highlighter is SQL. For an untitled document: the entry with this
// registry index, or the default highlighter for -1.
TDocumentHighlighting HighlightingForNewDocument(const TdmHighlighters &dm, const QString &fileName,
                                                 int registryIndex = -1);

// Steps of the start and shut-down sequences. Loading ignores every error (the program starts
// with what could be loaded); saving throws ETavlenError, which the shut-down sequence ignores.
void LoadFileHighlighterDB();   // Settings/<base>.fhh
void LoadHighlighterSettings(); // Settings/<base>.mvk
void SaveHighlighterSettings();
void SaveFileHighlighterDB();
