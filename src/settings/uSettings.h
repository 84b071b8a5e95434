#pragma once
// The settings store: the settings records and globals, one field per key of the settings file.
// The store reads them once at start and writes them at shut-down and on "Save settings now".
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Colour values as the settings file keeps them: 0x00BBGGRR, 0x80000000 + a system colour index,
// or clNone for no colour.
using TColor = int;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBtnFace = int(0x8000000Fu);
inline constexpr TColor clHighlight = int(0x8000000Du);
inline constexpr TColor clHighlightText = int(0x8000000Eu);
inline constexpr TColor clWindow = int(0x80000005u);
inline constexpr TColor clWindowText = int(0x80000008u);
inline constexpr TColor clSilver = 12632256;

// The user options of the edit control (the fixed options are always on).
struct TEditorOptions {
    bool AutoIndent = true;
    bool DragDropEditing = true;
    bool HalfPageScroll = false;
    bool SmartTabs = true;
    bool ShowSpecialChars = false; // from View/SpecialChars
};

struct TGutterSettings {
    bool Autosize = true;
    bool LeadingZeros = false;
    bool ShowLineNumbers = true;
    bool Visible = true;
    bool ZeroStart = false;
    int DigitCount = 4;
    TColor Color = clBtnFace;
    TColor RightEdgeColor = clSilver;
};

struct TClipboardViewerSettings {
    int MaxRecord = 25;
    bool UseThisFeature = false;
    bool AllowDuplicities = false;
    bool AcceptGlobalClipboard = true;
};

struct TFilePageControlSettings {
    int Position = 0;      // 0 top, 1 bottom, 2 left, 3 right
    bool Multiline = true;
    int Style = 0;         // 0 tabs, 1 buttons, 2 flat buttons
    bool RaggedRight = false;
};

// The editor settings applied to every edit control.
struct TEditorRecord {
    TEditorOptions Options;
    int InsertCaret = 0;    // 0 vertical line, 1 horizontal line, 2 half block, 3 block
    int OverwriteCaret = 3;
    int RightEdge = 80;     // Editor/CharsPerLine
    // A monospace font every Debian desktop has (fonts-dejavu-core), with the Central European
    // letters.
    QString FontName = QStringLiteral("DejaVu Sans Mono");
    int FontSize = 10;
    int FontCharset = 1;
    TColor SelectedBack = clHighlight;
    TColor SelectedFore = clHighlightText;
    TColor DefaultBack = clWindow;
    TColor DefaultFore = clWindowText;
    TGutterSettings Gutter;
    int TabWidth = 2;       // 1..80
    int MaxUndo = 1024;     // 1..65535
    int MaxLeftChar = 1024; // 1024..65535
    bool RulerVisible = true;
    TClipboardViewerSettings ClipboardViewer;
    TFilePageControlSettings FilePageControl;
    bool SpecialChars = false; // View/SpecialChars
    bool EnhancedHomeKey = false;
    bool AutosizeMaxLeftChar = false;
};

// Section Main: the main window and two switches of the settings dialog.
struct TMainWindowSettings {
    bool Maximized = false;
    int Top = 0, Left = 0, Width = 583, Height = 437; // the normal bounds
    bool OneInstance = true;
    bool BeepWhenDone = true;
};

// Section EnhancedWindow: the lower tool window (output and bookmarks).
struct TEnhancedWindowSettings {
    bool Visible = false;
    int Height = 111;
};

// One tool bar of section ToolBars.
struct TToolBarSettings {
    int Top = 0;
    int Left = 0;
    bool Visible = true;
};

// Section ToolBars: Help, Files, Edit, Search, Compile and the database connections.
struct TToolBarsSettings {
    enum { Help, Files, Edit, Search, Compile, Count };
    static constexpr std::array<const char *, Count> Names = {"Help", "Files", "Edit", "Search", "Compile"};
    std::array<TToolBarSettings, Count> Bars;
    TToolBarSettings DBConnections{0, 0, false};
    int DBConnectionsWidth = 150;
};

// Section Sorting: the line sorting dialog.
struct TSortingRecord {
    bool SimpleSort = true;
    int SimpleOrder = 0;
    bool SimpleCaseSens = false;
    bool SimpleDeleteDupl = false;
    int PrimaryOrder = 0;
    int PrimaryBeginColumn = 1;
    int PrimaryEndColumn = 1;
    bool PrimaryCaseSens = false;
    int SecondaryOrder = 0;
    int SecondaryBeginColumn = 1;
    int SecondaryEndColumn = 1;
    bool SecondaryCaseSens = false;
    bool ExtendedDeleteDupl = false;
    bool ExtendedUseSecondaryOrder = false;
};

// Section Waiting: the last bounds of the command wait window (-1: not placed yet).
struct TWaitingBounds {
    int Left = -1, Top = -1, Width = -1, Height = -1;
};

// Section System.
struct TSystemSettings {
    bool AskForProjReg = true; // always saved as false: the question comes once
    bool LoadPluginsAutomatically = true;
    bool InsertIntoLastRecentlyUsed = true;
    bool DefaultAllFiles = false;
};

