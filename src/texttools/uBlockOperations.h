#pragma once
// The block operations as pure functions: each one reads the lines it needs from a line source,
// takes the selection and returns one edit (the range to replace, its replacement and the
// selection afterwards), or nothing when there is nothing to change. The edit control applies the
// edit as one undoable step.
//
// Positions are 1-based: Line counts lines, Char counts characters in the line (a tab is one
// character). A text of N lines has N-1 line breaks; (Line, Length+1) is the end of a line and
// (Line+1, 1) the position after its line break.
#include "core/uBufferCoord.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class TSelectionMode { Normal, Line, Column };


struct TBlockSelection {
    TBufferCoord Begin; // never after End
    TBufferCoord End;
    TSelectionMode Mode = TSelectionMode::Normal;

    // The caret only: nothing selected (a column block of no width counts as nothing).
    bool IsEmpty() const;
    int LeftChar() const;  // column blocks: the leftmost column
    int RightChar() const; // column blocks: the column after the block
    static TBlockSelection Caret(TBufferCoord at);
    friend bool operator==(const TBlockSelection &, const TBlockSelection &) = default;
};

// Read access to the lines of a text (without their line breaks). An empty text is one empty line.
class ITextLines {
public:
    virtual ~ITextLines() = default;
    virtual int LineCount() const = 0;
    virtual QString Line(int line) const = 0; // 1-based
};

// Lines held in a string list.
class TStringLines : public ITextLines {
public:
    explicit TStringLines(QStringList lines) : m_lines(std::move(lines)) {}
    // Splits at CR LF, CR or LF; an empty text is one empty line.
    static TStringLines FromText(const QString &text);
    int LineCount() const override { return int(m_lines.size()); }
    QString Line(int line) const override { return m_lines.at(line - 1); }
    const QStringList &Lines() const { return m_lines; }
    QStringList &Lines() { return m_lines; }

private:
    QStringList m_lines;
};

// One replacement: the text from From up to (not including) To becomes Text; the line breaks in
// Text are those of the document. Selection is the selection afterwards.
struct TBlockEdit {
    TBufferCoord From;
    TBufferCoord To;
    QString Text;
    TBlockSelection Selection;
};

// Applies an edit to lines held in memory (the same as the edit control does); Eol is the line
// break the edit's text uses.
void ApplyBlockEdit(TStringLines &lines, const TBlockEdit &edit, const QString &eol);

// The text between two positions, lines joined by Eol.
QString TextBetween(const ITextLines &lines, TBufferCoord from, TBufferCoord to, const QString &eol);
// The selection of the whole text.
TBlockSelection WholeTextSelection(const ITextLines &lines);
// Where a text inserted at From ends.
TBufferCoord EndOfInsertedText(TBufferCoord from, const QString &text, const QString &eol);

// ----- case changes -----
enum class TCaseChange { Upper, Lower };
// Converts the selected text under the system locale. Column blocks convert the part of each line
// inside the block. Nothing when the selection is empty.
std::optional<TBlockEdit> ChangeCase(const ITextLines &lines, const TBlockSelection &sel, TCaseChange change,
                                     const QString &eol);
QString ChangeCaseOfText(const QString &text, TCaseChange change);

// ----- indent and unindent -----
// The lines a block indent works on: from the first selected line to the last, leaving out a last
// line where a normal selection ends at column 1.
void BlockLineRange(const TBlockSelection &sel, int &first, int &last);
// Inserts TabWidth spaces at column 1 of every selected line (at the block's left column of a
// column block); empty lines and lines that end before that column stay as they are.
std::optional<TBlockEdit> IndentBlock(const ITextLines &lines, const TBlockSelection &sel, int tabWidth,
                                      const QString &eol);
// Removes one level of indent at the same column: a tab, or up to TabWidth spaces. Nothing when no
// line has any indent there.
std::optional<TBlockEdit> UnindentBlock(const ITextLines &lines, const TBlockSelection &sel, int tabWidth,
                                        const QString &eol);

// ----- whole lines -----
// "Delete redundant spaces": start to column 1; end to the end of its line and then, when that
// line is not empty and not the last one, to column 1 of the next line.
TBlockSelection WidenForSpaces(const ITextLines &lines, const TBlockSelection &sel);
// "Insert to begin of line" (as the sort command): start to column 1; an end that is not at column
// 1 moves to column 1 of the next line, or to the end of the line when it is the last line.
TBlockSelection WidenToWholeLines(const ITextLines &lines, const TBlockSelection &sel);
// The lines of a whole-lines selection as a string list splits a text: a break at the very end
// does not start another line. EndsWithBreak tells whether the selected text ended with one.
QStringList SelectedLines(const ITextLines &lines, const TBlockSelection &sel, bool *endsWithBreak = nullptr);

// ----- delete redundant spaces -----
struct TSpaceDeletion {
    bool BeginOfLines = false;
    bool EndOfLines = false;
    bool InsideLines = false;
    bool Any() const { return BeginOfLines || EndOfLines || InsideLines; }
};
// One line: inside (runs of spaces between the words become one space, the blanks at both ends
// stay as as many spaces), then the begin, then the end. Blanks are all characters up to the space.
QString DeleteRedundantSpacesInLine(const QString &line, const TSpaceDeletion &where);
// The selection (all the text when nothing is selected) widened to whole lines, each line cleaned;
// the result ends with a line break exactly when the selected text did.
std::optional<TBlockEdit> DeleteRedundantSpaces(const ITextLines &lines, const TBlockSelection &sel,
                                                const TSpaceDeletion &where, const QString &eol);

// ----- insert to begin of line -----
enum class TPrefixKind { Text, Numbers, IndentChar };
enum class TIndentChar { Asterix, Plus, Sharp, Bullet, Quote };
struct TLinePrefixOptions {
    TPrefixKind Kind = TPrefixKind::Text;
    QString Text;
    qint64 StartValue = 1;
    bool LeadingZeros = false;
    bool SpaceAfterNumber = true;
    bool AlignToRight = false;
    TIndentChar IndentChar = TIndentChar::Bullet;
    bool SpaceAfterChar = true;
};
QChar IndentCharacter(TIndentChar kind);
// The text put before every line; empty means the lines are numbered.
QString LinePrefix(const TLinePrefixOptions &options);
// The numbers of Count lines, each with its alignment and the space after it.
QStringList LineNumbers(const TLinePrefixOptions &options, int count);
// The selection (all the text when nothing is selected) widened to whole lines, the prefix or the
// number before each line, every line followed by a line break.
std::optional<TBlockEdit> InsertToBeginOfLines(const ITextLines &lines, const TBlockSelection &sel,
                                               const TLinePrefixOptions &options, const QString &eol);
// Moves a non-empty text to the top of the history.
void AddToHistory(QStringList &history, const QString &text);

// ----- date, time and GUID -----
// The texts the insert commands put in: the locale's short date and a space, the long time and a
// space, a new GUID.
QString CurrentDateText();
QString CurrentTimeText();
QString NewGUIDText();
// Replaces the selection (a column block loses its columns; the text goes to its top left corner)
// by Text and leaves the caret after it.
TBlockEdit InsertTextAtSelection(const ITextLines &lines, const TBlockSelection &sel, const QString &text,
                                 const QString &eol);
