/*
 * Turns VBScript source text into a flat vector of tokens in one left-to-right pass. Each token
 * records its line, its column from the start of that line and whether white space came before it.
 * Words get a lower-case key that is looked up in the keyword table. Numbers, &H/&O literals,
 * strings and #dates# have their values parsed here. Line breaks and ':' become EndStmt tokens,
 * and adjacent ones merge into one. On success the vector always ends with an EndStmt followed by
 * Eof, while malformed input throws an EVbError marked Compile, carrying the error number and
 * position.
 */
#include "scripting/vbscript/uVbLexer.h"

#include <QHash>

namespace {

// Built once on first use as a function-local static and keyed by lower-case word; a word missing
// from it gets TVbKw::None.
const QHash<QString, TVbKw> &Keywords()
{
    static const QHash<QString, TVbKw> table = {
        {QStringLiteral("and"), TVbKw::And}, {QStringLiteral("byref"), TVbKw::ByRef},
        {QStringLiteral("byval"), TVbKw::ByVal}, {QStringLiteral("call"), TVbKw::Call},
        {QStringLiteral("case"), TVbKw::Case}, {QStringLiteral("class"), TVbKw::Class},
        {QStringLiteral("const"), TVbKw::Const}, {QStringLiteral("default"), TVbKw::Default},
        {QStringLiteral("dim"), TVbKw::Dim}, {QStringLiteral("do"), TVbKw::Do},
        {QStringLiteral("each"), TVbKw::Each}, {QStringLiteral("else"), TVbKw::Else},
        {QStringLiteral("elseif"), TVbKw::ElseIf}, {QStringLiteral("empty"), TVbKw::Empty},
        {QStringLiteral("end"), TVbKw::End}, {QStringLiteral("eqv"), TVbKw::Eqv},
        {QStringLiteral("erase"), TVbKw::Erase}, {QStringLiteral("error"), TVbKw::Error},
        {QStringLiteral("exit"), TVbKw::Exit}, {QStringLiteral("explicit"), TVbKw::Explicit},
        {QStringLiteral("false"), TVbKw::False}, {QStringLiteral("for"), TVbKw::For},
        {QStringLiteral("function"), TVbKw::Function}, {QStringLiteral("get"), TVbKw::Get},
        {QStringLiteral("goto"), TVbKw::GoTo}, {QStringLiteral("if"), TVbKw::If},
        {QStringLiteral("imp"), TVbKw::Imp}, {QStringLiteral("in"), TVbKw::In},
        {QStringLiteral("is"), TVbKw::Is}, {QStringLiteral("let"), TVbKw::Let},
        {QStringLiteral("loop"), TVbKw::Loop}, {QStringLiteral("me"), TVbKw::Me},
        {QStringLiteral("mod"), TVbKw::Mod}, {QStringLiteral("new"), TVbKw::New},
        {QStringLiteral("next"), TVbKw::Next}, {QStringLiteral("not"), TVbKw::Not},
        {QStringLiteral("nothing"), TVbKw::Nothing}, {QStringLiteral("null"), TVbKw::Null},
        {QStringLiteral("on"), TVbKw::On}, {QStringLiteral("option"), TVbKw::Option},
        {QStringLiteral("or"), TVbKw::Or}, {QStringLiteral("preserve"), TVbKw::Preserve},
        {QStringLiteral("private"), TVbKw::Private}, {QStringLiteral("property"), TVbKw::Property},
        {QStringLiteral("public"), TVbKw::Public}, {QStringLiteral("redim"), TVbKw::ReDim},
        {QStringLiteral("resume"), TVbKw::Resume}, {QStringLiteral("select"), TVbKw::Select},
        {QStringLiteral("set"), TVbKw::Set}, {QStringLiteral("step"), TVbKw::Step},
        {QStringLiteral("sub"), TVbKw::Sub}, {QStringLiteral("then"), TVbKw::Then},
        {QStringLiteral("to"), TVbKw::To}, {QStringLiteral("true"), TVbKw::True},
        {QStringLiteral("until"), TVbKw::Until}, {QStringLiteral("wend"), TVbKw::Wend},
        {QStringLiteral("while"), TVbKw::While}, {QStringLiteral("with"), TVbKw::With},
        {QStringLiteral("xor"), TVbKw::Xor},
    };
    return table;
}

// Fills the description from the number, sets Compile and throws, so it never returns and callers
// need no value after it.
[[noreturn]] void CompileError(int number, int line, int col)
{
    EVbError e;
    e.Number = number;
    e.Description = VbErrorText(number);
    e.Line = line;
    e.Column = col;
    e.Compile = true;
    throw e;
}

// Only a letter starts a word; digits and '_' may only follow, so a leading '_' reaches the
// line-continuation check instead.
bool IsWordStart(QChar c)
{
    return c.isLetter();
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

std::vector<TVbToken> VbTokenize(const QString &src)
{
    std::vector<TVbToken> out;
    const int n = int(src.size());
    int i = 0, line = 0, lineStart = 0;
    bool space = false;
    // The column is counted from lineStart. The pending space flag is stored in the token and then
    // cleared, so only the next token can see white space that came before it.
    auto push = [&](TVbTok kind, int start) -> TVbToken & {
        TVbToken t;
        t.kind = kind;
        t.line = line;
        t.col = start - lineStart;
        t.spaceBefore = space;
        out.push_back(std::move(t));
        space = false;
        return out.back();
    };
    // Statement ends: a new line ends a single-line If, a ':' does not.
    auto endStatement = [&](int at, bool colon) {
        // A second statement end is never pushed. A newline turns a pending ':' end into "\n", so
        // "If a Then b:" followed by a line break yields one EndStmt with text "\n" and the
        // single-line If still sees its line end.
        if (!out.empty() && out.back().kind == TVbTok::EndStmt) {
            if (!colon) out.back().text = QStringLiteral("\n");
            return;
        }
        push(TVbTok::EndStmt, at).text = colon ? QStringLiteral(":") : QStringLiteral("\n");
    };
    auto newLine = [&](int at) { endStatement(at, false); };
    auto skipToEol = [&]() {
        while (i < n && src[i] != u'\n' && src[i] != u'\r') ++i;
    };
    while (i < n) {
        const QChar c = src[i];
        // No-break space (U+00A0) and the byte order mark (U+FEFF) are treated like blanks.
        if (c == u' ' || c == u'\t' || c == QChar(0xA0) || c == QChar(0xFEFF)) {
            ++i;
            space = true;
            continue;
        }
        // CR LF counts as one line break. Setting space marks the first token of the next line as
        // preceded by white space.
        if (c == u'\r' || c == u'\n') {
            newLine(i);
            if (c == u'\r' && i + 1 < n && src[i + 1] == u'\n') ++i;
            ++i;
            ++line;
            lineStart = i;
            space = true;
            continue;
        }
        // The comment stops before the line break, so the break is still lexed and still ends the
        // statement.
        if (c == u'\'') {
            skipToEol();
            continue;
        }
        if (c == u':') {
            endStatement(i, true);
            ++i;
            space = true;
            continue;
        }
        // "x = 1 + _" followed by a line with "2" lexes as one statement, x = 1 + 2, with no
        // EndStmt between them. A '_' followed by anything other than blanks up to the line end is
        // error 1032.
        if (c == u'_') {
            // A continuation: only white space may follow up to the end of the line.
            int j = i + 1;
            while (j < n && (src[j] == u' ' || src[j] == u'\t')) ++j;
            if (j >= n || src[j] == u'\r' || src[j] == u'\n') {
                if (j < n && src[j] == u'\r' && j + 1 < n && src[j + 1] == u'\n') ++j;
                i = j + 1;
                ++line;
                lineStart = i;
                space = true;
                continue;
            }
            CompileError(1032, line, i - lineStart);
        }
        const int start = i;
        if (IsWordStart(c) || (c == u'[')) {
            QString word;
            // The text between the brackets is taken as it stands, spaces included. No keyword is
            // looked up for it, so [end] is an ordinary name. A missing ']' before the line end is
            // error 1007.
            if (c == u'[') { // [bracketed identifier]
                int j = i + 1;
                while (j < n && src[j] != u']' && src[j] != u'\n') ++j;
                if (j >= n || src[j] != u']') CompileError(1007, line, i - lineStart);
                word = src.mid(i + 1, j - i - 1);
                i = j + 1;
                TVbToken &t = push(TVbTok::Word, start);
                t.text = word;
                t.key = word.toLower();
                continue;
            }
            while (i < n && IsWordChar(src[i])) ++i;
            word = src.mid(start, i - start);
            // Type suffixes are not VBScript; a trailing '$' as in Left$ is accepted for the built-ins.
            if (i < n && src[i] == u'$') ++i;
            const QString key = word.toLower();
            // Rem starts a comment only as a whole word; a name such as "remark" is read whole by
            // the loop above and stays a word.
            if (key == QLatin1String("rem")) {
                skipToEol();
                continue;
            }
            TVbToken &t = push(TVbTok::Word, start);
            t.text = word;
            t.key = key;
            t.kw = Keywords().value(key, TVbKw::None);
            continue;
        }
        // afterValue is true when the previous token is a word or ')' with no space before this
        // character. In that case a '.' is member access rather than the start of a number: "a.5"
        // gives '.' then 5, while "a .5" gives 0.5.
        const bool afterValue = !out.empty() && !space &&
                                (out.back().kind == TVbTok::Word || (out.back().kind == TVbTok::Op && out.back().text == QLatin1String(")")));
        // The integer part, an optional fraction and an exponent are scanned, and "1e" with no
        // exponent digits is error 1031.
        if (c.isDigit() || (c == u'.' && i + 1 < n && src[i + 1].isDigit() && !afterValue)) {
            int j = i;
            while (j < n && src[j].isDigit()) ++j;
            bool isFloat = false;
            if (j < n && src[j] == u'.') {
                isFloat = true;
                ++j;
                while (j < n && src[j].isDigit()) ++j;
            }
            if (j < n && (src[j] == u'e' || src[j] == u'E')) {
                int k = j + 1;
                if (k < n && (src[k] == u'+' || src[k] == u'-')) ++k;
                if (k < n && src[k].isDigit()) {
                    while (k < n && src[k].isDigit()) ++k;
                    j = k;
                    isFloat = true;
                } else {
                    CompileError(1031, line, i - lineStart);
                }
            }
            // A digit run that runs into a letter or '_', as in "12abc", is error 1025.
            if (j < n && IsWordChar(src[j])) CompileError(1025, line, j - lineStart);
            const QString num = src.mid(i, j - i);
            TVbToken &t = push(TVbTok::Number, start);
            t.text = num;
            bool ok = false;
            // The minus sign is always a separate operator, so literals are never negative here.
            // Up to 2147483647 a literal is an Int; 2147483648 or anything toLongLong rejects
            // becomes a Double.
            if (!isFloat) {
                const qlonglong v = num.toLongLong(&ok);
                if (ok && v <= 2147483647LL) t.value = TVbValue::Int(int32_t(v));
                else t.value = TVbValue::Double(num.toDouble());
            } else {
                t.value = TVbValue::Double(num.toDouble());
            }
            i = j;
            continue;
        }
        if (c == u'&' && i + 1 < n && (src[i + 1] == u'h' || src[i + 1] == u'H' || src[i + 1] == u'o' || src[i + 1] == u'O')) {
            const int base = (src[i + 1] == u'h' || src[i + 1] == u'H') ? 16 : 8;
            int j = i + 2;
            // Hex digits must be ASCII; octal digits are 0 to 7.
            while (j < n && (base == 16 ? isxdigit(src[j].toLatin1()) && src[j].unicode() < 128
                                        : (src[j] >= u'0' && src[j] <= u'7')))
                ++j;
            if (j == i + 2) {
                // "&o" with no octal digit falls through to the operator code, which emits '&'
                // alone.
                if (base == 8) goto op; // "&o" could be concatenation with a name starting with o
                CompileError(1031, line, i - lineStart);
            }
            {
                bool ok = false;
                const qulonglong v = src.mid(i + 2, j - i - 2).toULongLong(&ok, base);
                // Values over 32 bits, such as &H100000000, are error 1031.
                if (!ok || v > 0xFFFFFFFFull) CompileError(1031, line, i - lineStart);
                if (j < n && src[j] == u'&') ++j; // &HFFFF& is 65535, a Long
                TVbToken &t = push(TVbTok::Number, start);
                t.text = src.mid(i, j - i);
                // A value that fits stays an Integer even with the trailing &, as the Windows engine keeps it.
                if (v <= 0x7FFF || (v <= 0xFFFF && !t.text.endsWith(u'&'))) t.value = TVbValue::Integer(int16_t(uint16_t(v)));
                else t.value = TVbValue::Long(int32_t(uint32_t(v)));
                i = j;
                continue;
            }
        }
        // A doubled quote inside a string yields one quote character. The token text holds only
        // the contents, and a string reaching the line end or end of input is error 1033.
        if (c == u'"') {
            QString s;
            int j = i + 1;
            for (;;) {
                if (j >= n || src[j] == u'\n' || src[j] == u'\r') CompileError(1033, line, i - lineStart);
                if (src[j] == u'"') {
                    if (j + 1 < n && src[j + 1] == u'"') {
                        s += u'"';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                s += src[j++];
            }
            TVbToken &t = push(TVbTok::String, start);
            t.text = s;
            i = j;
            continue;
        }
        // The part between the '#' signs must satisfy vbv::ParseDate, or it is error 1032. The
        // token text keeps both '#' signs, while the value holds the parsed date.
        if (c == u'#') {
            int j = i + 1;
            while (j < n && src[j] != u'#' && src[j] != u'\n' && src[j] != u'\r') ++j;
            if (j >= n || src[j] != u'#') CompileError(1032, line, i - lineStart);
            double d;
            if (!vbv::ParseDate(src.mid(i + 1, j - i - 1), d)) CompileError(1032, line, i - lineStart);
            TVbToken &t = push(TVbTok::Date, start);
            t.text = src.mid(i, j - i + 1);
            t.value = TVbValue::Date(d);
            i = j + 1;
            continue;
        }
    op:
        {
            // Two-character operators are tried before single ones. The reversed spellings =<, =>
            // and >< are rewritten to <=, >= and <> so only one form reaches the parser. Any
            // character outside the single-character list is error 1032.
            static const char *two[] = {"<>", "<=", ">=", "=<", "=>", "><"};
            QString op;
            if (i + 1 < n) {
                const QString pair = src.mid(i, 2);
                for (const char *t : two)
                    if (pair == QLatin1String(t)) op = pair;
            }
            if (op.isEmpty()) {
                static const QString singles = QStringLiteral("+-*/\\^&=<>(),.");
                if (!singles.contains(c)) CompileError(1032, line, i - lineStart);
                op = QString(c);
            }
            if (op == QLatin1String("=<")) op = QStringLiteral("<=");
            if (op == QLatin1String("=>")) op = QStringLiteral(">=");
            if (op == QLatin1String("><")) op = QStringLiteral("<>");
            TVbToken &t = push(TVbTok::Op, start);
            t.text = op;
            i += int(op.size());
        }
    }
    // The final call ends the last statement even when the source has no trailing line break. Eof
    // sits at the position just past the text.
    newLine(i);
    TVbToken eof;
    eof.kind = TVbTok::Eof;
    eof.line = line;
    eof.col = i - lineStart;
    out.push_back(eof);
    return out;
}
