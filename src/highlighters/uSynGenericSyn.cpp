#include "highlighters/uSynGenericSyn.h"

#include <QHash>

using namespace SynText;

namespace {
constexpr int PreprocessorRange = 0xFF;
// A raw string left open; the bits above the low byte index its closing text.
constexpr int RawStringRange = 0xFE;
constexpr TColor clNoColor = 0x1FFFFFFF;

bool startsIdent(QChar c, const QString &extra)
{
    return c == u'_' || c.isLetter() || (!extra.isEmpty() && extra.contains(c));
}
} // namespace

TSynHighlighterAttribute DefaultAttributeLook(const QString &name)
{
    // Colours as 0x00BBGGRR.
    static const QHash<QString, TSynHighlighterAttribute> looks = {
        {QStringLiteral("comment"), {{}, 0x008000, clNoColor, fs::Italic}},
        {QStringLiteral("documentation"), {{}, 0x808000, clNoColor, fs::Italic}},
        {QStringLiteral("reserved word"), {{}, 0x800000, clNoColor, fs::Bold}},
        {QStringLiteral("number"), {{}, 0x0000C0, clNoColor, 0}},
        {QStringLiteral("string"), {{}, 0x800080, clNoColor, 0}},
        {QStringLiteral("character"), {{}, 0x800080, clNoColor, 0}},
        {QStringLiteral("preprocessor"), {{}, 0x008080, clNoColor, 0}},
        {QStringLiteral("directive"), {{}, 0x008080, clNoColor, 0}},
        {QStringLiteral("symbol"), {{}, 0x000080, clNoColor, 0}},
        {QStringLiteral("variable"), {{}, 0x804000, clNoColor, 0}},
        {QStringLiteral("register"), {{}, 0x408000, clNoColor, 0}},
        {QStringLiteral("data type"), {{}, 0x804080, clNoColor, fs::Bold}},
        {QStringLiteral("function"), {{}, 0x808000, clNoColor, 0}},
        {QStringLiteral("non reserved keyword"), {{}, 0x806000, clNoColor, 0}},
        {QStringLiteral("tag"), {{}, 0x800000, clNoColor, fs::Bold}},
        {QStringLiteral("attribute name"), {{}, 0x0000FF, clNoColor, 0}},
        {QStringLiteral("label"), {{}, 0x0060C0, clNoColor, fs::Bold}},
        {QStringLiteral("section"), {{}, 0x800000, clNoColor, fs::Bold}},
        {QStringLiteral("key"), {{}, 0x804000, clNoColor, 0}},
        {QStringLiteral("constant"), {{}, 0x008080, clNoColor, 0}},
        {QStringLiteral("escape"), {{}, 0x0080FF, clNoColor, 0}},
        {QStringLiteral("math"), {{}, 0x808000, clNoColor, 0}},
        {QStringLiteral("control sequence"), {{}, 0x800000, clNoColor, fs::Bold}},
        {QStringLiteral("marker"), {{}, 0x000000, 0x80FFFF, fs::Bold}},
    };
    auto it = looks.constFind(name.toLower());
    if (it != looks.constEnd()) {
        TSynHighlighterAttribute a = *it;
        a.Name = name;
        return a;
    }
    return {name, clNoColor, clNoColor, 0};
}

TSynGenericSyn::TSynGenericSyn(const TSynLanguageDef &def)
    : TSynCustomHighlighter(def.Component, def.Language, def.Filter), m_keywords(def.CaseSensitive),
      m_commentWords(def.CaseSensitive)
{
    for (const QString &name : def.Attributes) {
        const TSynHighlighterAttribute look = DefaultAttributeLook(name);
        AddAttribute(name, look.Foreground, look.Background, look.Style);
    }
    Compile(def);
}

