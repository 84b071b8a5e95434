#include "scripting/jscript/uJsDialect.h"

#include <QSet>

#include <map>
#include <vector>

namespace {

// Punct tokens are single characters except "=>", so "===" arrives as three tokens; Literal covers
// numbers, strings, templates and regular expressions.
enum class TTokKind { Name, Punct, Literal };

struct TTok {
    TTokKind Kind;
    // Pos and Len index the text the lexer ran on.
    qsizetype Pos;
    qsizetype Len;
    bool LineBefore; // a line break between the previous token and this one
};

bool IsNameStart(QChar c)
{
    // Every character from 0x80 up counts, so non-ASCII names are read whole.
    return c.isLetter() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

bool IsNamePart(QChar c)
{
    return IsNameStart(c) || c.isDigit();
}

// Words after which a slash starts a regular expression rather than a division.
bool KeywordBeforeExpression(QStringView w)
{
    // After ')' or any name other than these, a slash divides: "a / b" as against "return /x/".
    static const char *const words[] = {"return", "typeof", "instanceof", "in", "of", "new", "delete",
                                        "void", "throw", "case", "do", "else", "yield", "await"};
    for (const char *k : words)
        if (w == QLatin1String(k)) return true;
    return false;
}

bool IsReserved(QStringView w)
{
    // Words that can't be labels; they also tell "break label" apart from "break" followed by
    // another statement on the same line.
    static const char *const words[] = {
        "break", "case", "catch", "class", "const", "continue", "debugger", "default", "delete", "do",
        "else", "export", "extends", "finally", "for", "function", "if", "import", "in", "instanceof",
        "new", "return", "super", "switch", "this", "throw", "try", "typeof", "var", "void", "while",
        "with", "let", "yield", "await", "true", "false", "null", "static"};
    for (const char *k : words)
        if (w == QLatin1String(k)) return true;
    return false;
}

class TLexer {
public:
    explicit TLexer(const QString &s) : m_s(s) {}

    // Line breaks are CR, LF, U+2028 and U+2029; any of them, in space or inside a block comment,
    // sets line, which the next token takes and clears.
    std::vector<TTok> Run()
    {
        std::vector<TTok> out;
        const qsizetype n = m_s.size();
        qsizetype i = 0;
        bool line = false;
        while (i < n) {
            const QChar c = m_s[i];
            if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)) {
                line = true;
                ++i;
                continue;
            }
            if (c.isSpace()) {
                ++i;
                continue;
            }
            // The line break ending a line comment is left for the next round, so it still sets
            // line.
            if (c == u'/' && i + 1 < n && m_s[i + 1] == u'/') {
                while (i < n && m_s[i] != u'\n' && m_s[i] != u'\r') ++i;
                continue;
            }
            if (c == u'/' && i + 1 < n && m_s[i + 1] == u'*') {
                const qsizetype end = m_s.indexOf(QLatin1String("*/"), i + 2);
                const qsizetype stop = end < 0 ? n : end + 2;
                for (qsizetype k = i; k < stop; ++k)
                    if (m_s[k] == u'\n' || m_s[k] == u'\r') line = true;
                i = stop;
                continue;
            }
            const qsizetype start = i;
            TTokKind kind = TTokKind::Punct;
            if (IsNameStart(c)) {
                while (i < n && IsNamePart(m_s[i])) ++i;
                kind = TTokKind::Name;
            } else if (c.isDigit() || (c == u'.' && i + 1 < n && m_s[i + 1].isDigit())) {
                // A number runs over letters, digits, dots and '_', plus a sign right after 'e' or
                // 'E': "1e-5" and "0x1F" are single tokens.
                while (i < n && (m_s[i].isLetterOrNumber() || m_s[i] == u'.' || m_s[i] == u'_' ||
                                 ((m_s[i] == u'+' || m_s[i] == u'-') && (m_s[i - 1] == u'e' || m_s[i - 1] == u'E'))))
                    ++i;
                kind = TTokKind::Literal;
            } else if (c == u'"' || c == u'\'') {
                i = SkipString(i);
                kind = TTokKind::Literal;
            } else if (c == u'`') {
                i = SkipTemplate(i);
                kind = TTokKind::Literal;
            } else if (c == u'/' && SlashStartsRegExp(out)) {
                i = SkipRegExp(i);
                kind = TTokKind::Literal;
            } else if (c == u'=' && i + 1 < n && m_s[i + 1] == u'>') {
                i += 2;
            } else {
                ++i;
            }
            out.push_back({kind, start, i - start, line});
            line = false;
        }
        return out;
    }

private:
    // Runs from the opening quote to just past the closing one; an unterminated string stops at a
    // line break, which it includes, or at the end of the text.
    qsizetype SkipString(qsizetype i) const
    {
        const QChar quote = m_s[i++];
        while (i < m_s.size() && m_s[i] != quote && m_s[i] != u'\n') i += m_s[i] == u'\\' ? 2 : 1;
        return std::min(i + 1, m_s.size());
    }

