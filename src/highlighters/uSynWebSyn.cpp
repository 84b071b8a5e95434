// PHP, HTML, XML and CSS.
#include "highlighters/uSynHandWritten.h"

using namespace SynText;

namespace {
// Scans a quoted run from Pos (just after the opening quote); returns the end (after the closing
// quote, or the line's length) and tells whether the quote was closed.
int scanQuoted(QStringView line, int pos, QChar quote, QChar escape, bool &closed)
{
    const int n = int(line.size());
    for (int i = pos; i < n; ++i) {
        if (!escape.isNull() && line[i] == escape) {
            ++i;
            continue;
        }
        if (line[i] == quote) {
            closed = true;
            return i + 1;
        }
    }
    closed = false;
    return n;
}

// Position of Text from Pos, or the line's length.
int findFrom(QStringView line, int pos, QStringView text, bool &found)
{
    const qsizetype i = line.indexOf(text, pos);
    found = i >= 0;
    return found ? int(i) : int(line.size());
}

int spanNumber(QStringView line, int pos)
{
    int i = pos;
    const int n = int(line.size());
    while (i < n && (line[i].isLetterOrNumber() || line[i] == u'_' ||
                     (line[i] == u'.' && i + 1 < n && IsAsciiDigit(line[i + 1]))))
        ++i;
    return i - pos;
}

// Text content of a markup language at Pos (not a tag): an entity reference, blanks, or a run of
// text up to the next "<", "&" or blank. Returns the position after what it added.
int scanMarkupText(QStringView line, int pos, TSynTokenList &tokens, int entity, int text, int space)
{
    const int n = int(line.size());
    const QChar c = line[pos];
    if (c == u'&') {
        int i = pos + 1;
        if (i < n && line[i] == u'#') ++i;
        i += SpanWord(line, i);
        if (i < n && line[i] == u';' && i > pos + 1) {
            tokens.Add(pos, i + 1 - pos, entity);
            return i + 1;
        }
        tokens.Add(pos, 1, text);
        return pos + 1;
    }
    if (IsSpaceChar(c)) {
        const int len = SpanSpaces(line, pos);
        tokens.Add(pos, len, space);
        return pos + len;
    }
    int i = pos + 1;
    while (i < n && line[i] != u'<' && line[i] != u'&' && !IsSpaceChar(line[i])) ++i;
    tokens.Add(pos, i - pos, text);
    return i;
}
} // namespace

// ---------------------------------------------------------------- PHP

namespace php {
enum { Comment, Identifier, Number, Reserved, Space, String, Symbol, Variable };
enum { Code = 0, BlockComment = 1, DQ = 2, SQ = 3, Backtick = 4, Heredoc = 5, Nowdoc = 6 };
} // namespace php

TSynPHPSyn::TSynPHPSyn()
    : TSynCustomHighlighter(QStringLiteral("SynPHPSyn"), QStringLiteral("PHP"),
                      QStringLiteral("PHP files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc"))
{
    AddAttributes({"Comment", "Identifier", "Number", "Reserved word", "Space", "String", "Symbol", "Variable"});
    m_keywords.Add(QStringLiteral(
                       "abstract and array as break callable case catch class clone const continue declare "
                       "default die do echo else elseif empty enddeclare endfor endforeach endif endswitch "
                       "endwhile eval exit extends final finally fn for foreach function global goto if "
                       "implements include include_once instanceof insteadof interface isset list match "
                       "namespace new or print private protected public readonly require require_once return "
                       "static switch throw trait try unset use var while xor yield true false null self parent "
                       "__class__ __dir__ __file__ __function__ __line__ __method__ __namespace__ __trait__"),
                   php::Reserved);
}

