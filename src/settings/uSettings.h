#pragma once
// The settings store: the settings records and globals, one field per key of the settings file.
// The store reads them once at start and writes them at shut-down and on "Save settings now".
#include <QString>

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
    QString FontName = QStringLiteral("Courier New");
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

// The settings records of the running program.
TEditorRecord &EditorSettings();