    // A ${...} part is skipped by brace depth from its '{', with strings and nested templates
    // inside skipped whole so their braces don't count; scanning resumes after the matching '}'.
    qsizetype SkipTemplate(qsizetype i) const
    {
        ++i;
        while (i < m_s.size() && m_s[i] != u'`') {
            if (m_s[i] == u'\\') {
                i += 2;
            } else if (m_s[i] == u'$' && i + 1 < m_s.size() && m_s[i + 1] == u'{') {
                int depth = 0;
                for (i += 1; i < m_s.size(); ++i) {
                    if (m_s[i] == u'{') ++depth;
                    else if (m_s[i] == u'}' && --depth == 0) break;
                    else if (m_s[i] == u'"' || m_s[i] == u'\'') i = SkipString(i) - 1;
                    else if (m_s[i] == u'`') i = SkipTemplate(i) - 1;
                }
                ++i;
            } else {
                ++i;
            }
        }
        // The index after the closing backtick, or the text length if there is none.
        return std::min(i + 1, m_s.size());
    }

    // Inside a character class '/' does not end the pattern, a backslash skips the next character,
    // a line break stops an unterminated pattern, and trailing flags such as "gi" belong to the
    // token.
    qsizetype SkipRegExp(qsizetype i) const
    {
        bool inClass = false;
        for (++i; i < m_s.size() && m_s[i] != u'\n'; ++i) {
            const QChar c = m_s[i];
            if (c == u'\\') ++i;
            else if (c == u'[') inClass = true;
            else if (c == u']') inClass = false;
            else if (c == u'/' && !inClass) break;
        }
        ++i;
        while (i < m_s.size() && IsNamePart(m_s[i])) ++i;
        return std::min(i, m_s.size());
    }

    // At the start a slash opens a pattern; after a literal or ')' ']' '}' it divides; after a
    // name only KeywordBeforeExpression's words make it a pattern; after other punctuation, such
    // as '=' or '(', it opens one.
    bool SlashStartsRegExp(const std::vector<TTok> &out) const
    {
        if (out.empty()) return true;
        const TTok &t = out.back();
        const QStringView text = QStringView(m_s).mid(t.Pos, t.Len);
        if (t.Kind == TTokKind::Literal) return false;
        if (t.Kind == TTokKind::Name) return KeywordBeforeExpression(text);
        return text != QLatin1String(")") && text != QLatin1String("]") && text != QLatin1String("}");
    }

    const QString &m_s;
};

// What an open brace, parenthesis or statement without braces belongs to.
enum class TCtx {
    Block,     // a statement block
    Loop,      // the braced body of a loop
    LoopStmt,  // the body of a loop without braces, up to the end of its statement
    Switch,    // the body of a switch
    Label,     // a labelled statement that is not a loop, without braces
    LabelBlock,// the braced body of such a labelled statement
    Function,  // a function or class body: breaks do not cross it
    Object,    // an object literal
    // an open parenthesis: a ')' pops frames up to it
    Paren,
};

struct TFrame {
    TFrame(TCtx kind, qsizetype keywordPos = -1, QString label = {})
        : Kind(kind), KeywordPos(keywordPos), Label(std::move(label)) {}
    TCtx Kind;
    // An index into the source text, -1 for frames not tied to a keyword.
    qsizetype KeywordPos = -1; // of a loop or switch: where a label is put
    QString Label;             // a loop's or switch's own label
};

