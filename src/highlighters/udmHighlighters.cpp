#include "highlighters/udmHighlighters.h"

#include "core/uAppPaths.h"
#include "core/uErrors.h"
#include "core/uLog.h"
#include "highlighters/uSynLanguages.h"
#include "highlighters/uSynMultiSyn.h"
#include "highlighters/uSynSQLSyn.h"
#include "resources/uMessages.h"

#include <QFileInfo>

// ---------------------------------------------------------------- filters and masks

void DeriveFilter(const QString &filter, QString &filterName, TExtensionArray &extensions)
{
    const qsizetype bar = filter.indexOf(u'|');
    const QString display = bar < 0 ? filter : filter.left(bar);
    const qsizetype paren = display.lastIndexOf(u'(');
    filterName = paren < 1 ? QString() : display.left(paren - 1);
    QString masks = bar < 0 ? QString() : filter.mid(bar + 1);
    if (masks.isEmpty()) masks = QStringLiteral("*.*");
    extensions.clear();
    for (const QString &piece : masks.split(u';')) extensions.push_back({piece.trimmed(), false});
}

QString BuildFilter(const QString &filterName, const TExtensionArray &extensions)
{
    QStringList masks;
    for (const auto &e : extensions) masks << e.Mask;
    const QString l = masks.join(u';');
    return filterName + QStringLiteral(" (") + l + QStringLiteral(")|") + l;
}

namespace {

// Compile and run commands that work with Debian's compilers, so that Compile works for a new user;
// the errors of each land where the language's analyzer module finds them.
struct TDefaultCommands {
    const char *ShortName, *Compile, *Run;
};
const TDefaultCommands kDefaultCommands[] = {
    {"pascal", "fpc %FILENAME%%FILEEXT%", "./%FILENAME%"},
    {"cpp", "g++ -fdiagnostics-column-unit=byte -Wall -o %FILENAME% %FILENAME%%FILEEXT%", "./%FILENAME%"},
    {"csiemens", "gcc -fdiagnostics-column-unit=byte -Wall -o %FILENAME% %FILENAME%%FILEEXT%", "./%FILENAME%"},
    {"java", "javac %FILENAME%%FILEEXT%", "java %FILENAME%"},
    {"python", "python3 -m py_compile %FILENAME%%FILEEXT%", "python3 %FILENAME%%FILEEXT%"},
    {"perl", "perl -c %FILENAME%%FILEEXT%", "perl %FILENAME%%FILEEXT%"},
    {"php", "php -l %FILENAME%%FILEEXT%", "php %FILENAME%%FILEEXT%"},
    {"fortran", "gfortran -fdiagnostics-column-unit=byte -Wall -o %FILENAME% %FILENAME%%FILEEXT%", "./%FILENAME%"},
    {"asm", "as -o %FILENAME%.o %FILENAME%%FILEEXT%", ""},
    {"xml", "xmllint --noout %FILENAME%%FILEEXT%", ""},
    {"batch", "bash -n %FILENAME%%FILEEXT%", "bash %FILENAME%%FILEEXT%"},
    {"jscript", "node --check %FILENAME%%FILEEXT%", "node %FILENAME%%FILEEXT%"},
};

void ApplyDefaultCommands(THighlightRecord &record)
{
    for (const TDefaultCommands &d : kDefaultCommands)
        if (record.ShortName == QLatin1String(d.ShortName)) {
            record.CompileCommand = QString::fromUtf8(d.Compile);
            record.RunCommand = QString::fromUtf8(d.Run);
        }
}
bool matchSet(QStringView mask, int &mi, QChar c, bool &ok)
{
    // mask[mi] is '['; on return mi is after ']'.
    int i = mi + 1;
    const int n = int(mask.size());
    bool negate = false;
    if (i < n && (mask[i] == u'!' || mask[i] == u'^')) {
        negate = true;
        ++i;
    }
    bool found = false;
    const QChar lc = c.toLower();
    bool first = true;
    while (i < n && (mask[i] != u']' || first)) {
        first = false;
        QChar lo = mask[i].toLower(), hi = lo;
        if (i + 2 < n && mask[i + 1] == u'-' && mask[i + 2] != u']') {
            hi = mask[i + 2].toLower();
            i += 3;
        } else {
            ++i;
        }
        if (lc >= lo && lc <= hi) found = true;
    }
    if (i >= n) { // no closing bracket: the bracket is an ordinary character
        ok = false;
        return false;
    }
    ok = true;
    mi = i + 1;
    return found != negate;
}

bool matchFrom(QStringView name, int ni, QStringView mask, int mi)
{
    const int nn = int(name.size()), mn = int(mask.size());
    while (mi < mn) {
        const QChar m = mask[mi];
        if (m == u'*') {
            while (mi < mn && mask[mi] == u'*') ++mi;
            if (mi == mn) return true;
            for (int k = ni; k <= nn; ++k)
                if (matchFrom(name, k, mask, mi)) return true;
            return false;
        }
        if (ni >= nn) return false;
        if (m == u'?') {
            ++ni;
            ++mi;
            continue;
        }
        if (m == u'[') {
            int next = mi;
            bool ok;
            const bool in = matchSet(mask, next, name[ni], ok);
            if (ok) {
                if (!in) return false;
                ++ni;
                mi = next;
                continue;
            }
        }
        if (m.toLower() != name[ni].toLower()) return false;
        ++ni;
        ++mi;
    }
    return ni == nn;
}
} // namespace

