#pragma once
// Texts of the text tools: block operations, their dialogs and the template inputs dialog.
namespace msg {

// Action categories
inline constexpr const char *CatBlockOperations = "Block Operations";
inline constexpr const char *CatSpecial = "Special";
inline constexpr const char *CatEdit = "Edit";

// Block operations
inline constexpr const char *ActBlockUpperCase = "Block to UPPER";
inline constexpr const char *ActBlockUpperCaseHint = "Convert the selected block to upper case";
inline constexpr const char *ActBlockLowerCase = "Block to lower";
inline constexpr const char *ActBlockLowerCaseHint = "Convert the selected block to lower case";
inline constexpr const char *ActIndentBlock = "Increase block";
inline constexpr const char *ActIndentBlockHint = "Indent the selected lines";
inline constexpr const char *ActUnindentBlock = "Decrease block";
inline constexpr const char *ActUnindentBlockHint = "Unindent the selected lines";
inline constexpr const char *ActDeleteRedundantSpaces = "Delete redundant spaces...";
inline constexpr const char *ActDeleteRedundantSpacesHint =
    "Delete spaces at the begin, at the end or inside the selected lines";
inline constexpr const char *ActCharToBeginOfLine = "Insert to begin of line...";
inline constexpr const char *ActCharToBeginOfLineHint =
    "Insert a text, a number or an indent char at the begin of the selected lines";
inline constexpr const char *ActInsertDate = "Insert current date";
inline constexpr const char *ActInsertDateHint = "Insert the current date at the cursor";
inline constexpr const char *ActInsertTime = "Insert current time";
inline constexpr const char *ActInsertTimeHint = "Insert the current time at the cursor";
inline constexpr const char *ActInsertGUID = "Insert GUID";
inline constexpr const char *ActInsertGUIDHint = "Insert a new GUID at the cursor";

inline constexpr const char *AskUpperWholeText = "Upper whole text?";
inline constexpr const char *AskLowerWholeText = "Lower whole text?";

// "Space's deletion" dialog
inline constexpr const char *SpacesCaption = "Space's deletion";
inline constexpr const char *SpacesWhereDelete = "Where delete";
inline constexpr const char *SpacesBeginOfLines = "Begin of lines";
inline constexpr const char *SpacesEndOfLines = "End of lines";
inline constexpr const char *SpacesInsideLines = "Inside lines";

// "Insert on begin of line" dialog
inline constexpr const char *PrefixCaption = "Insert on begin of line";
inline constexpr const char *PrefixText = "Text";
inline constexpr const char *PrefixNumbers = "Numbers";
inline constexpr const char *PrefixStartValue = "Start value:";
inline constexpr const char *PrefixLeadingZeros = "Leading zeros";
inline constexpr const char *PrefixSpaceAfterNumber = "Space after number";
inline constexpr const char *PrefixAlignToRight = "Align to right";
inline constexpr const char *PrefixIndentChar = "Indent char";
inline constexpr const char *PrefixTypeOfIndent = "Type of indent";
inline constexpr const char *PrefixAsterix = "* (asterix)";
inline constexpr const char *PrefixPlus = "+ (plus)";
inline constexpr const char *PrefixSharp = "# (sharp)";
inline constexpr const char *PrefixBullet = "\u2022 (bullet)";
inline constexpr const char *PrefixQuote = "> (quote)";
inline constexpr const char *PrefixPlaceSpaceAfterChar = "Place space after char";
inline constexpr const char *PrefixBadStartValue = "Start value must be a whole number from 0 to 999999999.";

// Template inputs dialog
inline constexpr const char *InputsCaption = "Template's Inputs";

// Buttons of the dialogs
// The dialog buttons "OK" and "Cancel" are the shared ButtonOK / ButtonCancel of msgApp.h.

} // namespace msg