int TSynPHPSyn::TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const
{
    using namespace php;
    const int n = int(line.size());
    int pos = 0;
    bool closed = false;
    switch (range & 0xFF) {
    case BlockComment: {
        bool found;
        const int end = findFrom(line, 0, u"*/", found);
        tokens.Add(0, found ? end + 2 : n, Comment);
        if (!found) return BlockComment;
        pos = end + 2;
        break;
    }
    case DQ:
    case SQ:
    case Backtick: {
        const QChar q = range == DQ ? u'"' : range == SQ ? u'\'' : u'`';
        const int end = scanQuoted(line, 0, q, u'\\', closed);
        tokens.Add(0, end, String);
        if (!closed) return range;
        pos = end;
        break;
    }
    case Heredoc:
    case Nowdoc: {
        const QString term = RangeText(range >> 8);
        const int lead = SpanSpaces(line, 0);
        if (!term.isEmpty() && MatchAt(line, lead, term) &&
            (lead + term.size() >= n || !IsWordChar(line[lead + term.size()]))) {
            pos = lead + int(term.size());
            tokens.Add(0, pos, String);
            break;
        }
        tokens.Add(0, n, String);
        return range;
    }
    default:
        break;
    }
    while (pos < n) {
        const QChar c = line[pos];
        if (IsSpaceChar(c)) {
            const int len = SpanSpaces(line, pos);
            tokens.Add(pos, len, Space);
            pos += len;
        } else if (c == u'#' || MatchAt(line, pos, u"//")) {
            tokens.Add(pos, n - pos, Comment);
            return Code;
        } else if (MatchAt(line, pos, u"/*")) {
            bool found;
            const int end = findFrom(line, pos + 2, u"*/", found);
            tokens.Add(pos, (found ? end + 2 : n) - pos, Comment);
            if (!found) return BlockComment;
            pos = end + 2;
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            const int end = scanQuoted(line, pos + 1, c, u'\\', closed);
            tokens.Add(pos, end - pos, String);
            if (!closed) return c == u'"' ? DQ : c == u'\'' ? SQ : Backtick;
            pos = end;
        } else if (MatchAt(line, pos, u"<<<")) {
            int i = pos + 3 + SpanSpaces(line, pos + 3);
            const QChar q = i < n ? line[i] : QChar();
            const bool quoted = q == u'"' || q == u'\'';
            if (quoted) ++i;
            const int len = SpanWord(line, i);
            if (len == 0) {
                tokens.Add(pos, 3, Symbol);
                pos += 3;
                continue;
            }
            const QString term = line.mid(i, len).toString();
            i += len;
            if (quoted && i < n && line[i] == q) ++i;
            tokens.Add(pos, i - pos, String);
            pos = i;
            if (pos >= n || line.mid(pos).trimmed().isEmpty()) {
                tokens.Add(pos, n - pos, Space);
                return (q == u'\'' ? Nowdoc : Heredoc) | (InternRangeText(term) << 8);
            }
        } else if (c == u'$' && pos + 1 < n && (IsWordChar(line[pos + 1]) || line[pos + 1] == u'$')) {
            int i = pos + 1;
            while (i < n && line[i] == u'$') ++i;
            i += SpanWord(line, i);
            tokens.Add(pos, i - pos, Variable);
            pos = i;
        } else if (IsAsciiDigit(c) || (c == u'.' && pos + 1 < n && IsAsciiDigit(line[pos + 1]))) {
            const int len = spanNumber(line, pos);
            tokens.Add(pos, len, Number);
            pos += len;
        } else if (IsWordChar(c)) {
            const int len = SpanWord(line, pos);
            tokens.Add(pos, len, m_keywords.Find(line.mid(pos, len)) >= 0 ? Reserved : Identifier);
            pos += len;
        } else {
            tokens.Add(pos, 1, Symbol);
            ++pos;
        }
    }
    return Code;
}

// ---------------------------------------------------------------- HTML

namespace html {
enum { Comment, Escape, Identifier, Reserved, Space, Symbol, Text, Unknown, Value };
enum { InText = 0, InTag = 1, InComment = 2, InDQ = 3, InSQ = 4 };
// In a tag, after "=" the value may still come.
constexpr int AfterEquals = 0x100;
} // namespace html