class TRepair {
public:
    // The text is held by reference, so it must outlive the object; the tokens are lexed once
    // here.
    explicit TRepair(const QString &s) : m_s(s), m_t(TLexer(s).Run()) {}

    QString Run()
    {
        // Each token is stepped once, in order; inserts are applied from the highest position down
        // so each leaves the positions below it valid, and inserts at one position keep the order
        // they were added in.
        for (size_t i = 0; i < m_t.size(); ++i) Step(i);
        if (m_inserts.empty()) return m_s;
        QString out = m_s;
        for (auto it = m_inserts.rbegin(); it != m_inserts.rend(); ++it) out.insert(it->first, it->second);
        return out;
    }

private:
    // Past the end Text is empty and Is and IsName are false, so lookahead such as Is(i + 1, "{")
    // needs no bounds check.
    QStringView Text(size_t i) const { return i < m_t.size() ? QStringView(m_s).mid(m_t[i].Pos, m_t[i].Len) : QStringView(); }
    bool Is(size_t i, const char *text) const { return i < m_t.size() && Text(i) == QLatin1String(text); }
    bool IsName(size_t i) const { return i < m_t.size() && m_t[i].Kind == TTokKind::Name; }

    // Whether token I (a name followed by a colon) starts a labelled statement.
    bool StartsLabel(size_t i) const
    {
        // A name before ':' is a label only where a statement can start, which rules out object
        // keys as in "{a: 1}" and the ':' of "c ? a : b".
        if (!IsName(i) || !Is(i + 1, ":") || IsReserved(Text(i))) return false;
        if (i == 0) return true;
        if (m_labelColons.contains(i - 1) || m_caseColons.contains(i - 1)) return true;
        // The statement of a loop, if or else without braces.
        if (m_lastParenEnd == i - 1 && m_lastParen.Kind != TCtx::Function) return true;
        const QStringView prev = Text(i - 1);
        if (prev == QLatin1String(";") || prev == QLatin1String("}") || prev == QLatin1String("else") ||
            prev == QLatin1String("do"))
            return true;
        // A '{' opening an object literal gives an object key; any other '{' opens statements.
        if (prev == QLatin1String("{")) return m_stack.empty() || m_stack.back().Kind != TCtx::Object;
        return false;
    }

    bool IsDo(const TFrame &frame) const
    {
        // A loop frame's KeywordPos points at its keyword in the source, so the two characters
        // "do" mark a do loop.
        return frame.KeywordPos >= 0 && QStringView(m_s).mid(frame.KeywordPos, 2) == QLatin1String("do");
    }

    bool IsLoopKeyword(size_t i) const
    {
        if (Is(i, "for") || Is(i, "do") || Is(i, "switch")) return true;
        // The while ending a do loop is its trailer, not a new loop.
        return Is(i, "while") && !m_doWhileTrailer;
    }

    // The statement ended: the contexts without braces that it closes go.
    void EndStatement()
    {
        while (!m_stack.empty() && (m_stack.back().Kind == TCtx::Label || m_stack.back().Kind == TCtx::LoopStmt)) {
            // Closing a braceless do body means the next while is its trailer.
            if (m_stack.back().Kind == TCtx::LoopStmt && IsDo(m_stack.back())) m_doWhileTrailer = true;
            m_stack.pop_back();
        }
    }

    // Gives the loop's own label, or makes one from m_made ("__tavlenLoop1", "__tavlenLoop2", ...)
    // and inserts "name: " before the keyword; storing it in the frame lets later breaks of the
    // same loop reuse it.
    QString LabelFor(TFrame &frame)
    {
        if (!frame.Label.isEmpty()) return frame.Label;
        const QString name = QStringLiteral("__tavlenLoop%1").arg(++m_made);
        m_inserts.insert({frame.KeywordPos, name + QStringLiteral(": ")});
        frame.Label = name;
        return name;
    }

