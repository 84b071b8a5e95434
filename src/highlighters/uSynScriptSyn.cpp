// Perl, MS-DOS batch files, INI files, TeX, Fortran (fixed form) and Inno Setup scripts.
#include "highlighters/uSynHandWritten.h"

#include "highlighters/uSynLanguages.h"

using namespace SynText;

namespace {
int spanNumber(QStringView line, int pos)
{
    int i = pos;
    const int n = int(line.size());
    while (i < n) {
        const QChar c = line[i];
        if (c.isLetterOrNumber() || c == u'_') {
            ++i;
            if ((c == u'e' || c == u'E') && i + 1 < n && (line[i] == u'+' || line[i] == u'-') &&
                IsAsciiDigit(line[i + 1]))
                ++i;
        } else if (c == u'.' && i + 1 < n && IsAsciiDigit(line[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    return i - pos;
}

QChar closingOf(QChar open)
{
    switch (open.unicode()) {
    case u'(': return u')';
    case u'[': return u']';
    case u'{': return u'}';
    case u'<': return u'>';
    default: return open;
    }
}
} // namespace

// ---------------------------------------------------------------- Perl

namespace perl {
enum { Comment, Identifier, Number, Reserved, Space, String, Symbol, Variable };
enum { Code = 0, Pod = 1, Quoted = 2, Heredoc = 3, Data = 4 };
// A quoted run: bits 8-23 the closing character, bits 24-30 the nesting depth.
int quotedRange(QChar close, int depth) { return Quoted | (int(close.unicode()) << 8) | (std::min(depth, 127) << 24); }
} // namespace perl

TSynPerlSyn::TSynPerlSyn()
    : TSynCustomHighlighter(QStringLiteral("SynPerlSyn"), QStringLiteral("Perl"),
                      QStringLiteral("Perl files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi"))
{
    AddAttributes({"Comment", "Identifier", "Number", "Reserved word", "Space", "String", "Symbol", "Variable"});
    m_keywords.Add(QStringLiteral(
                       "and cmp continue do else elsif eq for foreach ge gt if last le local lt my ne next no not "
                       "or our package redo require return sub unless until use while xor BEGIN END __PACKAGE__ "
                       "__FILE__ __LINE__ chomp chop chr close defined delete die each eof eval exec exists exit "
                       "grep join keys lc length map open ord pop print printf push ref reverse scalar shift sort "
                       "splice split sprintf substr uc undef unlink unshift values wantarray warn bless"),
                   perl::Reserved);
}

int TSynPerlSyn::TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const
{
    using namespace perl;
    const int n = int(line.size());
    int pos = 0;
    int pendingHeredoc = 0;
    bool operand = false; // the last token was an operand: a following '/' divides
    // Scans a quoted body from Pos; Depth counts open bracket pairs; returns the end.
    auto scanBody = [&](int from, QChar open, QChar close, int &depth) {
        int i = from;
        while (i < n) {
            const QChar c = line[i];
            if (c == u'\\') {
                i += 2;
                continue;
            }
            if (open != close && c == open) ++depth;
            else if (c == close && --depth == 0) return i + 1;
            ++i;
        }
        return n;
    };
    switch (range & 0xFF) {
    case Pod:
        tokens.Add(0, n, Comment);
        return MatchAt(line, 0, u"=cut") ? Code : Pod;
    case Data:
        tokens.Add(0, n, Comment);
        return Data;
    case Heredoc: {
        QString term = RangeText(range >> 8);
        const bool indented = term.startsWith(u'~');
        if (indented) term.remove(0, 1);
        const QStringView body = indented ? line.trimmed() : line;
        tokens.Add(0, n, String);
        return body == term ? Code : range;
    }
    case Quoted: {
        const QChar close(char16_t((range >> 8) & 0xFFFF));
        int depth = std::max(1, range >> 24);
        const QChar open = close == u')' ? u'(' : close == u']' ? u'[' : close == u'}' ? u'{' : close == u'>' ? u'<' : close;
        const int end = scanBody(0, open, close, depth);
        tokens.Add(0, end, String);
        if (depth > 0) return quotedRange(close, depth);
        pos = end;
        operand = true;
        break;
    }
    default:
        if (n > 1 && line[0] == u'=' && line[1].isLetter()) {
            tokens.Add(0, n, Comment);
            return MatchAt(line, 0, u"=cut") ? Code : Pod;
        }
        if (line == u"__END__" || line == u"__DATA__") {
            tokens.Add(0, n, Comment);
            return Data;
        }
        break;
    }
    int result = Code;
    while (pos < n) {
        const QChar c = line[pos];
        const QChar next = pos + 1 < n ? line[pos + 1] : QChar();
        if (IsSpaceChar(c)) {
            const int len = SpanSpaces(line, pos);
            tokens.Add(pos, len, Space);
            pos += len;
            continue;
        }
        if (c == u'#') {
            tokens.Add(pos, n - pos, Comment);
            break;
        }
        if (c == u'"' || c == u'\'' || c == u'`') {
            int depth = 1;
            const int end = scanBody(pos + 1, c, c, depth);
            tokens.Add(pos, end - pos, String);
            pos = end;
            operand = true;
            if (depth > 0) {
                result = quotedRange(c, 1);
                break;
            }
            continue;
        }
        // After an operand "<<" shifts, except where a filehandle or a function name is followed by a
        // blank and the here-doc's terminator ("print $fh <<EOT", "croak <<EOT"; "$x << 2" shifts).
        if (c == u'<' && next == u'<' && pos + 2 < n &&
            (line[pos + 2] == u'"' || line[pos + 2] == u'\'' || line[pos + 2] == u'~' || IsWordChar(line[pos + 2])) &&
            (!operand || (pos > 0 && IsSpaceChar(line[pos - 1])))) {
            int i = pos + 2;
            const bool indented = line[i] == u'~';
            if (indented) ++i;
            QChar q = i < n ? line[i] : QChar();
            const bool quoted = q == u'"' || q == u'\'';
            if (quoted) ++i;
            const int len = SpanWord(line, i);
            if (len > 0 && !IsAsciiDigit(line[i])) {
                pendingHeredoc = InternRangeText((indented ? QStringLiteral("~") : QString()) + line.mid(i, len).toString());
                i += len;
                if (quoted && i < n && line[i] == q) ++i;
                tokens.Add(pos, i - pos, String);
                pos = i;
                operand = true;
                continue;
            }
        }
        if (c == u'$' || ((c == u'@' || c == u'%') && (IsWordChar(next) || next == u'$' || next == u'{' || next == u':'))) {
            int i = pos + 1;
            if (c == u'$' && next == u'#') ++i;
            const int len = SpanWord(line, i, u":");
            if (len > 0) i += len;
            else if (i < n && line[i] == u'{') {
                // "${name}" and "${^NAME}" are one variable; "@{"..."}" and "${ expr }" dereference an
                // expression, which is styled as code after the opening brace.
                int j = i + 1 + SpanSpaces(line, i + 1);
                if (j < n && line[j] == u'^') ++j;
                const int word = SpanWord(line, j, u":");
                j += word;
                j += SpanSpaces(line, j);
                if (word > 0 && j < n && line[j] == u'}') {
                    i = j + 1;
                } else {
                    tokens.Add(pos, i + 1 - pos, Variable);
                    pos = i + 1;
                    operand = false;
                    continue;
                }
            } else if (i < n && !IsSpaceChar(line[i])) ++i;
            tokens.Add(pos, i - pos, Variable);
            pos = i;
            operand = true;
            continue;
        }
        if (IsAsciiDigit(c)) {
            const int len = spanNumber(line, pos);
            tokens.Add(pos, len, Number);
            pos += len;
            operand = true;
            continue;
        }
        if (IsWordChar(c)) {
            const int len = SpanWord(line, pos, u"::");
            const QStringView word = line.mid(pos, len);
            int parts = 0;
            if (word == u"q" || word == u"qq" || word == u"qw" || word == u"qx" || word == u"m" || word == u"qr")
                parts = 1;
            else if (word == u"s" || word == u"tr" || word == u"y")
                parts = 2;
            // The delimiter may be a comma ("s,^.*/,,") and may follow blanks when it is a bracket or
            // a usual one ("qw (a b)"); a method name after "->", the file test "-s" and a hash key
            // before "=>" or "}" are words.
            int d = pos + len;
            if (parts > 0) d += SpanSpaces(line, d);
            const bool spaced = d > pos + len;
            const bool bare = (pos >= 1 && line[pos - 1] == u'-') ||
                              (pos >= 2 && line[pos - 1] == u'>' && line[pos - 2] == u'-');
            if (parts > 0 && !bare && d < n && !IsWordChar(line[d]) && line[d] != u';' && line[d] != u'=' &&
                line[d] != u')' && line[d] != u'}' &&
                (!spaced || QStringView(u"([{</|!'\"").contains(line[d]))) {
                const QChar open = line[d];
                const QChar close = closingOf(open);
                int depth = 1;
                int end = scanBody(d + 1, open, close, depth);
                if (depth == 0 && parts == 2) {
                    if (open == close) {
                        depth = 1;
                        end = scanBody(end, open, close, depth);
                    } else {
                        int j = end + SpanSpaces(line, end);
                        if (j < n && line[j] == open) {
                            depth = 1;
                            end = scanBody(j + 1, open, close, depth);
                        }
                    }
                }
                if (depth == 0) end += SpanWord(line, end);
                tokens.Add(pos, end - pos, String);
                pos = end;
                operand = true;
                if (depth > 0) {
                    result = quotedRange(close, depth);
                    break;
                }
                continue;
            }
            const bool keyword = m_keywords.Find(word) >= 0;
            tokens.Add(pos, len, keyword ? Reserved : Identifier);
            pos += len;
            operand = !keyword;
            continue;
        }
        if (c == u'/' && operand && next == u'/') {
            // The defined-or operator "//" and "//=".
            const int len = pos + 2 < n && line[pos + 2] == u'=' ? 3 : 2;
            tokens.Add(pos, len, Symbol);
            pos += len;
            operand = false;
            continue;
        }
        if (c == u'/' && !operand) {
            int depth = 1;
            int end = scanBody(pos + 1, c, c, depth);
            if (depth == 0) end += SpanWord(line, end);
            tokens.Add(pos, end - pos, String);
            pos = end;
            operand = true;
            if (depth > 0) {
                result = quotedRange(c, 1);
                break;
            }
            continue;
        }
        tokens.Add(pos, 1, Symbol);
        operand = c == u')' || c == u']' || c == u'}';
        ++pos;
    }
    if (pendingHeredoc) return Heredoc | (pendingHeredoc << 8);
    return result;
}

// ---------------------------------------------------------------- Batch

namespace bat {
enum { Comment, Identifier, Label, Number, Reserved, Space, String, Symbol, Variable };
}

TSynBatSyn::TSynBatSyn()
    : TSynCustomHighlighter(QStringLiteral("SynBatSyn"), QStringLiteral("MS-DOS Batch"),
                      QStringLiteral("MS-DOS Batch Files (*.bat)|*.bat"))
{
    AddAttributes({"Comment", "Identifier", "Label", "Number", "Reserved word", "Space", "String", "Symbol",
                   "Variable"});
    m_keywords.Add(QStringLiteral("assoc break call cd chdir cls color copy date del dir do echo else endlocal "
                                  "erase exist exit for ftype goto if in md mkdir move not nul off on path pause "
                                  "popd prompt pushd rd ren rename rmdir set setlocal shift start time title type "
                                  "ver verify vol errorlevel defined equ neq lss leq gtr geq cmdextversion"),
                   bat::Reserved);
}

int TSynBatSyn::TokenizeLine(QStringView line, int, TSynTokenList &tokens) const
{
    using namespace bat;
    const int n = int(line.size());
    int pos = SpanSpaces(line, 0);
    tokens.Add(0, pos, Space);
    if (pos < n && line[pos] == u'@') {
        tokens.Add(pos, 1, Symbol);
        ++pos;
    }
    if (MatchAt(line, pos, u"::") ||
        (MatchAt(line, pos, u"rem", true) && (pos + 3 >= n || IsSpaceChar(line[pos + 3]) || line[pos + 3] == u'.'))) {
        tokens.Add(pos, n - pos, Comment);
        return 0;
    }
    if (pos < n && line[pos] == u':') {
        tokens.Add(pos, n - pos, Label);
        return 0;
    }
    bool afterGoto = false;
    while (pos < n) {
        const QChar c = line[pos];
        if (IsSpaceChar(c)) {
            const int len = SpanSpaces(line, pos);
            tokens.Add(pos, len, Space);
            pos += len;
        } else if (c == u'%') {
            int i = pos + 1;
            if (i < n && line[i] == u'%') ++i; // %%a of FOR
            if (i < n && line[i] == u'~') {   // %~dp0
                ++i;
                while (i < n && line[i].isLetter() && !(i + 1 >= n || !line[i + 1].isLetterOrNumber())) ++i;
            }
            if (i < n && (IsAsciiDigit(line[i]) || line[i] == u'*')) {
                tokens.Add(pos, i + 1 - pos, Variable);
                pos = i + 1;
            } else if (i > pos + 1 && i < n && line[i].isLetter()) {
                tokens.Add(pos, i + 1 - pos, Variable);
                pos = i + 1;
            } else {
                const qsizetype close = line.indexOf(u'%', i);
                if (close > i && !line.mid(i, close - i).contains(u' ')) {
                    tokens.Add(pos, int(close) + 1 - pos, Variable);
                    pos = int(close) + 1;
                } else {
                    tokens.Add(pos, 1, Symbol);
                    ++pos;
                }
            }
        } else if (c == u'!' && pos + 1 < n && IsWordChar(line[pos + 1])) {
            const qsizetype close = line.indexOf(u'!', pos + 1);
            const int len = SpanWord(line, pos + 1);
            if (close == pos + 1 + len) {
                tokens.Add(pos, len + 2, Variable);
                pos += len + 2;
            } else {
                tokens.Add(pos, 1, Symbol);
                ++pos;
            }
        } else if (c == u'"') {
            const qsizetype close = line.indexOf(u'"', pos + 1);
            const int end = close < 0 ? n : int(close) + 1;
            tokens.Add(pos, end - pos, String);
            pos = end;
        } else if (IsAsciiDigit(c)) {
            const int len = SpanWord(line, pos);
            tokens.Add(pos, len, Number);
            pos += len;
        } else if (c == u':' && afterGoto) {
            const int len = 1 + SpanWord(line, pos + 1);
            tokens.Add(pos, len, Label);
            pos += len;
        } else if (IsWordChar(c)) {
            const int len = SpanWord(line, pos, u".-");
            const QStringView word = line.mid(pos, len);
            if (afterGoto) {
                tokens.Add(pos, len, Label);
                afterGoto = false;
            } else {
                const bool kw = m_keywords.Find(word) >= 0;
                tokens.Add(pos, len, kw ? Reserved : Identifier);
                afterGoto = word.compare(u"goto", Qt::CaseInsensitive) == 0;
            }
            pos += len;
            continue;
        } else {
            tokens.Add(pos, 1, Symbol);
            ++pos;
        }
        if (c != u':' && !IsSpaceChar(c)) afterGoto = false;
    }
    return 0;
}

// ---------------------------------------------------------------- INI

namespace ini {
enum { Comment, Key, Number, Section, Space, String, Symbol, Text };
}

TSynIniSyn::TSynIniSyn()
    : TSynCustomHighlighter(QStringLiteral("SynIniSyn"), QStringLiteral("INI File"), QStringLiteral("INI Files (*.ini)|*.ini"))
{
    AddAttributes({"Comment", "Key", "Number", "Section", "Space", "String", "Symbol", "Text"});
}

int TSynIniSyn::TokenizeLine(QStringView line, int, TSynTokenList &tokens) const
{
    using namespace ini;
    const int n = int(line.size());
    int pos = SpanSpaces(line, 0);
    tokens.Add(0, pos, Space);
    if (pos >= n) return 0;
    if (line[pos] == u';' || line[pos] == u'#') {
        tokens.Add(pos, n - pos, Comment);
        return 0;
    }
    if (line[pos] == u'[') {
        const qsizetype close = line.indexOf(u']', pos);
        const int end = close < 0 ? n : int(close) + 1;
        tokens.Add(pos, end - pos, Section);
        pos = end;
        tokens.Add(pos, n - pos, Text);
        return 0;
    }
    const qsizetype eq = line.indexOf(u'=', pos);
    if (eq < 0) {
        tokens.Add(pos, n - pos, Text);
        return 0;
    }
    tokens.Add(pos, int(eq) - pos, Key);
    tokens.Add(int(eq), 1, Symbol);
    pos = int(eq) + 1;
    const int lead = SpanSpaces(line, pos);
    tokens.Add(pos, lead, Space);
    pos += lead;
    if (pos >= n) return 0;
    const QStringView value = line.mid(pos).trimmed();
    bool number = !value.isEmpty();
    for (QChar c : value)
        if (!IsAsciiDigit(c) && c != u'.' && c != u'-' && c != u'+') number = false;
    if (number)
        tokens.Add(pos, n - pos, Number);
    else if (line[pos] == u'"' || line[pos] == u'\'')
        tokens.Add(pos, n - pos, String);
    else
        tokens.Add(pos, n - pos, Text);
    return 0;
}

// ---------------------------------------------------------------- TeX

namespace tex {
enum { Brace, Bracket, Comment, ControlSequence, Math, Space, Text };
enum { InText = 0, InMath = 1, InDisplayMath = 2, InBracketMath = 3 };
} // namespace tex

TSynTeXSyn::TSynTeXSyn()
    : TSynCustomHighlighter(QStringLiteral("SynTeXSyn"), QStringLiteral("TeX document"),
                      QStringLiteral("TeX files (*.tex,*.log,*.toc)|*.tex;*.log;*.toc"))
{
    AddAttribute(QStringLiteral("Brace"), 0x0000C0, 0x1FFFFFFF, fs::Bold);
    AddAttribute(QStringLiteral("Bracket"), 0x008080);
    AddAttributes({"Comment", "Control sequence", "Math", "Space"});
    AddAttribute(QStringLiteral("Text"), 0x000000);
}

int TSynTeXSyn::TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const
{
    using namespace tex;
    const int n = int(line.size());
    int pos = 0;
    int state = range;
    while (pos < n) {
        const QChar c = line[pos];
        if (c == u'%') {
            tokens.Add(pos, n - pos, Comment);
            break;
        }
        if (c == u'\\') {
            int len = 1;
            if (pos + 1 < n) {
                const QChar d = line[pos + 1];
                if (d.isLetter()) {
                    len = 1;
                    while (pos + len < n && line[pos + len].isLetter()) ++len;
                } else {
                    len = 2;
                }
            }
            const QStringView cs = line.mid(pos, len);
            if (cs == u"\\[" && state == InText) state = InBracketMath;
            else if (cs == u"\\]" && state == InBracketMath) state = InText;
            tokens.Add(pos, len, ControlSequence);
            pos += len;
            continue;
        }
        if (c == u'$') {
            const bool dbl = pos + 1 < n && line[pos + 1] == u'$';
            tokens.Add(pos, dbl ? 2 : 1, Math);
            pos += dbl ? 2 : 1;
            if (state == InText) state = dbl ? InDisplayMath : InMath;
            else if ((state == InDisplayMath && dbl) || (state == InMath && !dbl)) state = InText;
            continue;
        }
        if (c == u'{' || c == u'}') {
            tokens.Add(pos, 1, Brace);
            ++pos;
            continue;
        }
        if (c == u'[' || c == u']' || c == u'(' || c == u')') {
            tokens.Add(pos, 1, Bracket);
            ++pos;
            continue;
        }
        if (IsSpaceChar(c)) {
            const int len = SpanSpaces(line, pos);
            tokens.Add(pos, len, Space);
            pos += len;
            continue;
        }
        int i = pos + 1;
        while (i < n && !IsSpaceChar(line[i]) && line[i] != u'\\' && line[i] != u'%' && line[i] != u'$' &&
               line[i] != u'{' && line[i] != u'}' && line[i] != u'[' && line[i] != u']' && line[i] != u'(' &&
               line[i] != u')')
            ++i;
        tokens.Add(pos, i - pos, state == InText ? Text : Math);
        pos = i;
    }
    return state;
}

// ---------------------------------------------------------------- Fortran (fixed form)

namespace fortran {
enum { Comment, Identifier, Label, Number, Reserved, Space, String, Symbol };
}

TSynFortranSyn::TSynFortranSyn()
    : TSynCustomHighlighter(QStringLiteral("SynFortranSyn"), QStringLiteral("Fortran"),
                      QStringLiteral("Fortran Files (*.for)|*.for"))
{
    AddAttributes({"Comment", "Identifier", "Label", "Number", "Reserved word", "Space", "String", "Symbol"});
    m_keywords.Add(QStringLiteral(
                       "allocatable allocate assign backspace block call character close common complex continue "
                       "cycle data deallocate dimension do double else elseif end enddo endif entry equivalence "
                       "exit external format function go goto if implicit include inquire integer intrinsic "
                       "logical module none open parameter pause precision print program read real return rewind "
                       "save stop subroutine then to type use while write"),
                   fortran::Reserved);
}

int TSynFortranSyn::TokenizeLine(QStringView line, int, TSynTokenList &tokens) const
{
    using namespace fortran;
    const int n = int(line.size());
    if (n == 0) return 0;
    const QChar first = line[0];
    if (first == u'C' || first == u'c' || first == u'*' || first == u'!' || first == u'D' || first == u'd') {
        tokens.Add(0, n, Comment);
        return 0;
    }
    int pos = 0;
    if (first == u'\t') {
        // A tab in the label field starts the statement field.
        tokens.Add(0, 1, Space);
        pos = 1;
    } else {
        // Columns 1-5: the statement label; column 6: the continuation mark.
        const int labelEnd = std::min(n, 5);
        while (pos < labelEnd) {
            if (IsSpaceChar(line[pos])) {
                tokens.Add(pos, 1, Space);
            } else {
                tokens.Add(pos, 1, Label);
            }
            ++pos;
        }
        if (pos < n) {
            tokens.Add(pos, 1, (line[pos] == u' ' || line[pos] == u'0') ? Space : Symbol);
            ++pos;
        }
    }
    // Columns 73 and beyond are the sequence field: ignored by the compiler, shown as a comment.
    const int end = std::min(n, std::max(pos, 72));
    while (pos < end) {
        const QChar c = line[pos];
        if (IsSpaceChar(c)) {
            int i = pos;
            while (i < end && IsSpaceChar(line[i])) ++i;
            tokens.Add(pos, i - pos, Space);
            pos = i;
        } else if (c == u'!') {
            tokens.Add(pos, n - pos, Comment);
            return 0;
        } else if (c == u'\'' || c == u'"') {
            int i = pos + 1;
            while (i < end) {
                if (line[i] == c) {
                    if (i + 1 < end && line[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            tokens.Add(pos, i - pos, String);
            pos = i;
        } else if (IsAsciiDigit(c) || (c == u'.' && pos + 1 < end && IsAsciiDigit(line[pos + 1]))) {
            int i = pos;
            while (i < end && (IsAsciiDigit(line[i]) || line[i] == u'.')) {
                // 1.EQ.2: the dot belongs to the operator.
                if (line[i] == u'.' && i + 1 < end && line[i + 1].isLetter() && line[i + 1] != u'e' &&
                    line[i + 1] != u'E' && line[i + 1] != u'd' && line[i + 1] != u'D')
                    break;
                ++i;
            }
            if (i < end && (line[i] == u'e' || line[i] == u'E' || line[i] == u'd' || line[i] == u'D') &&
                i + 1 < end && (IsAsciiDigit(line[i + 1]) || line[i + 1] == u'+' || line[i + 1] == u'-')) {
                i += 2;
                while (i < end && IsAsciiDigit(line[i])) ++i;
            }
            tokens.Add(pos, i - pos, Number);
            pos = i;
        } else if (c == u'.' && pos + 1 < end && line[pos + 1].isLetter()) {
            // .EQ. .AND. .TRUE.
            int i = pos + 1;
            while (i < end && line[i].isLetter()) ++i;
            if (i < end && line[i] == u'.') {
                tokens.Add(pos, i + 1 - pos, Reserved);
                pos = i + 1;
            } else {
                tokens.Add(pos, 1, Symbol);
                ++pos;
            }
        } else if (c.isLetter() || c == u'_') {
            int i = pos;
            while (i < end && (IsWordChar(line[i]))) ++i;
            tokens.Add(pos, i - pos, m_keywords.Find(line.mid(pos, i - pos)) >= 0 ? Reserved : Identifier);
            pos = i;
        } else {
            tokens.Add(pos, 1, Symbol);
            ++pos;
        }
    }
    tokens.Add(pos, n - pos, Comment);
    return 0;
}

// ---------------------------------------------------------------- Inno Setup

namespace inno {
enum { Comment, Constant, Identifier, Key, Number, Parameter, Reserved, Section, Space, String, Symbol };
constexpr int CodeSection = 0x10000;
} // namespace inno

TSynInnoSyn::TSynInnoSyn()
    : TSynCustomHighlighter(QStringLiteral("SynInnoSyn"), QStringLiteral("Inno Setup Script"),
                      QStringLiteral("Inno Setup Script files (*.iss)|*.iss")),
      m_code(std::make_unique<TSynGenericSyn>(PascalDef()))
{
    AddAttributes({"Comment", "Constant", "Identifier", "Key"});
    AddAttributes({"Number"});
    AddAttribute(QStringLiteral("Parameter"), 0x804000);
    AddAttributes({"Reserved word", "Section", "Space", "String", "Symbol"});
    m_keywords.Add(QStringLiteral(
                       "yes no true false auto none ignoreversion onlyifdoesntexist recursesubdirs "
                       "createallsubdirs restartreplace regserver sharedfile uninsneveruninstall postinstall "
                       "nowait skipifsilent shellexec runhidden unchecked checkedonce dontcopy deleteafterinstall "
                       "uninsdeletekey uninsdeletevalue uninsdeletekeyifempty createvalueifdoesntexist string "
                       "expandsz dword binary lzma lzma2 zip bzip"),
                   inno::Reserved);
    for (const auto &a : m_code->Attributes()) {
        int i = AttributeIndex(a.Name);
        if (a.Name == QLatin1String("Directive")) i = inno::Constant;
        if (a.Name == QLatin1String("Assembler")) i = inno::Identifier;
        m_codeAttr.push_back(i < 0 ? inno::Identifier : i);
    }
}

int TSynInnoSyn::TokenizeLine(QStringView line, int range, TSynTokenList &tokens) const
{
    using namespace inno;
    const int n = int(line.size());
    int pos = SpanSpaces(line, 0);
    // A section header switches between the setup sections and the Pascal [Code] section.
    const QStringView trimmed = line.trimmed();
    if (trimmed.size() > 2 && trimmed.front() == u'[' && trimmed.back() == u']' && line[0] == u'[' &&
        SpanWord(trimmed, 1) == trimmed.size() - 2) {
        tokens.Add(0, n, Section);
        return trimmed.compare(u"[Code]", Qt::CaseInsensitive) == 0 ? CodeSection : 0;
    }
    if (range & CodeSection) {
        TSynTokenList code;
        const int end = m_code->TokenizeLine(line, range & 0xFFFF, code);
        for (const TSynToken &t : code) tokens.Add(t.Start, t.Length, m_codeAttr[size_t(t.Attribute)]);
        return CodeSection | end;
    }
    tokens.Add(0, pos, Space);
    if (pos < n && (line[pos] == u';' || MatchAt(line, pos, u"//"))) {
        tokens.Add(pos, n - pos, Comment);
        return 0;
    }
    if (pos < n && line[pos] == u'#') { // preprocessor
        tokens.Add(pos, n - pos, Constant);
        return 0;
    }
    // "Key=value" of the [Setup] section.
    const int keyLen = SpanWord(line, pos);
    const int afterKey = pos + keyLen + SpanSpaces(line, pos + keyLen);
    if (keyLen > 0 && afterKey < n && line[afterKey] == u'=') {
        tokens.Add(pos, keyLen, Key);
        pos += keyLen;
    }
    while (pos < n) {
        const QChar c = line[pos];
        if (IsSpaceChar(c)) {
            const int len = SpanSpaces(line, pos);
            tokens.Add(pos, len, Space);
            pos += len;
        } else if (c == u'"') {
            const qsizetype close = line.indexOf(u'"', pos + 1);
            const int end = close < 0 ? n : int(close) + 1;
            tokens.Add(pos, end - pos, String);
            pos = end;
        } else if (c == u'{' && pos + 1 < n && line[pos + 1] != u'{') {
            const qsizetype close = line.indexOf(u'}', pos + 1);
            const int end = close < 0 ? n : int(close) + 1;
            tokens.Add(pos, end - pos, Constant);
            pos = end;
        } else if (IsAsciiDigit(c)) {
            const int len = spanNumber(line, pos);
            tokens.Add(pos, len, Number);
            pos += len;
        } else if (IsWordChar(c)) {
            const int len = SpanWord(line, pos);
            const int after = pos + len;
            if (after < n && line[after] == u':')
                tokens.Add(pos, len, Parameter);
            else
                tokens.Add(pos, len, m_keywords.Find(line.mid(pos, len)) >= 0 ? Reserved : Identifier);
            pos = after;
        } else {
            tokens.Add(pos, 1, Symbol);
            ++pos;
        }
    }
    return 0;
}