bool MatchesMask(const QString &fileName, const QString &mask)
{
    return matchFrom(fileName, 0, mask, 0);
}

// ---------------------------------------------------------------- TMyHighlighter

TMyHighlighter::TMyHighlighter(TSynCustomHighlighter *highlighter, bool canSmart, bool extended,
                               const QString &registryTypeName, const QString &registryDescription,
                               const QString &shortName, quint16 id, int iconIndex)
    : m_highlighter(highlighter), m_canSmart(canSmart), m_extended(extended), m_registryTypeName(registryTypeName),
      m_registryDescription(registryDescription), m_shortName(shortName), m_id(id), m_iconIndex(iconIndex)
{
    if (id == NoHighlighterID) throw ETavlenError(Msg(msg::WrongHighlighterID));
}

void TMyHighlighter::DuplicateAll()
{
    const THighlightRecord &r = Record();
    Work = r;
    Work.Templates.reset();
    Colors.clear();
    for (const auto &a : m_highlighter->Attributes()) Colors.push_back({a.Background, a.Foreground, a.Style});
    Colors.push_back({r.SelectedBack, r.SelectedFore, r.SelectedStyle});
    Colors.push_back({r.RightEdgeColor, r.GutterColor, r.GutterStyle});
    Colors.push_back({r.ErrorLineBack, r.ErrorLineFore, r.ErrorLineStyle});
    if (auto *sql = qobject_cast<TSynSQLSyn *>(m_highlighter)) SQLDialect = sql->SQLDialect();
}