    void Break(size_t i)
    {
        // A label on the same line makes it a labelled break already.
        if (IsName(i + 1) && !m_t[i + 1].LineBefore && !IsReserved(Text(i + 1))) return;
        // Walking outward, a break with no label frame between it and the nearest loop or switch
        // is left alone; crossing one appends that loop's label, so "for (;;) { a: { break; } }"
        // becomes "__tavlenLoop1: for (;;) { a: { break __tavlenLoop1; } }"; a function or object
        // boundary, or no loop at all, leaves the break as it is.
        bool insideLabel = false;
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            switch (it->Kind) {
            case TCtx::Label: case TCtx::LabelBlock: insideLabel = true; break;
            case TCtx::Loop: case TCtx::LoopStmt: case TCtx::Switch: {
                if (!insideLabel) return;
                const QString label = LabelFor(*it);
                m_inserts.insert({m_t[i].Pos + m_t[i].Len, QLatin1Char(' ') + label});
                return;
            }
            case TCtx::Function: case TCtx::Object: return;
            case TCtx::Block: case TCtx::Paren: break;
            }
        }
    }

    // Classifies a '{' by the token before it; when nothing below matches it is an object literal,
    // as after '=', '(', ',' or return.
    void OpenBrace(size_t i)
    {
        TFrame frame{TCtx::Object};
        const QStringView prev = i > 0 ? Text(i - 1) : QStringView();
        if (i == 0 || prev == QLatin1String(";") || prev == QLatin1String("}") || prev == QLatin1String("else") ||
            prev == QLatin1String("try") || prev == QLatin1String("finally")) {
            frame.Kind = TCtx::Block;
        } else if (prev == QLatin1String("{")) {
            frame.Kind = !m_stack.empty() && m_stack.back().Kind == TCtx::Object ? TCtx::Object : TCtx::Block;
        } else if (prev == QLatin1String("=>")) {
            frame.Kind = TCtx::Function;
        } else if (m_labelColons.contains(i - 1)) {
            frame.Kind = TCtx::LabelBlock;
        } else if (prev == QLatin1String("do")) {
            // The do frame waited in m_pendingLoop because '{' followed the do.
            frame = m_pendingLoop;
            frame.Kind = TCtx::Loop;
        } else if (prev == QLatin1String(")") && m_lastParenEnd == i - 1) {
            // The ')' just before closed a head recorded in m_parenOwner: a loop head gives a loop
            // body, an if, catch or with head a block, a switch head the switch body, and any
            // other parenthesis a function body.
            frame = m_lastParen;
            if (frame.Kind == TCtx::LoopStmt) frame.Kind = TCtx::Loop;
        } else if (prev == QLatin1String(")")) {
            // A ')' that was not the last head handled is taken as closing a parameter list.
            frame.Kind = TCtx::Function;
        } else if (IsName(i - 1) && !IsReserved(prev)) {
            // class Name { ... } or class ... extends Base { ... }
            if (i >= 2 && (Is(i - 2, "class") || Is(i - 2, "extends"))) frame.Kind = TCtx::Function;
        } else if (prev == QLatin1String("class")) {
            frame.Kind = TCtx::Function;
        }
        m_stack.push_back(frame);
    }

    void CloseBrace(size_t i)
    {
        // Braceless frames still open inside the braces close with them.
        while (!m_stack.empty() && (m_stack.back().Kind == TCtx::Label || m_stack.back().Kind == TCtx::LoopStmt ||
                                    m_stack.back().Kind == TCtx::Paren))
            m_stack.pop_back();
        if (m_stack.empty()) return;
        const TFrame closed = m_stack.back();
        m_stack.pop_back();
        // An object or function body sits inside an expression or declaration, so its '}' ends no
        // statement here.
        if (closed.Kind == TCtx::Object || closed.Kind == TCtx::Function) return;
        // After a do body's '}' the while is its trailer and must not be read as a new loop.
        if (closed.Kind == TCtx::Loop && IsDo(closed) && Is(i + 1, "while")) {
            m_doWhileTrailer = true;
            return;
        }
        // The braced body ends its statement unless the statement goes on.
        if (!Is(i + 1, "else") && !Is(i + 1, "catch") && !Is(i + 1, "finally")) EndStatement();
    }

    // Names drive labels, breaks, loop keywords and case; punctuation drives the frame stack;
    // literals change no state.
    void Step(size_t i)
    {
        const QStringView t = Text(i);
        if (m_t[i].Kind == TTokKind::Name) {
            // Recording the colon lets OpenBrace give a following '{' a LabelBlock and lets
            // StartsLabel accept a label chained after it; a label on a braceless statement that
            // is not a loop pushes a Label frame, which EndStatement pops when that statement
            // ends.
            if (StartsLabel(i)) {
                m_labelColons.insert(i + 1);
                // The label of a loop (the last of a chain) names it.
                if (IsLoopKeyword(i + 2)) m_nextLoopLabel = t.toString();
                else if (!StartsLabel(i + 2) && !Is(i + 2, "{")) m_stack.push_back({TCtx::Label});
                return;
            }
            if (t == QLatin1String("break")) {
                Break(i);
                return;
            }
            if (IsLoopKeyword(i)) {
                // Each loop or switch keyword makes a frame at its position, taking the label set
                // just before it, if any.
                TFrame frame{t == QLatin1String("switch") ? TCtx::Switch : TCtx::LoopStmt, m_t[i].Pos, m_nextLoopLabel};
                m_nextLoopLabel.clear();
                // A braceless do body starts at once; other loops wait in m_pendingLoop for their
                // '(' or '{'.
                if (t == QLatin1String("do")) {
                    if (Is(i + 1, "{")) m_pendingLoop = frame;
                    else m_stack.push_back(frame);
                } else {
                    m_pendingLoop = frame;
                }
                return;
            }
            // A while reaching this line is a do loop's trailer, since any other while returned
            // above as a loop keyword.
            if (t == QLatin1String("while")) m_doWhileTrailer = false;
            // The next ':' directly inside this switch closes the case label.
            if (t == QLatin1String("case") && !m_stack.empty() && m_stack.back().Kind == TCtx::Switch) m_caseOpen = true;
            if (t == QLatin1String("default") && Is(i + 1, ":")) m_caseColons.insert(i + 1);
            // A pending loop label only names a loop keyword that comes right after it.
            m_nextLoopLabel.clear();
            return;
        }
        if (m_t[i].Kind != TTokKind::Punct) return;
        if (t == QLatin1String(":") && m_caseOpen && !m_stack.empty() && m_stack.back().Kind == TCtx::Switch) {
            m_caseOpen = false;
            m_caseColons.insert(i);
        } else if (t == QLatin1String("(")) {
            TFrame paren{TCtx::Paren};
            // The '(' right after the pending loop's own keyword belongs to that loop; comparing
            // positions keeps a do's while trailer from matching its do frame.
            if (i > 0 && (Is(i - 1, "for") || Is(i - 1, "while") || Is(i - 1, "switch")) && m_pendingLoop.KeywordPos == m_t[i - 1].Pos) {
                paren.KeywordPos = m_pendingLoop.KeywordPos;
                paren.Label = m_pendingLoop.Label;
                m_parenOwner.push_back(m_pendingLoop);
            } else if (i > 0 && (Is(i - 1, "if") || Is(i - 1, "catch") || Is(i - 1, "with"))) {
                // Heads of if, catch and with own a block; every other parenthesis, such as a
                // call, a grouping or a parameter list, counts as owned by a function.
                m_parenOwner.push_back({TCtx::Block});
            } else {
                m_parenOwner.push_back({TCtx::Function});
            }
            m_stack.push_back(paren);
        } else if (t == QLatin1String(")")) {
            while (!m_stack.empty() && m_stack.back().Kind != TCtx::Paren) {
                if (m_stack.back().Kind == TCtx::Function || m_stack.back().Kind == TCtx::Object ||
                    m_stack.back().Kind == TCtx::Block)
                    break; // unbalanced text: leave it to the engine's parser
                m_stack.pop_back();
            }
            if (!m_stack.empty() && m_stack.back().Kind == TCtx::Paren) m_stack.pop_back();
            // A ')' with no recorded '(' falls back to a function owner.
            m_lastParen = m_parenOwner.empty() ? TFrame{TCtx::Function} : m_parenOwner.back();
            if (!m_parenOwner.empty()) m_parenOwner.pop_back();
            // StartsLabel and OpenBrace compare the next token's index with this.
            m_lastParenEnd = i;
            // A loop whose body has no braces: the body is the next statement.
            if (m_lastParen.Kind == TCtx::LoopStmt && !Is(i + 1, "{") && !Is(i + 1, ";")) m_stack.push_back(m_lastParen);
            else if (m_lastParen.Kind == TCtx::Switch && !Is(i + 1, "{")) m_lastParen = {TCtx::Block};
        } else if (t == QLatin1String("{")) {
            OpenBrace(i);
        } else if (t == QLatin1String("}")) {
            CloseBrace(i);
        } else if (t == QLatin1String(";")) {
            // A ';' outside parentheses ends any pending do-while trailer and the statement; a ';'
            // inside a for head ends neither.
            if (m_doWhileTrailer && !m_stack.empty() && m_stack.back().Kind != TCtx::Paren) m_doWhileTrailer = false;
            if (m_stack.empty() || m_stack.back().Kind != TCtx::Paren) EndStatement();
        }
    }

    const QString &m_s;
    std::vector<TTok> m_t;
    std::vector<TFrame> m_stack;
    // Owners of the open parentheses, innermost last, pushed at '(' and popped at ')'.
    std::vector<TFrame> m_parenOwner;
    // The frame of the latest loop or switch keyword, waiting for its '(' or '{'.
    TFrame m_pendingLoop{TCtx::Block};
    TFrame m_lastParen{TCtx::Block};
    // Token index of the last ')' handled; size_t(-1) before any.
    size_t m_lastParenEnd = size_t(-1);
    QString m_nextLoopLabel;
    // Token indexes of the colons that end labels.
    QSet<size_t> m_labelColons;
    QSet<size_t> m_caseColons; // the colons of case and default
    bool m_caseOpen = false;
    bool m_doWhileTrailer = false;
    // Count of labels made so far, numbering the generated names.
    int m_made = 0;
    // Text position to inserted text; several at one position keep their order.
    std::multimap<qsizetype, QString> m_inserts;
};

} // namespace