// Section News. The proxy password is not part of the settings file (see uProxyPassword.h).
struct TNewsRecord {
    int Language = 0;        // 0 English, 1 Czech
    int Interval = 0;        // 0 never, 1 monthly, 2 weekly, 3 daily
    int LastShownNews = -1;
    double LastSeen = -1.0;  // days since 1899-12-30; -1 never
    bool FirstTime = true;
    int WhenCheck = 0;       // 0 ask first, 1 automatically
    bool UseProxy = false;
    QString ProxyServer;
    QString ProxyPort;
    QString ProxyUsername;
    // Where news.dat and the messages are fetched: https, or http to a loopback address only.
    QString BaseUrl = QStringLiteral("https://tavlen.org/news/");
};

// Section DBPlugins.
struct TDBPluginRecord {
    QString DBSimpleTextSeparator = QStringLiteral(";");
    QString SGSimpleTextSeparator = QStringLiteral(",");
    bool DBSeparatorEOF = false;
    bool SGSeparatorEOF = false;
    bool ShowToolBar = false;
    bool AutoCallUnExpand = false;
    QString DateTimeFormat;
};

// Section ProjectTreeView: which sort command of the project tree is checked.
struct TProjectTreeViewSettings {
    QString SortBy = QStringLiteral("Name"); // "Name", "Extension", "DateTime"; empty: none checked
    int SortByAscDesc = 0;                   // 0 ascending, 1 descending
};

// Section Internal (read only; never written).
struct TInternalSettings {
    bool WriteLog = false;
    bool UnloadPlugins = false;
};

inline constexpr std::uint16_t NoHighlighterID = 65535;

// Every setting of the settings file, one field per key.
struct TSettings {
    TMainWindowSettings Main;
    TEnhancedWindowSettings EnhancedWindow;
    int EncodingMode = 0;        // Czech/CodePage as read (in force); a missing key: the system's (uFileText.h)
    int PendingEncodingMode = 0; // Czech/CodePage as written
    QStringList FileHistory;     // Files/File<n>, in list order
    QString LastOpenedFile;      // Files/LastOpenedFile
    QStringList LastOpened;      // LastOpened/File<n>, in tab order
    QStringList RecentProjects;  // LastOpenedProjects/ProjectFile<n>, in list order
    QString LastOpenedProject;
    QString MainFile;            // Compile/MainFile
    TEditorRecord Editor;        // sections Gutter, Editor, View, ClipboardViewer, FilePageControl
    bool FindAtCursor = true;
    bool GlobalBlock = false;
    bool SimpleWordWrap = false; // read at start, never written
    bool LoadLastOpenedFilesAndProjects = true;
    bool FullPathInReopenMenu = false;
    int DefaultLineEndFormat = 1; // of new documents: 0 CR LF, 1 LF, 2 CR
    bool NewUtf8FilesWithBom = false; // new documents saved in UTF-8 begin with the byte-order mark
    TToolBarsSettings ToolBars;
    std::array<int, 4> BookmarkWidths = {100, 75, 50, 215};
    TSortingRecord Sorting;
    TWaitingBounds Waiting;
    bool ShowWritedTextInTemplatesList = true;
    TSystemSettings System;
    TNewsRecord News;
    TDBPluginRecord DBPlugins;
    std::uint16_t DefaultID = NoHighlighterID; // Highlighting/DefaultID
    TProjectTreeViewSettings ProjectTreeView;
    TInternalSettings Internal;
};

class TIniFile;

// Reads every key of the settings file into the record. Keys whose default is the current value
// of a window take the record's value as it stands as their default.
void ReadSettings(TIniFile &ini, TSettings &settings);
// Writes every key but the Internal ones and Editor/SimpleWordWrap, section by section, in one
// atomic write. ProxyPassword keys of older versions are removed. `pluginsLoaded`: whether the
// plug-ins are loaded (the database tool bar is then theirs to show).
void WriteSettings(TIniFile &ini, const TSettings &settings, bool pluginsLoaded);

// The settings records of the running program.
TSettings &Settings();
TEditorRecord &EditorSettings(); // Settings().Editor

// What the settings file needs of the main window, which keeps some of the values itself (its
// bounds, the lower tool window, the start-up documents, the encoding mode).
class TSettingsHost {
public:
    virtual ~TSettingsHost() = default;
    // Puts the window's current values into the record: before reading (they are the defaults of
    // their keys) and before writing.
    virtual void CollectSettings(TSettings &settings) = 0;
    // Applies the values that belong to the window, after reading.
    virtual void ApplySettings(const TSettings &settings) = 0;
    // Whether the plug-ins are loaded now.
    virtual bool PluginsLoaded() const { return false; }
};

// Reads the settings file into Settings() (a missing file or key gives the defaults), takes over a
// proxy password of an older version and lets the window apply its values.
void ReadFromIniFile(const QString &fileName, TSettingsHost &host);
// Writes the settings file from Settings() and the window's values, stores a changed proxy
// password, and logs "Settings in INI file saved." also when the write failed. Throws
// ETavlenError when the file cannot be written (the file on disk is then unchanged).
void SaveToIniFile(const QString &fileName, TSettingsHost &host);