void TMyHighlighter::UpdateAll()
{
    THighlightRecord &r = Record();
    r.FilterName = Work.FilterName;
    r.Extensions = Work.Extensions;
    m_highlighter->SetDefaultFilter(BuildFilter(r.FilterName, r.Extensions));
    const int a = m_highlighter->AttributeCount();
    for (int i = 0; i < a && i < Colors.size(); ++i)
        m_highlighter->SetAttribute(i, Colors[i].Foreground, Colors[i].Background, Colors[i].Style);
    if (Colors.size() >= a + 3) {
        r.SelectedBack = Colors[a].Background;
        r.SelectedFore = Colors[a].Foreground;
        r.SelectedStyle = Colors[a].Style;
        r.RightEdgeColor = Colors[a + 1].Background;
        r.GutterColor = Colors[a + 1].Foreground;
        r.GutterStyle = Colors[a + 1].Style;
        r.ErrorLineBack = Colors[a + 2].Background;
        r.ErrorLineFore = Colors[a + 2].Foreground;
        r.ErrorLineStyle = Colors[a + 2].Style;
    }
    r.SmartHighlighting = Work.SmartHighlighting;
    r.ID = m_id;
    r.CompileCommand = Work.CompileCommand;
    r.RunCommand = Work.RunCommand;
    r.OpenFileAfterCompile = Work.OpenFileAfterCompile;
    r.Autoload = Work.Autoload;
    r.FileToOpen = Work.FileToOpen;
    r.BeforeCompile = Work.BeforeCompile;
    r.WorkingDirectory = Work.WorkingDirectory;
    r.SpecifiedFolder = Work.SpecifiedFolder;
    r.CompileLogFile = Work.CompileLogFile;
    for (int i = 0; i < 6; ++i) r.Commands[i] = Work.Commands[i];
    if (auto *sql = qobject_cast<TSynSQLSyn *>(m_highlighter)) sql->SetSQLDialect(SQLDialect);
}

int TMyHighlighter::AddExtension(const QString &mask, bool registerIt)
{
    Work.Extensions.push_back({mask, registerIt});
    return int(Work.Extensions.size()) - 1;
}

void TMyHighlighter::DeleteExtension(int index)
{
    if (index >= 0 && index < Work.Extensions.size()) Work.Extensions.removeAt(index);
}

// ---------------------------------------------------------------- TdmHighlighters

