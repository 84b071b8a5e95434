// Conditional compilation of the Windows hosts' JScript (/*@cc_on ... @*/, @if, @set), resolved
// in the text before Qt's engine sees it: code of branches not taken becomes blanks, the markers
// go, and the lines stay where they were so that error positions still match.
#include "scripting/jscript/uJsDialect.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace {

// Characters of a name after '@', both in the source and inside a condition: letters, digits, '_'
// and '$'.
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The values of @if conditions: numbers, with NaN for unknown names, as the Windows engine has it.
class TCondition {
public:
    // Keeps references to the text and the variables, not copies, so both must outlive the
    // evaluator; parsing starts at position 0.
    TCondition(const QString &text, const QHash<QString, double> &vars) : m_s(text), m_vars(vars) {}
    // Precedence from loosest to tightest is ||, then &&, then one comparison, then unary
    // operators and operands; comparisons don't chain, so in "1 < 2 < 3" the second "<" is never
    // read.
    double Run() { return Or(); }

private:
    void Skip()
    {
        while (m_p < m_s.size() && m_s[m_p].isSpace()) ++m_p;
    }
    // Skips white space, then consumes op only if the text continues with it exactly; on no match
    // the position stays just after the skipped space.
    bool Eat(const char *op)
    {
        Skip();
        const QLatin1String o(op);
        if (!QStringView(m_s).mid(m_p).startsWith(o)) return false;
        m_p += o.size();
        return true;
    }
    // NaN counts as false, as does 0, so a condition on a name never set takes no branch.
    static bool Truth(double v) { return v != 0 && !std::isnan(v); }
    double Or()
    {
        // && and || give 1 or 0, not an operand's value: with @a set to 5, "@a || @b" gives 1.
        double l = And();
        while (Eat("||")) l = (Truth(l) || Truth(And())) ? 1 : 0;
        return l;
    }
    double And()
    {
        double l = Compare();
        while (Eat("&&")) {
            const double r = Compare();
            l = (Truth(l) && Truth(r)) ? 1 : 0;
        }
        return l;
    }
    double Compare()
    {
        const double l = Unary();
        // Longer operators are tried first, or "==" would match the start of "===" and leave a
        // lone "=" to be read as an operand; strict and loose forms compare the same way, on
        // numbers.
        if (Eat("===") || Eat("==")) return l == Unary() ? 1 : 0;
        if (Eat("!==") || Eat("!=")) return l != Unary() ? 1 : 0;
        if (Eat(">=")) return l >= Unary() ? 1 : 0;
        if (Eat("<=")) return l <= Unary() ? 1 : 0;
        if (Eat(">")) return l > Unary() ? 1 : 0;
        if (Eat("<")) return l < Unary() ? 1 : 0;
        return l;
    }
    double Unary()
    {
        // '!' gives 1 for 0 or NaN and 0 otherwise; a missing ')' after a parenthesised part is
        // tolerated, as the result of Eat(")") is ignored.
        if (Eat("!")) return Truth(Unary()) ? 0 : 1;
        if (Eat("-")) return -Unary();
        if (Eat("(")) {
            const double v = Or();
            Eat(")");
            return v;
        }
        Skip();
        qsizetype start = m_p;
        // An operand is an optional '@' followed by word characters and dots, so "5.8",
        // "@_jscript_version" and "true" are each read as one word.
        if (m_p < m_s.size() && m_s[m_p] == u'@') ++m_p;
        while (m_p < m_s.size() && (IsWordChar(m_s[m_p]) || m_s[m_p] == u'.')) ++m_p;
        const QString word = m_s.mid(start, m_p - start);
        // The end of the text also lands here, so a missing operand, as in "@a ==", counts as NaN.
        if (word.isEmpty()) {
            ++m_p; // something this evaluator does not know: skipped
            return NAN;
        }
        if (word == QLatin1String("true")) return 1;
        if (word == QLatin1String("false")) return 0;
        bool ok = false;
        const double d = word.toDouble(&ok);
        if (ok) return d;
        // Any other word is a variable looked up without its first character, the '@': "@_win32"
        // finds "_win32" and gives 1, and a name never set gives NaN.
        return m_vars.value(word.mid(1), NAN);
    }

    const QString &m_s;
    const QHash<QString, double> &m_vars;
    qsizetype m_p = 0;
};

// Text put in place of an @name in the code: NaN as "NaN", other numbers with up to 15 significant
// digits, so 5.8 prints as "5.8" and 16384 as "16384".
QString FormatValue(double v)
{
    if (std::isnan(v)) return QStringLiteral("NaN");
    return QString::number(v, 'g', 15);
}

} // namespace