// Only breaks inside labelled statements that sit in a loop or switch get a label, and each such
// loop gets at most one label before its keyword.
QString RepairLabelledBreaks(const QString &source)
{
    // Only a text with a labelled statement and a break can need it.
    if (!source.contains(u':') || !source.contains(QLatin1String("break"))) return source;
    return TRepair(source).Run();
}

// Number tokens that start with '0' and have only digits become their decimal value, "010"
// becoming "8" and "08" staying 8 as "8", while "0x1F", "0.5" and a single "0" stay; strings with
// octal escapes are rewritten, and all other tokens, templates included, are copied as they are.
QString RepairLegacyOctal(const QString &source)
{
    const std::vector<TTok> tokens = TLexer(source).Run();
    QString out;
    qsizetype copied = 0;
    for (const TTok &t : tokens) {
        if (t.Kind == TTokKind::Literal && (source[t.Pos] == u'"' || source[t.Pos] == u'\'')) {
            // Octal escapes in strings ("\101" is "A") become \u escapes.
            const QStringView text = QStringView(source).mid(t.Pos, t.Len);
            if (!text.contains(u'\\')) continue;
            QString fixed;
            bool changed = false;
            for (qsizetype k = 0; k < text.size(); ++k) {
                const QChar c = text[k];
                // A backslash at the very end of the token is copied as it is.
                if (c != u'\\' || k + 1 >= text.size()) {
                    fixed += c;
                    continue;
                }
                const QChar d = text[k + 1];
                const bool octalDigit = d >= u'0' && d <= u'7';
                const bool nextDigit = k + 2 < text.size() && text[k + 2] >= u'0' && text[k + 2] <= u'9';
                // A backslash before any other character, such as "\\" or "\n", is copied with
                // that character, so an escaped backslash never starts an octal escape; "\0" not
                // followed by a digit stays as the null escape.
                if (!octalDigit || (d == u'0' && !nextDigit)) {
                    fixed += c;
                    fixed += d;
                    ++k;
                    continue;
                }
                int value = 0, used = 0;
                const int most = d <= u'3' ? 3 : 2;
                while (used < most && k + 1 + used < text.size() && text[k + 1 + used] >= u'0' &&
                       text[k + 1 + used] <= u'7')
                    value = value * 8 + (text[k + 1 + used++].unicode() - '0');
                fixed += QStringLiteral("\\u%1").arg(value, 4, 16, QLatin1Char('0'));
                k += used;
                changed = true;
            }
            if (!changed) continue;
            // The text since the last change is copied, then the rewritten token; copied marks
            // where the source resumes.
            out += QStringView(source).mid(copied, t.Pos - copied);
            out += fixed;
            copied = t.Pos + t.Len;
            continue;
        }
        if (t.Kind != TTokKind::Literal || t.Len < 2 || source[t.Pos] != u'0') continue;
        const QStringView text = QStringView(source).mid(t.Pos, t.Len);
        // All octal digits: an octal number; with an 8 or 9 among them: a decimal one.
        bool octal = true, digits = true;
        for (QChar c : text.mid(1)) {
            // isDigit also accepts non-ASCII digits; the check against '9' keeps only ASCII ones.
            if (!c.isDigit() || c.unicode() > '9') digits = false;
            else if (c > u'7') octal = false;
        }
        if (!digits) continue;
        bool ok = false;
        // A value too large for an unsigned 64-bit number fails to parse and leaves the token
        // unchanged.
        const qulonglong value = text.toULongLong(&ok, octal ? 8 : 10);
        if (!ok) continue;
        out += QStringView(source).mid(copied, t.Pos - copied);
        out += QString::number(value);
        copied = t.Pos + t.Len;
    }
    // copied stays 0 only when nothing changed, since every change ends after position 0.
    if (copied == 0) return source;
    out += QStringView(source).mid(copied);
    return out;
}

