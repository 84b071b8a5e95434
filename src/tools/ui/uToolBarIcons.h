#pragma once
// Pictures for the tool-bar buttons on a desktop whose icon theme lacks them (or has none): small
// drawings of the usual symbols, so that no button falls back to a long caption.
#include <QIcon>
#include <QString>

// The drawing for a kind of button: "save-all", "print", "print-preview", "cut", "copy", "paste",
// "news", "find", "find-replace", "find-again", "compile", "compile-run"; a null icon for others.
QIcon ToolBarGlyph(const QString &kind);
