#pragma once
// Applying the editor settings to an edit control.
#include "editor/uEnhancedSynEdit.h"
#include "settings/uSettings.h"

#include <QColor>

// The fixed options every edit control has.
inline constexpr TSynEditorOptions FixedEditorOptions =
    eoAltSetsColumnMode | eoDisableScrollArrows | eoKeepCaretX | eoScrollHintFollows | eoScrollPastEol |
    eoShowScrollHint | eoSmartTabDelete | eoTabsToSpaces | eoTrimTrailingSpaces;

// A settings colour as a Qt colour: 0x00BBGGRR, a system colour (0x80000000 + index) or none
// (an invalid colour).
QColor ColorFromTColor(TColor color);

// Applies the editor settings (font, carets, right edge, options, gutter, colours, tab width, undo
// depth, scrollable width) to one edit control, and what its environment holds: the window's
// command handler and, with GlobalBlock, the column mode of the "Column block" command.
void SetEditFromGlobal(TEnhancedSynEdit *edit);
