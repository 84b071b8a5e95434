#pragma once
// Applying the editor settings to an edit control, and the editor globals that the documents and
// the settings share.
#include "editor/uEnhancedSynEdit.h"
#include "settings/uSettings.h"

#include <QColor>

// What the edit controls share with the main window.
struct TEditorGlobals {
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
