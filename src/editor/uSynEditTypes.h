#pragma once
// Types shared by the edit control and its users: positions, command numbers, status changes,
// marks and the document record.
#include "core/uBufferCoord.h"

#include <QString>

#include <cstdint>

class TEnhancedSynEdit;

// A position on the screen: 1-based column after tab expansion and 1-based row.
struct TDisplayCoord {
    int Column = 1;
    int Row = 1;
};

// Selection modes.
enum TSynSelectionMode { smNormal = 0, smLine = 1, smColumn = 2 };

// Line-break styles of a document.
enum TSynLineBreakStyle { lbsWindows = 0, lbsUnix = 1, lbsMacintosh = 2 };

// Status changes reported by OnStatusChange (a set of these bits).
enum TSynStatusChange : int {
    scAll = 1,
    scCaretX = 2,
    scCaretY = 4,
    scLeftChar = 8,
    scTopLine = 16,
    scInsertMode = 32,
    scModified = 64,
    scSelection = 128,
    scReadOnly = 256,
};

// Editor command numbers.
namespace eccmd {
inline constexpr int ecNone = 0;
inline constexpr int ecLeft = 1;
inline constexpr int ecRight = 2;
inline constexpr int ecUp = 3;
inline constexpr int ecDown = 4;
inline constexpr int ecWordLeft = 5;
inline constexpr int ecWordRight = 6;
inline constexpr int ecLineStart = 7;
inline constexpr int ecLineEnd = 8;
inline constexpr int ecPageUp = 9;
inline constexpr int ecPageDown = 10;
inline constexpr int ecEditorTop = 15;
inline constexpr int ecEditorBottom = 16;
inline constexpr int ecGotoXY = 17;
inline constexpr int ecSelection = 100; // added to a move command: the same move extending the selection
inline constexpr int ecSelLeft = 101;
inline constexpr int ecSelRight = 102;
inline constexpr int ecSelUp = 103;
inline constexpr int ecSelDown = 104;
inline constexpr int ecSelWordLeft = 105;
inline constexpr int ecSelWordRight = 106;
inline constexpr int ecSelLineStart = 107;
inline constexpr int ecSelLineEnd = 108;
inline constexpr int ecSelPageUp = 109;
inline constexpr int ecSelPageDown = 110;
inline constexpr int ecSelEditorTop = 115;
inline constexpr int ecSelEditorBottom = 116;
inline constexpr int ecSelGotoXY = 117;
inline constexpr int ecSelectAll = 199;
inline constexpr int ecScrollUp = 211;
inline constexpr int ecScrollDown = 212;
inline constexpr int ecInsertMode = 221;
inline constexpr int ecOverwriteMode = 222;
inline constexpr int ecToggleMode = 223;
inline constexpr int ecNormalSelect = 231;
inline constexpr int ecColumnSelect = 232;
inline constexpr int ecLineSelect = 233;
inline constexpr int ecMatchBracket = 250;
inline constexpr int ecGotoMarker0 = 301; // .. 310
inline constexpr int ecSetMarker0 = 351;  // .. 360
inline constexpr int ecContextHelp = 490;
inline constexpr int ecDeleteLastChar = 501;
inline constexpr int ecDeleteChar = 502;
inline constexpr int ecDeleteWord = 503;
inline constexpr int ecDeleteLastWord = 504;
inline constexpr int ecDeleteBOL = 505;
inline constexpr int ecDeleteEOL = 506;
inline constexpr int ecDeleteLine = 507;
inline constexpr int ecClearAll = 508;
inline constexpr int ecLineBreak = 509;
inline constexpr int ecInsertLine = 510;
inline constexpr int ecChar = 511;
inline constexpr int ecString = 512; // Data points to a QString
inline constexpr int ecUndo = 601;
inline constexpr int ecRedo = 602;
inline constexpr int ecCut = 603;
inline constexpr int ecCopy = 604;
inline constexpr int ecPaste = 605;
inline constexpr int ecBlockIndent = 610;
inline constexpr int ecBlockUnindent = 611;
inline constexpr int ecTab = 612;
inline constexpr int ecShiftTab = 613;
inline constexpr int ecUpperCase = 620;
inline constexpr int ecLowerCase = 621;
} // namespace eccmd

// A mark of the gutter: bookmarks 0-9 are the marks with IsBookmark set.
struct TSynEditMark {
    int Line = 0;
    int Char = 0;
    int BookmarkNumber = -1;
    bool IsBookmark = false;
};

// Search and replace options (a set of these bits).
enum TSynSearchOption : int {
    ssoMatchCase = 1,
    ssoWholeWord = 2,
    ssoBackwards = 4,
    ssoEntireScope = 8,
    ssoSelectedOnly = 16,
    ssoReplace = 32,
    ssoReplaceAll = 64,
    ssoPrompt = 128,
};
// Answers to the replace question (OnReplaceText).
enum TSynReplaceAction { raCancel = 0, raSkip = 1, raReplace = 2, raReplaceAll = 3 };

// The search engine shared by the edit controls: plain text, or regular expressions.
struct TSynSearchEngine {
    bool RegularExpressions = false;
};

// The highlighter of an edit control; the highlighter engine defines it.
class TSynCustomHighlighter;
