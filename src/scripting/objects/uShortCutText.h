#pragma once
// Shortcut texts as scripts and plug-ins write them: optional modifier prefixes in any order
// ("Shift+", "Ctrl+" or "^", "Alt+", ignoring case) and one key as menus show it: a letter or
// digit, "F1".."F12", or "BkSp", "Tab", "Esc", "Enter", "Space", "PgUp", "PgDn", "End", "Home",
// "Left", "Up", "Right", "Down", "Ins", "Del" (ignoring case).
#include <QKeyCombination>
#include <QString>

// The key combination of a text; an empty combination (key 0) when the text does not parse.
QKeyCombination TextToShortCut(const QString &text);