TdmHighlighters::TdmHighlighters()
{
    struct Row {
        const char *component, *typeName, *description, *shortName;
        int icon;
        bool smart, extended;
    };
    static const Row rows[] = {
        {"SynPasSyn", "pasfile", "PAS file", "pascal", 2, false, false},
        {"SynDfmSyn", "dfmfile", "DFM file", "dfm", 2, false, false},
        {"SynCppSyn", "cppfile", "CPP file", "cpp", 3, false, false},
        {"SynCSiemensSyn", "csiemens", "C Siemens file", "csiemens", 3, false, false},
        {"SynCSSyn", "csfile", "CS file", "cs", 19, false, false},
        {"SynAsmSyn", "asmfile", "ASM file", "asm", 4, false, false},
        {"SynAsm51Syn", "asm51file", "ASM51 file", "asm51", 4, false, false},
        {"SynVBSyn", "vbfile", "VB file", "vbasic", 17, false, false},
        {"SynJavaSyn", "javafile", "JAVA file", "java", 5, false, false},
        {"SynPHPSyn", "phpfile", "PHP file", "php", 18, true, false},
        {"SynPerlSyn", "perlfile", "Perl file", "perl", 6, false, false},
        {"SynPythonSyn", "pythonfile", "Python file", "python", 20, false, false},
        {"SynJScriptSyn", "jscript", "JScript file", "jscript", 7, false, false},
        {"SynVBScriptSyn", "vbscript", "VBScript file", "vbscript", 8, false, false},
        {"SynSQLSyn", "sqlfile", "SQL file", "sql", 9, false, true},
        {"SynHTMLSyn", "htmlfile", "HTML file", "html", 10, true, false},
        {"SynCssSyn", "cssfile", "Css file", "css", 11, false, false},
        {"SynBatSyn", "batfile", "BATCH file", "batch", 12, false, false},
        {"SynIniSyn", "inifile", "INI file", "ini", 13, false, false},
        {"SynTeXSyn", "texfile", "TeX file", "tex", 15, false, false},
        {"SynXMLSyn", "xmlfile", "XML file", "xml", 16, false, false},
        {"SynProgressSyn", "progressfile", "Progress file", "progress", 24, false, false},
        {"SynFoxproSyn", "foxfile", "FoxPro file", "foxpro", 23, false, false},
        {"SynInnoSyn", "innofile", "Inno setup file", "innosetup", 14, false, false},
        {"SynFortranSyn", "fortranfile", "Fortran file", "fortran", 22, false, false},
        {"SynAWKSyn", "awkfile", "AWK file", "awk", 25, false, false},
        {"SynIdlSyn", "idlfile", "IDL file", "idl", 21, false, false},
    };
    for (const Row &row : rows) m_highlighters.push_back(CreateHighlighter(QString::fromLatin1(row.component)));

    auto comp = [this](const char *name) { return FindComponent(QString::fromLatin1(name)); };
    const QString php = QStringLiteral("<\\?"), phpEnd = QStringLiteral("\\?>");
    m_multiHTML = std::make_unique<TSynMultiSyn>(QStringLiteral("SynMultiHTMLSyn"), comp("SynHTMLSyn"));
    m_multiHTML->AddScheme(QStringLiteral("HTML"), comp("SynHTMLSyn"), QString(), QString(), false);
    m_multiHTML->AddScheme(QStringLiteral("PHP"), comp("SynPHPSyn"), php, phpEnd, false);
    m_multiHTML->AddScheme(QStringLiteral("ASP"), comp("SynVBSyn"), QStringLiteral("<%"), QStringLiteral("%>"), false);
    m_multiHTML->AddScheme(QStringLiteral("Visual Basic"), comp("SynVBSyn"),
                           QStringLiteral("<script runat=server>|<script runat=\"server\">|<script runat='server'>"),
                           QStringLiteral("</script>"), true);
    m_multiHTML->AddScheme(QStringLiteral("JScript"), comp("SynJScriptSyn"), QStringLiteral("<SCRIPT>"),
                           QStringLiteral("</SCRIPT>"), true);
    m_multiHTML->AddScheme(QStringLiteral("JavaScript"), comp("SynJScriptSyn"),
                           QStringLiteral("<script language=\"JavaScript\">"), QStringLiteral("</script>"), true);
    m_multiHTML->AddScheme(QStringLiteral("Script"), comp("SynJScriptSyn"), QStringLiteral("<script"),
                           QStringLiteral("</script>"), true);
    m_multiPHP = std::make_unique<TSynMultiSyn>(QStringLiteral("SynMultiPHPSyn"), comp("SynHTMLSyn"));
    m_multiPHP->AddScheme(QStringLiteral("PHP"), comp("SynPHPSyn"), php, phpEnd, false);
    m_multiPHP->AddScheme(QStringLiteral("HTML"), comp("SynHTMLSyn"), QString(), QString(), false);
    m_multiPHP->AddScheme(QStringLiteral("JScript"), comp("SynJScriptSyn"), QStringLiteral("<SCRIPT"),
                          QStringLiteral("</SCRIPT>"), true);
    // Style sheets come after the older schemes, so that their indexes and the ranges stored with
    // them stay as they were.
    const QString style = QStringLiteral("<style\\b[^>]*>"), styleEnd = QStringLiteral("</style>");
    m_multiHTML->AddScheme(QStringLiteral("CSS"), comp("SynCssSyn"), style, styleEnd, true);
    m_multiPHP->AddScheme(QStringLiteral("CSS"), comp("SynCssSyn"), style, styleEnd, true);
    // The placeholder schemes never match.
    m_multiHTML->DisableScheme(0);
    m_multiPHP->DisableScheme(1);

    quint16 id = 1;
    for (size_t i = 0; i < std::size(rows); ++i)
        add(m_highlighters[i].get(), rows[i].smart, rows[i].extended, rows[i].typeName, rows[i].description,
            rows[i].shortName, id++, rows[i].icon);
    SynSQLSyn()->SetSQLDialect(sqlStandard);
}

TdmHighlighters::~TdmHighlighters() = default;