QString RepairConditionalCompilation(const QString &source)
{
    // A text with none of the three markers comes back as the same string.
    if (!source.contains(QLatin1String("@cc_on")) && !source.contains(QLatin1String("@if")) &&
        !source.contains(QLatin1String("@set")))
        return source;
    // Predefined variables, named without '@'; @set adds to or overwrites this table.
    QHash<QString, double> vars = {{QStringLiteral("_jscript"), 1},         {QStringLiteral("_jscript_version"), 5.8},
                                   {QStringLiteral("_jscript_build"), 16384}, {QStringLiteral("_win32"), 1},
                                   {QStringLiteral("_x86"), 1}};
    // One entry per open @if: outerTaking is whether the code around the @if is kept, taking
    // whether the current branch's code is kept, and taken whether any branch so far was kept.
    struct TBranch {
        bool outerTaking;
        bool taken; // a branch of this @if has been taken
        bool taking;
    };
    std::vector<TBranch> branches;
    // Outside every @if all code is kept.
    auto taking = [&] { return branches.empty() || branches.back().taking; };
    const qsizetype n = source.size();
    QString out;
    out.reserve(n);
    // Code of a branch not taken keeps only its line breaks.
    auto put = [&](QStringView text) {
        if (taking()) {
            out += text;
            return;
        }
        // Each character, strings and comments included, becomes one space, so columns on a line
        // stay too; '\r' and '\n' are kept as they are.
        for (QChar c : text) out += (c == u'\n' || c == u'\r') ? c : u' ';
    };
    // Set once a cc_on opening is seen and never cleared; before that '@' is ordinary text.
    bool active = false;
    // The parenthesised condition after @if / @elif, starting at i.
    auto condition = [&](qsizetype &i) {
        while (i < n && source[i].isSpace()) ++i;
        // Without '(' the condition is false and i stays at the first non-space character.
        if (i >= n || source[i] != u'(') return false;
        // Depth counting stops at the ')' matching the first '(', so "(@a && (@b))" yields "@a &&
        // (@b)"; with no match the rest of the text is the condition.
        int depth = 0;
        const qsizetype start = i;
        for (; i < n; ++i) {
            if (source[i] == u'(') ++depth;
            else if (source[i] == u')' && --depth == 0) break;
        }
        const QString text = source.mid(start + 1, i - start - 1);
        // Steps past the closing ')'; the condition text is not output.
        if (i < n) ++i;
        const double v = TCondition(text, vars).Run();
        return !std::isnan(v) && v != 0;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        // Strings are copied whole, so '@', quotes and comment openings inside them are never read
        // as markers; a string ends at its quote or at a line break, and a backslash skips the
        // next character.
        if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < n && source[j] != c && source[j] != u'\n') j += source[j] == u'\\' ? 2 : 1;
            j = std::min(j + 1, n);
            put(QStringView(source).mid(i, j - i));
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            // The comment's opening goes; the @ word after it is read next.
            if (QStringView(source).mid(i).startsWith(QLatin1String("/*@cc_on"))) active = true;
            if (active && i + 2 < n && source[i + 2] == u'@') {
                i += 2;
                continue;
            }
            // Any comment not dropped above is passed through whole, blanked in a branch not
            // taken; an unclosed one runs to the end of the text.
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            put(QStringView(source).mid(i, stop - i));
            i = stop;
            continue;
        }
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            // The comment's opening goes; the @ word after it is read next.
            if (QStringView(source).mid(i).startsWith(QLatin1String("//@cc_on"))) active = true;
            if (active && i + 2 < n && source[i + 2] == u'@') {
                i += 2;
                continue;
            }
            qsizetype j = i;
            while (j < n && source[j] != u'\n' && source[j] != u'\r') ++j;
            put(QStringView(source).mid(i, j - i));
            i = j;
            continue;
        }
        if (c == u'@' && active) {
            if (QStringView(source).mid(i).startsWith(QLatin1String("@*/"))) {
                i += 3;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && IsWordChar(source[j])) ++j;
            const QString word = source.mid(i + 1, j - i - 1);
            i = j;
            if (word == QLatin1String("cc_on")) continue;
            if (word == QLatin1String("if")) {
                const bool outer = taking();
                // An @if inside a branch not taken is never taken, whatever its condition says.
                const bool v = condition(i) && outer;
                branches.push_back({outer, v, v});
            } else if (word == QLatin1String("elif") && !branches.empty()) {
                TBranch &b = branches.back();
                // The condition is consumed even when an earlier branch was taken; for "@if
                // (@_win32) A @elif (@_x86) B @else C @end" at the top, @if pushes {true, true,
                // true}, then @elif and @else both set taking to false because taken is true, so
                // only A is kept.
                const bool v = condition(i);
                b.taking = b.outerTaking && !b.taken && v;
                b.taken = b.taken || b.taking;
            } else if (word == QLatin1String("else") && !branches.empty()) {
                TBranch &b = branches.back();
                b.taking = b.outerTaking && !b.taken;
                b.taken = true;
            } else if (word == QLatin1String("end") && !branches.empty()) {
                // Popping restores the enclosing context's taking.
                branches.pop_back();
            } else if (word == QLatin1String("set")) {
                // @set @name = expression, up to the end of the line or the comment.
                qsizetype k = i;
                while (k < n && source[k] != u'\n' && source[k] != u'\r' &&
                       !QStringView(source).mid(k).startsWith(QLatin1String("@*/")))
                    ++k;
                const QString text = source.mid(i, k - i).trimmed();
                const qsizetype eq = text.indexOf(u'=');
                // Assigns only in a kept branch and only for "@name = expression": "@debug =
                // @_win32 && 1" stores 1 under "debug".
                if (taking() && text.startsWith(u'@') && eq > 0)
                    vars.insert(text.mid(1, eq - 1).trimmed(), TCondition(text.mid(eq + 1), vars).Run());
                i = k;
            } else {
                // Any other @name is replaced by its value as text, "NaN" when not set:
                // "@_jscript_version" becomes "5.8".
                put(FormatValue(vars.value(word, NAN)));
            }
            continue;
        }
        // Ordinary characters pass one at a time, blanked in branches not taken.
        put(QStringView(source).mid(i, 1));
        ++i;
    }
    return out;
}