void TSynGenericSyn::Compile(const TSynLanguageDef &def)
{
    m_def = def;
    m_keywords.SetCaseSensitive(def.CaseSensitive);
    m_commentWords.SetCaseSensitive(def.CaseSensitive);
    m_comment = attr(QStringLiteral("Comment"));
    m_identifier = attr(QStringLiteral("Identifier"));
    m_number = attr(QStringLiteral("Number"));
    m_space = attr(QStringLiteral("Space"));
    m_string = attr(QStringLiteral("String"));
    m_symbol = attr(QStringLiteral("Symbol"));
    m_preprocessor = def.Preprocessor.isNull() ? -1 : attr(def.PreprocessorAttribute);
    m_variable = def.VariablePrefixes.isEmpty() ? -1 : attr(QStringLiteral("Variable"));
    m_blocks.clear();
    for (const auto &b : def.Blocks) m_blocks.push_back({b, attr(b.Attribute)});
    m_directiveComment = -1;
    for (size_t i = 0; i < m_blocks.size() && m_directiveComment < 0; ++i)
        if (m_blocks[i].Def.Open == u"/*" && m_blocks[i].Attr == m_comment && m_blocks[i].Def.MultiLine)
            m_directiveComment = int(i);
    m_reserved = AttributeIndex(QStringLiteral("Reserved word"));
    m_commentWords.Clear();
    m_commentWords.Add(def.CommentWords, 1);
    SetKeywords(def.Keywords);
}

void TSynCustomHighlighter::AddAttributes(std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        const TSynHighlighterAttribute look = DefaultAttributeLook(QString::fromLatin1(n));
        AddAttribute(look.Name, look.Foreground, look.Background, look.Style);
    }
}

int TSynGenericSyn::attr(const QString &name) const
{
    const int i = AttributeIndex(name);
    Q_ASSERT_X(i >= 0, "TSynGenericSyn", qPrintable(name));
    return i < 0 ? 0 : i;
}

void TSynGenericSyn::SetKeywords(const std::vector<std::pair<QString, QString>> &keywords)
{
    m_keywords.Clear();
    for (const auto &[name, words] : keywords) m_keywords.Add(words, attr(name));
    Q_EMIT TokensChanged();
}

bool TSynGenericSyn::IsIdentChar(QChar c) const
{
    return IsWordChar(c) || m_def.IdentExtra.contains(c);
}

int TSynGenericSyn::scanBlock(const Block &b, QStringView line, int pos, int &depth) const
{
    const QString &close = b.Def.Close;
    const QString &open = b.Def.Open;
    const bool ignoreCase = !m_def.CaseSensitive;
    int i = pos;
    const int n = int(line.size());
    while (i < n) {
        const QChar c = line[i];
        if (!b.Def.Escape.isNull() && c == b.Def.Escape) {
            i += 2;
            continue;
        }
        if (b.Def.Nested && MatchAt(line, i, open, ignoreCase)) {
            ++depth;
            i += int(open.size());
            continue;
        }
        if (MatchAt(line, i, close, ignoreCase)) {
            if (b.Def.Doubled && MatchAt(line, i + int(close.size()), close, ignoreCase)) {
                i += 2 * int(close.size());
                continue;
            }
            i += int(close.size());
            if (--depth == 0) return i;
            continue;
        }
        ++i;
    }
    return n;
}

int TSynGenericSyn::directive(QStringView line, int from, TSynTokenList &tokens) const
{
    // A block comment left open on a directive line goes on over the following lines as a comment
    // ("#define A 1 /* one" ... "two */"); strings and line comments are skipped when looking for it.
    const int n = int(line.size());
    int open = -1;
    for (int i = from; i < n && m_directiveComment >= 0;) {
        const QChar c = line[i];
        if (c == u'"') {
            ++i;
            while (i < n && line[i] != u'"') i += line[i] == u'\\' ? 2 : 1;
            ++i;
        } else if (c == u'/' && i + 1 < n && line[i + 1] == u'/') {
            break;
        } else if (c == u'/' && i + 1 < n && line[i + 1] == u'*') {
            const qsizetype close = line.indexOf(u"*/", i + 2);
            if (close < 0) {
                open = i;
                break;
            }
            i = int(close) + 2;
        } else {
            ++i;
        }
    }
    if (open >= 0) {
        tokens.Add(from, open - from, m_preprocessor);
        tokens.Add(open, n - open, m_comment);
        return (m_directiveComment + 1) | (1 << 8);
    }
    tokens.Add(from, n - from, m_preprocessor);
    return n > 0 && line[n - 1] == u'\\' ? PreprocessorRange : 0;
}

