// Macro expansion and the default header and footer.
#include "printing/uPrintMacros.h"

#include "resources/uMessages.h"

#include <algorithm>
#include <map>

QStringList PrintMacroNames()
{
    return {QStringLiteral("$PAGENUM$"), QStringLiteral("$PAGECOUNT$"), QStringLiteral("$TIME$"),
            QStringLiteral("$DATE$"),    QStringLiteral("$TITLE$"),     QStringLiteral("$USER$"),
            QStringLiteral("$APPNAME$")};
}

QString ExpandPrintMacros(const QString &text, const TPrintMacroValues &values)
{
    // Text without any '$' holds no macro and is returned before the table is built.
    if (!text.contains(u'$')) return text;
    // $USER$ falls back to the PrintNoUser message when no user name is known.
    const std::map<QString, QString> table{
        {QStringLiteral("$PAGENUM$"), QString::number(values.PageNumber)},
        {QStringLiteral("$PAGECOUNT$"), QString::number(values.PageCount)},
        {QStringLiteral("$TIME$"), values.Time},
        {QStringLiteral("$DATE$"), values.Date},
        {QStringLiteral("$TITLE$"), values.Title},
        {QStringLiteral("$USER$"), values.User.isEmpty() ? Msg(msg::PrintNoUser) : values.User},
        {QStringLiteral("$APPNAME$"), values.AppName},
    };
    // One pass from left to right: a value that itself holds a macro (a title "$DATE$.txt") stays
    // as it is.
    QString out;
    int i = 0;
    // Pairs of '$' are tried in turn: in "a$b$DATE$" the pair "$b$" is no macro, so "a$b" is
    // copied and its closing '$' is reused as the next opening, then "$DATE$" is replaced; a '$'
    // with no partner ends the loop and the rest is copied unchanged.
    while (i < text.size()) {
        const int start = int(text.indexOf(u'$', i));
        if (start < 0) break;
        const int end = int(text.indexOf(u'$', start + 1));
        if (end < 0) break;
        const auto it = table.find(text.mid(start, end - start + 1));
        if (it == table.end()) {
            out += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        out += QStringView(text).mid(i, start - i);
        out += it->second;
        i = end + 1;
    }
    out += QStringView(text).mid(i);
    return out;
}

void SetDefaultHeaderFooter(TPrintSettings &settings)
{
    auto item = [](const char *text, int alignment, int line, int size = 0) {
        THeaderFooterItem i;
        i.Text = QString::fromUtf8(text);
        i.Alignment = alignment;
        i.LineNumber = line;
        if (size) i.Font.Size = size;
        return i;
    };
    // Alignment 0 is left and 1 right, as HeaderFooterLines ranks them; a size of 0 leaves the
    // item's font size as it is.
    settings.Header.Items = {item("$APPNAME$", 0, 1), item("Page: $PAGENUM$ of $PAGECOUNT$", 1, 1),
                             item("$TITLE$", 0, 2), item("Print Date: $DATE$. Time: $TIME$", 1, 2, 6)};
    settings.Footer.Items = {item("$PAGENUM$/$PAGECOUNT$", 1, 1), item("Printed by $USER$", 0, 1, 6)};
}

QVector<THeaderFooterLine> HeaderFooterLines(const THeaderFooter &hf)
{
    // std::map keeps the lines in ascending line number, and items sharing a number gather in one
    // line.
    std::map<int, THeaderFooterLine> lines;
    for (const THeaderFooterItem &item : hf.Items) {
        THeaderFooterLine &line = lines[item.LineNumber];
        line.LineNumber = item.LineNumber;
        line.Items << item;
    }
    QVector<THeaderFooterLine> out;
    for (auto &[number, line] : lines) {
        // left (0), centre (2), right (1)
        std::stable_sort(line.Items.begin(), line.Items.end(), [](const THeaderFooterItem &a, const THeaderFooterItem &b) {
            // stable_sort keeps the settings order of items with the same alignment; an alignment
            // other than 0 or 2 ranks with the right-hand items.
            auto rank = [](int al) { return al == 0 ? 0 : al == 2 ? 1 : 2; };
            return rank(a.Alignment) < rank(b.Alignment);
        });
        out << line;
    }
    return out;
}

// Unit 0, and any unit not listed, is taken as millimetres; unit 3 is 0.0254 mm each.
double MarginToMillimetres(double value, int unit)
{
    switch (unit) {
    case 1: return value * 10.0;
    case 2: return value * 25.4;
    case 3: return value * 0.0254;
    default: return value;
    }
}

// Goes through millimetres: 1 inch to centimetres is 25.4 mm, then 2.54.
double ConvertMarginUnit(double value, int fromUnit, int toUnit)
{
    const double mm = MarginToMillimetres(value, fromUnit);
    switch (toUnit) {
    case 1: return mm / 10.0;
    case 2: return mm / 25.4;
    case 3: return mm / 0.0254;
    default: return mm;
    }
}