TSynHTMLSyn::TSynHTMLSyn()
    : TSynCustomHighlighter(QStringLiteral("SynHTMLSyn"), QStringLiteral("HTML"),
                      QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html"))
{
    AddAttributes({"Comment", "Escape", "Identifier", "Reserved word", "Space", "Symbol", "Text", "Unknown word",
                   "Value"});
    SetAttribute(html::Text, 0x000000, 0x1FFFFFFF, 0);
    SetAttribute(html::Value, 0x800080, 0x1FFFFFFF, 0);
    SetAttribute(html::Unknown, 0x0000FF, 0x1FFFFFFF, fs::Bold);
    SetAttribute(html::Identifier, 0x808000, 0x1FFFFFFF, 0);
    m_tags.Add(QStringLiteral(
                   "!doctype a abbr acronym address applet area article aside audio b base basefont bdi bdo big "
                   "blockquote body br button canvas caption center cite code col colgroup data datalist dd del "
                   "details dfn dialog dir div dl dt em embed fieldset figcaption figure font footer form frame "
                   "frameset h1 h2 h3 h4 h5 h6 head header hr html i iframe img input ins kbd label legend li "
                   "link main map mark menu meta meter nav noframes noscript object ol optgroup option output p "
                   "param picture pre progress q rp rt ruby s samp script section select small source span "
                   "strike strong style sub summary sup table tbody td template textarea tfoot th thead time "
                   "title tr track tt u ul var video wbr"),
               html::Reserved);
}

int TSynHTMLSyn::TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const
{
    using namespace html;
    const int n = int(line.size());
    int pos = 0;
    int state = range & 0xFF;
    bool afterEquals = (range & AfterEquals) != 0;
    bool closed = false;
    while (pos < n) {
        switch (state) {
        case InComment: {
            bool found;
            const int end = findFrom(line, pos, u"-->", found);
            tokens.Add(pos, (found ? end + 3 : n) - pos, Comment);
            if (!found) return InComment;
            pos = end + 3;
            state = InText;
            break;
        }
        case InDQ:
        case InSQ: {
            const int end = scanQuoted(line, pos, state == InDQ ? u'"' : u'\'', QChar(), closed);
            tokens.Add(pos, end - pos, Value);
            pos = end;
            if (!closed) return state;
            state = InTag;
            break;
        }
        case InTag: {
            const QChar c = line[pos];
            if (IsSpaceChar(c)) {
                const int len = SpanSpaces(line, pos);
                tokens.Add(pos, len, Space);
                pos += len;
            } else if (c == u'>' || MatchAt(line, pos, u"/>")) {
                const int len = c == u'>' ? 1 : 2;
                tokens.Add(pos, len, Symbol);
                pos += len;
                state = InText;
                afterEquals = false;
            } else if (c == u'=') {
                tokens.Add(pos, 1, Symbol);
                ++pos;
                afterEquals = true;
            } else if (c == u'"' || c == u'\'') {
                const int end = scanQuoted(line, pos + 1, c, QChar(), closed);
                tokens.Add(pos, end - pos, Value);
                pos = end;
                afterEquals = false;
                if (!closed) return c == u'"' ? InDQ : InSQ;
            } else if (afterEquals) {
                int i = pos;
                while (i < n && !IsSpaceChar(line[i]) && line[i] != u'>') ++i;
                tokens.Add(pos, i - pos, Value);
                pos = i;
                afterEquals = false;
            } else {
                int i = pos;
                while (i < n && !IsSpaceChar(line[i]) && line[i] != u'>' && line[i] != u'=' && line[i] != u'"' &&
                       line[i] != u'\'' && !MatchAt(line, i, u"/>"))
                    ++i;
                if (i == pos) ++i;
                tokens.Add(pos, i - pos, Identifier);
                pos = i;
            }
            break;
        }
        default: { // text
            const QChar c = line[pos];
            if (MatchAt(line, pos, u"<!--")) {
                state = InComment;
                tokens.Add(pos, 4, Comment);
                pos += 4;
            } else if (c == u'<' && pos + 1 < n &&
                       (line[pos + 1].isLetter() || line[pos + 1] == u'/' || line[pos + 1] == u'!' ||
                        line[pos + 1] == u'?')) {
                int i = pos + 1;
                if (line[i] == u'/' || line[i] == u'?') ++i;
                tokens.Add(pos, i - pos, Symbol);
                int j = i;
                if (j < n && line[j] == u'!') ++j;
                j += SpanWord(line, j, u"-:");
                tokens.Add(i, j - i, m_tags.Find(line.mid(i, j - i)) >= 0 ? Reserved : Unknown);
                pos = j;
                state = InTag;
                afterEquals = false;
            } else {
                pos = scanMarkupText(line, pos, tokens, Escape, Text, Space);
            }
            break;
        }
        }
    }
    return state == InTag && afterEquals ? (InTag | AfterEquals) : state;
}

// ---------------------------------------------------------------- XML

namespace xml {
enum { AttributeName, AttributeValue, CData, Comment, DocType, ElementName, EntityRef, PI, Space, Symbol,
       Text };
enum { InText = 0, InTag = 1, InComment = 2, InDQ = 3, InSQ = 4, InCData = 5, InPI = 6, InDocType = 7 };
} // namespace xml

TSynXMLSyn::TSynXMLSyn()
    : TSynCustomHighlighter(QStringLiteral("SynXMLSyn"), QStringLiteral("XML"),
                      QStringLiteral("XML files (*.xml,*.dtd,*.xsl)|*.xml;*.dtd;*.xsl"))
{
    AddAttribute(QStringLiteral("Attribute name"), 0x0000FF);
    AddAttribute(QStringLiteral("Attribute value"), 0x800080);
    AddAttribute(QStringLiteral("CDATA section"), 0x808080);
    AddAttribute(QStringLiteral("Comment"), 0x008000, 0x1FFFFFFF, fs::Italic);
    AddAttribute(QStringLiteral("DOCTYPE section"), 0x808000);
    AddAttribute(QStringLiteral("Element name"), 0x800000, 0x1FFFFFFF, fs::Bold);
    AddAttribute(QStringLiteral("Entity reference"), 0x0080FF);
    AddAttribute(QStringLiteral("Processing instruction"), 0x008080);
    AddAttribute(QStringLiteral("Space"), 0x1FFFFFFF);
    AddAttribute(QStringLiteral("Symbol"), 0x000080);
    AddAttribute(QStringLiteral("Text"), 0x000000);
}

int TSynXMLSyn::TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const
{
    using namespace xml;
    const int n = int(line.size());
    int pos = 0;
    int state = range;
    bool closed = false;
    auto until = [&](QStringView closer, int attribute, int self) -> bool {
        bool found;
        const int end = findFrom(line, pos, closer, found);
        tokens.Add(pos, (found ? end + int(closer.size()) : n) - pos, attribute);
        pos = found ? end + int(closer.size()) : n;
        state = found ? InText : self;
        return found;
    };
    while (pos < n) {
        switch (state) {
        case InComment:
            if (!until(u"-->", Comment, InComment)) return state;
            break;
        case InCData:
            if (!until(u"]]>", CData, InCData)) return state;
            break;
        case InPI:
            if (!until(u"?>", PI, InPI)) return state;
            break;
        case InDocType:
            if (!until(u">", DocType, InDocType)) return state;
            break;
        case InDQ:
        case InSQ: {
            const int end = scanQuoted(line, pos, state == InDQ ? u'"' : u'\'', QChar(), closed);
            tokens.Add(pos, end - pos, AttributeValue);
            pos = end;
            if (!closed) return state;
            state = InTag;
            break;
        }
        case InTag: {
            const QChar c = line[pos];
            if (IsSpaceChar(c)) {
                const int len = SpanSpaces(line, pos);
                tokens.Add(pos, len, Space);
                pos += len;
            } else if (c == u'>' || MatchAt(line, pos, u"/>")) {
                const int len = c == u'>' ? 1 : 2;
                tokens.Add(pos, len, Symbol);
                pos += len;
                state = InText;
            } else if (c == u'=') {
                tokens.Add(pos, 1, Symbol);
                ++pos;
            } else if (c == u'"' || c == u'\'') {
                const int end = scanQuoted(line, pos + 1, c, QChar(), closed);
                tokens.Add(pos, end - pos, AttributeValue);
                pos = end;
                if (!closed) return c == u'"' ? InDQ : InSQ;
            } else {
                int len = SpanWord(line, pos, u"-:.");
                if (len == 0) {
                    tokens.Add(pos, 1, Symbol);
                    ++pos;
                } else {
                    tokens.Add(pos, len, AttributeName);
                    pos += len;
                }
            }
            break;
        }
        default: {
            const QChar c = line[pos];
            if (MatchAt(line, pos, u"<!--")) {
                state = InComment;
                tokens.Add(pos, 4, Comment);
                pos += 4;
            } else if (MatchAt(line, pos, u"<![CDATA[")) {
                state = InCData;
                tokens.Add(pos, 9, CData);
                pos += 9;
            } else if (MatchAt(line, pos, u"<?")) {
                state = InPI;
                tokens.Add(pos, 2, PI);
                pos += 2;
            } else if (MatchAt(line, pos, u"<!")) {
                state = InDocType;
                tokens.Add(pos, 2, DocType);
                pos += 2;
            } else if (c == u'<') {
                int i = pos + 1;
                if (i < n && line[i] == u'/') ++i;
                tokens.Add(pos, i - pos, Symbol);
                const int len = SpanWord(line, i, u"-:.");
                tokens.Add(i, len, ElementName);
                pos = i + len;
                state = InTag;
            } else {
                pos = scanMarkupText(line, pos, tokens, EntityRef, Text, Space);
            }
            break;
        }
        }
    }
    return state;
}

// ---------------------------------------------------------------- CSS

namespace css {
enum { Comment, Identifier, Number, Property, Reserved, Space, String, Symbol, Value };
constexpr int InComment = 1, InValue = 2;
// Bits 8 and up: the depth of braces.
} // namespace css

TSynCssSyn::TSynCssSyn()
    : TSynCustomHighlighter(QStringLiteral("SynCssSyn"), QStringLiteral("Cascading Style Sheet"),
                      QStringLiteral("Cascading Stylesheets (*.css)|*.css"))
{
    AddAttributes({"Comment", "Identifier", "Number", "Property", "Reserved word", "Space", "String", "Symbol",
                   "Value"});
    SetAttribute(css::Property, 0x0000FF, 0x1FFFFFFF, 0);
    SetAttribute(css::Value, 0x800080, 0x1FFFFFFF, 0);
}

int TSynCssSyn::TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const
{
    using namespace css;
    const int n = int(line.size());
    int pos = 0;
    int depth = range >> 8;
    bool inValue = (range & InValue) != 0;
    bool closed = false;
    auto result = [&](bool comment) { return (depth << 8) | (inValue ? InValue : 0) | (comment ? InComment : 0); };
    // Inside a block, a selector of a nested rule (@media) is followed by '{' before ';' or '}'.
    auto selectorAhead = [&](int from) {
        for (int i = from; i < n; ++i) {
            if (line[i] == u'{') return true;
            if (line[i] == u';' || line[i] == u'}') return false;
        }
        return false;
    };
    if (range & InComment) {
        bool found;
        const int end = findFrom(line, 0, u"*/", found);
        tokens.Add(0, found ? end + 2 : n, Comment);
        if (!found) return result(true);
        pos = end + 2;
    }
    while (pos < n) {
        const QChar c = line[pos];
        if (IsSpaceChar(c)) {
            const int len = SpanSpaces(line, pos);
            tokens.Add(pos, len, Space);
            pos += len;
        } else if (MatchAt(line, pos, u"/*")) {
            bool found;
            const int end = findFrom(line, pos + 2, u"*/", found);
            tokens.Add(pos, (found ? end + 2 : n) - pos, Comment);
            if (!found) return result(true);
            pos = end + 2;
        } else if (c == u'"' || c == u'\'') {
            const int end = scanQuoted(line, pos + 1, c, u'\\', closed);
            tokens.Add(pos, end - pos, String);
            pos = end;
        } else if (c == u'{') {
            tokens.Add(pos, 1, Symbol);
            ++pos;
            depth = std::min(depth + 1, 0xFFFF);
            inValue = false;
        } else if (c == u'}') {
            tokens.Add(pos, 1, Symbol);
            ++pos;
            depth = std::max(depth - 1, 0);
            inValue = false;
        } else if (c == u';') {
            tokens.Add(pos, 1, Symbol);
            ++pos;
            inValue = false;
        } else if (c == u':' && depth > 0 && !inValue && !selectorAhead(pos)) {
            tokens.Add(pos, 1, Symbol);
            ++pos;
            inValue = true;
        } else if (c == u'@') {
            const int len = 1 + SpanWord(line, pos + 1, u"-");
            tokens.Add(pos, len, Reserved);
            pos += len;
        } else if (inValue && (IsAsciiDigit(c) || (c == u'#' && pos + 1 < n && IsHexDigit(line[pos + 1])) ||
                               (c == u'.' && pos + 1 < n && IsAsciiDigit(line[pos + 1])))) {
            int i = pos + 1;
            while (i < n && (line[i].isLetterOrNumber() || line[i] == u'.' || line[i] == u'%')) ++i;
            tokens.Add(pos, i - pos, Number);
            pos = i;
        } else if (IsWordChar(c) || c == u'-' || (!inValue && (c == u'.' || c == u'#'))) {
            const int len = std::max(1, SpanWord(line, pos + 1, u"-") + 1);
            const int attribute = inValue ? Value : (depth > 0 && !selectorAhead(pos) ? Property : Identifier);
            tokens.Add(pos, len, attribute);
            pos += len;
        } else {
            tokens.Add(pos, 1, Symbol);
            ++pos;
        }
    }
    return result(false);
}