int TSynGenericSyn::TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const
{
    const int n = int(line.size());
    int pos = 0;
    // A block or directive carried over from the previous line.
    if (range == PreprocessorRange && m_preprocessor >= 0) return directive(line, 0, tokens);
    if ((range & 0xFF) == RawStringRange && m_def.CppRawStrings) {
        const QString closer = RangeText(range >> 8);
        const qsizetype at = closer.isEmpty() ? -1 : line.indexOf(closer);
        if (at < 0) {
            tokens.Add(0, n, m_string);
            return range;
        }
        pos = int(at + closer.size());
        tokens.Add(0, pos, m_string);
        range = 0;
    }
    const int blockIndex = (range & 0xFF) - 1;
    if (blockIndex >= 0 && blockIndex < int(m_blocks.size())) {
        const Block &b = m_blocks[size_t(blockIndex)];
        int depth = std::max(1, range >> 8);
        const int end = scanBlock(b, line, 0, depth);
        tokens.Add(0, end, b.Attr);
        pos = end;
        if (depth > 0) return b.Def.MultiLine ? ((blockIndex + 1) | (depth << 8)) : 0;
    }
    const int firstNonBlank = SpanSpaces(line, 0);
    if (pos == 0 && firstNonBlank < n) {
        if (m_preprocessor >= 0 && line[firstNonBlank] == m_def.Preprocessor) {
            tokens.Add(0, firstNonBlank, m_space);
            return directive(line, firstNonBlank, tokens);
        }
        for (const QString &lc : m_def.LineCommentsAtStart)
            if (MatchAt(line, firstNonBlank, lc, !m_def.CaseSensitive)) {
                tokens.Add(0, firstNonBlank, m_space);
                tokens.Add(firstNonBlank, n - firstNonBlank, m_comment);
                return 0;
            }
    }
    bool operand = false; // the last token was an operand: a following '/' divides
    while (pos < n) {
        const QChar c = line[pos];
        if (IsSpaceChar(c)) {
            const int len = SpanSpaces(line, pos);
            tokens.Add(pos, len, m_space);
            pos += len;
            continue;
        }
        if (m_def.CppRawStrings) {
            int p = pos;
            if (MatchAt(line, p, u"u8")) p += 2;
            else if (c == u'u' || c == u'U' || c == u'L') ++p;
            if (p + 1 < n && line[p] == u'R' && line[p + 1] == u'"') {
                const qsizetype open = line.indexOf(u'(', p + 2);
                const QStringView delimiter = open < 0 ? QStringView() : line.mid(p + 2, open - p - 2);
                bool valid = open >= 0 && delimiter.size() <= 16;
                for (QChar d : delimiter)
                    if (IsSpaceChar(d) || d == u'\\' || d == u')' || d == u'"') valid = false;
                if (valid) {
                    const QString closer = u')' + delimiter.toString() + u'"';
                    const qsizetype at = line.indexOf(closer, open + 1);
                    if (at < 0) {
                        tokens.Add(pos, n - pos, m_string);
                        return RawStringRange | (InternRangeText(closer) << 8);
                    }
                    const int end = int(at + closer.size());
                    tokens.Add(pos, end - pos, m_string);
                    pos = end;
                    operand = true;
                    continue;
                }
            }
        }
        bool done = false;
        for (size_t bi = 0; bi < m_blocks.size() && !done; ++bi) {
            const Block &b = m_blocks[bi];
            if (b.Def.AtLineStart && pos != firstNonBlank) continue;
            if (!MatchAt(line, pos, b.Def.Open, !m_def.CaseSensitive)) continue;
            int depth = 1;
            const int end = scanBlock(b, line, pos + int(b.Def.Open.size()), depth);
            tokens.Add(pos, end - pos, b.Attr);
            pos = end;
            if (depth > 0) return b.Def.MultiLine ? (int(bi + 1) | (depth << 8)) : 0;
            done = true;
            operand = b.Attr != m_comment;
        }
        if (done) continue;
        for (const QString &lc : m_def.LineComments)
            if (MatchAt(line, pos, lc)) {
                tokens.Add(pos, n - pos, m_comment);
                return 0;
            }
        if (m_def.RegexLiterals && c == u'/' && !operand) {
            int i = pos + 1;
            bool inClass = false;
            while (i < n) {
                const QChar r = line[i];
                if (r == u'\\') {
                    i += 2;
                    continue;
                }
                if (r == u'[') inClass = true;
                else if (r == u']') inClass = false;
                else if (r == u'/' && !inClass) break;
                ++i;
            }
            if (i < n) {
                const int end = i + 1 + SpanWord(line, i + 1);
                tokens.Add(pos, end - pos, m_string);
                pos = end;
                operand = true;
                continue;
            }
        }
        operand = true; // numbers and identifiers; keywords and symbols below say otherwise
        if (IsAsciiDigit(c) || (c == u'.' && pos + 1 < n && IsAsciiDigit(line[pos + 1]))) {
            int i = pos + 1;
            while (i < n) {
                const QChar d = line[i];
                if (d == m_def.DigitSeparator && !d.isNull() && i + 1 < n && IsHexDigit(line[i + 1]) &&
                    IsHexDigit(line[i - 1])) {
                    ++i; // 1'000'000
                } else if (d.isLetterOrNumber() || d == u'_') {
                    ++i;
                    if ((d == u'e' || d == u'E') && i < n && (line[i] == u'+' || line[i] == u'-') && i + 1 < n &&
                        IsAsciiDigit(line[i + 1]) && IsAsciiDigit(line[pos]) && !MatchAt(line, pos, u"0x", true))
                        ++i;
                } else if (d == u'.' && !(i + 1 < n && line[i + 1] == u'.')) {
                    ++i;
                } else {
                    break;
                }
            }
            tokens.Add(pos, i - pos, m_number);
            pos = i;
            continue;
        }
        for (const QString &p : m_def.NumberPrefixes)
            if (MatchAt(line, pos, p, true) && pos + p.size() < n && IsHexDigit(line[pos + p.size()])) {
                int i = pos + int(p.size());
                while (i < n && line[i].isLetterOrNumber()) ++i;
                tokens.Add(pos, i - pos, m_number);
                pos = i;
                done = true;
                break;
            }
        if (done) continue;
        if (m_def.PascalCharCodes && c == u'#' && pos + 1 < n && (IsAsciiDigit(line[pos + 1]) || line[pos + 1] == u'$')) {
            int i = pos + 2;
            while (i < n && IsHexDigit(line[i])) ++i;
            tokens.Add(pos, i - pos, m_string);
            pos = i;
            continue;
        }
        if (m_variable >= 0 && m_def.VariablePrefixes.contains(c)) {
            int i = pos + 1;
            while (i < n && m_def.VariablePrefixes.contains(line[i])) ++i;
            const int len = SpanWord(line, i, m_def.IdentExtra);
            if (len > 0) {
                tokens.Add(pos, i + len - pos, m_variable);
                pos = i + len;
                continue;
            }
        }
        if (startsIdent(c, m_def.IdentExtra)) {
            const int len = SpanWord(line, pos, m_def.IdentExtra);
            const QStringView word = line.mid(pos, len);
            if (!m_commentWords.IsEmpty() && m_commentWords.Find(word) >= 0) {
                tokens.Add(pos, n - pos, m_comment);
                return 0;
            }
            const int kw = m_keywords.Find(word);
            tokens.Add(pos, len, kw >= 0 ? kw : m_identifier);
            // After reserved words ("return", "typeof") an expression starts; "this" and the words
            // of the other groups (AWK's NR, JavaScript's Math) are operands.
            operand = kw < 0 || kw != m_reserved || word == u"this" || word == u"true" || word == u"false" ||
                      word == u"null";
            pos += len;
            continue;
        }
        tokens.Add(pos, 1, m_symbol);
        operand = c == u')' || c == u']' || c == u'}';
        ++pos;
    }
    return 0;
}