void TdmHighlighters::add(TSynCustomHighlighter *h, bool canSmart, bool extended, const char *typeName,
                          const char *description, const char *shortName, quint16 id, int icon)
{
    auto entry = std::make_unique<TMyHighlighter>(h, canSmart, extended, QString::fromLatin1(typeName),
                                                  QString::fromLatin1(description), QString::fromLatin1(shortName), id,
                                                  icon);
    auto record = std::make_unique<THighlightRecord>();
    DeriveFilter(h->DefaultFilter(), record->FilterName, record->Extensions);
    for (int i = 0; i < 6; ++i) record->Commands[i].Description = FormatMsg(msg::CommandDefaultDescription, {i + 1});
    record->SmartHighlighting = false;
    record->IconIndex = icon;
    record->ShortName = entry->ShortName();
    ApplyDefaultCommands(*record);
    record->ID = id;
    h->Tag = record.get();
    m_records.push_back(std::move(record));
    entry->DuplicateAll();
    m_list.push_back(std::move(entry));
}

TMyHighlighter *TdmHighlighters::Entry(int index) const
{
    return index >= 0 && index < Count() ? m_list[size_t(index)].get() : nullptr;
}

TSynSQLSyn *TdmHighlighters::SynSQLSyn() const
{
    return static_cast<TSynSQLSyn *>(FindComponent(QStringLiteral("SynSQLSyn")));
}

TSynCustomHighlighter *TdmHighlighters::FindComponent(const QString &name) const
{
    for (const auto &h : m_highlighters)
        if (h->ComponentName().compare(name, Qt::CaseInsensitive) == 0) return h.get();
    if (m_multiHTML && name.compare(m_multiHTML->ComponentName(), Qt::CaseInsensitive) == 0) return m_multiHTML.get();
    if (m_multiPHP && name.compare(m_multiPHP->ComponentName(), Qt::CaseInsensitive) == 0) return m_multiPHP.get();
    return nullptr;
}

quint16 TdmHighlighters::GetDefaultIDHighlighter() const
{
    return DefaultIDProvider ? DefaultIDProvider() : Settings().DefaultID;
}

TSynCustomHighlighter *TdmHighlighters::Attachable(int index) const
{
    const TMyHighlighter *e = Entry(index);
    if (!e) return nullptr;
    if (e->CanSmart() && e->Record().SmartHighlighting) {
        if (e->Highlighter() == FindComponent(QStringLiteral("SynHTMLSyn"))) return m_multiHTML.get();
        if (e->Highlighter() == FindComponent(QStringLiteral("SynPHPSyn"))) return m_multiPHP.get();
    }
    return e->Highlighter();
}

TSynCustomHighlighter *TdmHighlighters::GetHighlighterByIndex(quint16 id) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_list[size_t(i)]->ID() == id) return Attachable(i);
    return nullptr;
}

TSynCustomHighlighter *TdmHighlighters::GetHighlighterForFile(const QString &fileName, bool ignoreDatabase) const
{
    if (!ignoreDatabase) {
        if (fileName.isEmpty()) return GetHighlighterByIndex(GetDefaultIDHighlighter());
        if (const auto entry = m_db.GetFilesProperty(fileName)) return GetHighlighterByIndex(entry->ID);
    }
    for (int i = 0; i < Count(); ++i)
        for (const auto &ext : m_list[size_t(i)]->Record().Extensions)
            if (MatchesMask(fileName, ext.Mask)) return Attachable(i);
    return nullptr;
}

QString TdmHighlighters::GetTemplateName(const QString &templatesDir, const QString &defaultFileName,
                                         TSynCustomHighlighter *h) const
{
    const TMyHighlighter *e = EntryOf(h);
    if (e) {
        const QString candidate = TAppPaths::Resolve(templatesDir, e->Record().ShortName + QStringLiteral(".xml"));
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return defaultFileName;
}

TSynCustomHighlighter *TdmHighlighters::Plain(TSynCustomHighlighter *h)
{
    if (auto *multi = qobject_cast<TSynMultiSyn *>(h)) return multi->FirstSchemeHighlighter();
    return h;
}

int TdmHighlighters::IndexOf(TSynCustomHighlighter *h) const
{
    h = Plain(h);
    if (!h) return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_list[size_t(i)]->Highlighter() == h) return i;
    return -1;
}

