#pragma once
// A highlighter driven by a table: keyword groups, line comments, delimited blocks (block
// comments, strings, directives), a preprocessor character, number and variable prefixes. Most
// languages of the registry are one such table; the others have tokenizers of their own.
#include "highlighters/uSynHighlighter.h"

#include <utility>
#include <vector>

// A delimited run: a block comment, a string, a directive. Blocks are tried in their order, so
// longer openers ("/**", "'''") come before shorter ones.
struct TSynBlockDef {
    QString Open;
    QString Close;
    QString Attribute;
    QChar Escape = QChar();    // an escape character skips the character after it
    bool Doubled = false;      // the closer written twice stands for itself ('it''s')
    bool MultiLine = true;     // false: the run ends with its line
    bool Nested = false;       // openers inside nest (Progress comments)
    bool AtLineStart = false;  // only as the first non-blank of a line
};

struct TSynLanguageDef {
    QString Component;
    QString Language;
    QString Filter;
    bool CaseSensitive = false;
    // Every attribute of the language, in the order the settings keep them.
    QStringList Attributes;
    // (attribute, blank-separated words)
    std::vector<std::pair<QString, QString>> Keywords;
    QStringList LineComments;         // comment to the end of the line, anywhere
    QStringList LineCommentsAtStart;  // only as the first non-blank of a line
    QString CommentWords;             // words that turn the rest of the line into a comment
    std::vector<TSynBlockDef> Blocks;
    QChar Preprocessor = QChar();     // as the first non-blank: the line is a directive
    QString PreprocessorAttribute = QStringLiteral("Preprocessor");
    QStringList NumberPrefixes;       // "$" (Pascal hex), "&H" (Basic hex)
    QString VariablePrefixes;         // "$" (AWK fields), "@" (SQL variables)
    QString IdentExtra;               // identifier characters besides letters, digits and '_'
    bool PascalCharCodes = false;     // #13, #$0A are character constants
    bool CppRawStrings = false;       // R"delim(...)delim", over lines
    bool RegexLiterals = false;       // /.../flags where an operand may start (JavaScript, AWK)
    QChar DigitSeparator = QChar();   // between digits of a number (C++ 1'000'000)
};

// Default look of an attribute by its name.
TSynHighlighterAttribute DefaultAttributeLook(const QString &name);

class TSynGenericSyn : public TSynCustomHighlighter {
    Q_OBJECT
public:
    explicit TSynGenericSyn(const TSynLanguageDef &def);

    bool IsIdentChar(QChar c) const override;
    int TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const override;

protected:
    // Takes a new table (the attributes of the constructor's table stay).
    void Compile(const TSynLanguageDef &def);
    // Replaces the keyword groups (the attributes stay).
    void SetKeywords(const std::vector<std::pair<QString, QString>> &keywords);

private:
    struct Block {
        TSynBlockDef Def;
        int Attr;
    };
    int attr(const QString &name) const;
    // Scans a block body from Pos; returns the end position and sets Depth (0 = closed).
    int scanBlock(const Block &b, QStringView line, int pos, int &depth) const;
    // Styles a directive (or its continuation) from From to the end of the line; returns the range.
    int directive(QStringView line, int from, TSynTokenList &tokens) const;

    TSynLanguageDef m_def;
    TKeywordTable m_keywords;
    TKeywordTable m_commentWords;
    std::vector<Block> m_blocks;
    int m_comment, m_identifier, m_number, m_space, m_string, m_symbol, m_preprocessor, m_variable;
    int m_directiveComment = -1; // the block comment a directive line may leave open
    int m_reserved = -1;
};