// Each call "eval(x, ...)" not written as a member has its first argument wrapped in the repair
// text and parentheses: with repair "fix", "eval(a + b, c)" becomes "eval(fix(a + b), c)".
QString RepairEvalCalls(const QString &source, const QString &repair)
{
    if (!source.contains(QLatin1String("eval"))) return source;
    const std::vector<TTok> tokens = TLexer(source).Run();
    auto text = [&](size_t i) { return QStringView(source).mid(tokens[i].Pos, tokens[i].Len); };
    std::multimap<qsizetype, QString> inserts;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].Kind != TTokKind::Name || text(i) != QLatin1String("eval") || text(i + 1) != QLatin1String("("))
            continue;
        if (i > 0 && text(i - 1) == QLatin1String(".")) continue; // a member named eval
        // The first argument ends at the comma or parenthesis that closes it.
        int depth = 0;
        size_t end = i + 2;
        for (; end < tokens.size(); ++end) {
            const QStringView t = text(end);
            if (tokens[end].Kind != TTokKind::Punct) continue;
            // Only punctuation tokens count, so brackets inside strings, templates and patterns
            // are ignored; depth covers nested calls, arrays and object literals in the argument.
            if (t == QLatin1String("(") || t == QLatin1String("[") || t == QLatin1String("{")) ++depth;
            else if (t == QLatin1String(")") || t == QLatin1String("]") || t == QLatin1String("}")) {
                if (depth == 0) break;
                --depth;
            } else if (t == QLatin1String(",") && depth == 0) {
                break;
            }
        }
        if (end >= tokens.size() || end == i + 2) continue; // unclosed, or eval() without argument
        // Both inserts use positions in the original text, and the multimap returns them in
        // position order for the single copy below.
        inserts.emplace(tokens[i + 1].Pos + 1, repair + QLatin1Char('('));
        inserts.emplace(tokens[end].Pos, QStringLiteral(")"));
    }
    if (inserts.empty()) return source;
    QString out;
    qsizetype copied = 0;
    for (const auto &[pos, insert] : inserts) {
        out += QStringView(source).mid(copied, pos - copied);
        out += insert;
        copied = pos;
    }
    out += QStringView(source).mid(copied);
    return out;
}