int TdmHighlighters::IconOf(TSynCustomHighlighter *h) const
{
    const TMyHighlighter *e = EntryOf(h);
    return e ? e->Record().IconIndex : 0;
}

QString TdmHighlighters::OpenSaveDialogFilter() const
{
    QString filter;
    for (const auto &e : m_list) filter += e->Highlighter()->DefaultFilter() + u'|';
    return filter + Msg(msg::FilterAllFiles);
}

int TdmHighlighters::GetDefaultFilter(const QString &text) const
{
    if (!text.isEmpty())
        for (int i = 0; i < Count(); ++i)
            for (const auto &ext : m_list[size_t(i)]->Record().Extensions) {
                const qsizetype at = ext.Mask.indexOf(text, 0, Qt::CaseInsensitive);
                if (at >= 0 && at + text.size() == ext.Mask.size()) return i + 1;
            }
    return Count() + 1;
}

int TdmHighlighters::GetFilterIndexByHightlighter(TSynCustomHighlighter *h) const
{
    const int i = IndexOf(h);
    return i >= 0 ? i + 1 : GetDefaultFilter(QStringLiteral("*.*"));
}

void TdmHighlighters::DuplicateAll()
{
    for (auto &e : m_list) e->DuplicateAll();
}

void TdmHighlighters::UpdateAll()
{
    for (auto &e : m_list) e->UpdateAll();
    Q_EMIT SettingsApplied();
}

// ---------------------------------------------------------------- the running registry

namespace {
std::unique_ptr<TdmHighlighters> &instance()
{
    static std::unique_ptr<TdmHighlighters> dm;
    return dm;
}
} // namespace

TdmHighlighters *dmHighlighters()
{
    auto &dm = instance();
    if (!dm) dm = std::make_unique<TdmHighlighters>();
    return dm.get();
}

void FreeHighlighters()
{
    instance().reset();
}

TDocumentHighlighting HighlightingForNewDocument(const TdmHighlighters &dm, const QString &fileName, int registryIndex)
{
    TDocumentHighlighting d;
    if (!fileName.isEmpty()) {
        d.Highlighter = dm.GetHighlighterForFile(fileName, false);
        if (TdmHighlighters::Plain(d.Highlighter) == dm.SynSQLSyn())
            if (const auto entry = dm.FileHighlighterDB().GetFilesProperty(fileName)) {
                d.PlainSQLChosen = entry->PlainFlag != 0;
                d.SQLDialect = entry->SQLDialect;
            }
    } else if (registryIndex >= 0) {
        d.Highlighter = dm.Attachable(registryIndex);
    } else {
        d.Highlighter = dm.GetHighlighterByIndex(dm.GetDefaultIDHighlighter());
    }
    d.Icon = dm.IconOf(d.Highlighter);
    return d;
}

// ---------------------------------------------------------------- start and shut-down steps

// A missing or unreadable file at start leaves the built-in settings in force; the start goes on
// and the log says why.
void LoadFileHighlighterDB()
{
    try {
        dmHighlighters()->FileHighlighterDB().LoadFromFile(AppPaths().FhhFile);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("File highlighter database not loaded: ") + ExceptionMessage(e));
    }
}

void LoadHighlighterSettings()
{
    try {
        dmHighlighters()->LoadFromFile(AppPaths().MvkFile);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Settings in MVK file not loaded: ") + ExceptionMessage(e));
    }
}

void SaveHighlighterSettings()
{
    dmHighlighters()->SaveToFile(AppPaths().MvkFile);
}

void SaveFileHighlighterDB()
{
    dmHighlighters()->FileHighlighterDB().SaveToFile(AppPaths().FhhFile);
}
