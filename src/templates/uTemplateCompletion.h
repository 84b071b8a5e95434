#pragma once
// Where a template goes and how it is laid out: the word before the caret that selects it, and
// the text that replaces that word, indented to the column where it starts, with the caret target
// that the first "|" marks.
#include <QString>

#include <functional>

using TCharTest = std::function<bool(QChar)>;

// The word typed before the caret (1-based column CaretX) on Line: empty when the line is empty,
// when the character at the caret is one of the command's word characters (the caret stands
// inside a word), or when the caret is more than one column beyond the line's end; otherwise the
// run of identifier characters that ends at the caret.
QString TemplateWordAt(const QString &line, int caretX, const TCharTest &isCommandWordChar,
                       const TCharTest &isIdentChar);

struct TCompletion {
    bool Insert = false;    // false: the text has nothing but blank lines
    QString Text;           // the lines joined with "\n"
    bool HasCaret = false;  // a "|" marked the caret's place
    int CaretLine = 0;      // 1-based line and column of the caret target
    int CaretColumn = 0;
};

// Lays out a template's text for insertion at (Column, Line), the first column of the replaced
// word: leading blank lines and one trailing blank line dropped, the first line's leading spaces
// removed from every line that starts with them, continuation lines indented with Indent (the
// characters before the insertion point, tabs kept and everything else a space), and the first
// "|" taken out as the caret target.
TCompletion PrepareCompletion(const QString &text, int column, int line, const QString &lineBefore);
