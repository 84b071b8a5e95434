#pragma once
// Applying the editor settings to an edit control, and the editor globals that the documents and
// the settings share.
#include "app/uEnhancedSynEdit.h"
#include "settings/uSettings.h"

#include <QColor>

// Settings of the editor commands kept outside the editor record.
struct TEditorGlobals {
    bool GlobalBlock = false;       // Editor/GlobalBlock: one column-block mode for all documents
    bool SimpleWordWrap = false;    // Editor/SimpleWordWrap: wrap while typing
    int DefaultLineEndFormat = 0;   // Editor/DefaultLineEndFormat: 0 CR LF, 1 LF, 2 CR
    int DefaultID = -1;             // Highlighting/DefaultID: -1 (or 65535) for none
    bool ColumnBlockChecked = false; // the state of the window's "Column block" command
    // The window's editor command handler, registered with every edit control.
    TSynCommandHandler CommandHandler;
};
TEditorGlobals &EditorGlobals();

// The fixed options every edit control has.
inline constexpr TSynEditorOptions FixedEditorOptions =
    eoAltSetsColumnMode | eoDisableScrollArrows | eoKeepCaretX | eoScrollHintFollows | eoScrollPastEol |
    eoShowScrollHint | eoSmartTabDelete | eoTabsToSpaces | eoTrimTrailingSpaces;

// A settings colour as a Qt colour: 0x00BBGGRR, a system colour (0x80000000 + index) or none
// (an invalid colour).
QColor ColorFromTColor(TColor color);

// Applies the editor settings (font, carets, right edge, options, gutter, colours, command handler,
// tab width, undo depth, scrollable width, column mode) to one edit control.
void SetEditFromGlobal(TEnhancedSynEdit *edit);
