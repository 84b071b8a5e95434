#pragma once
// The header and footer of printed pages: their default lines and the macros their texts hold.
// "$PAGENUM$", "$PAGECOUNT$", "$TIME$", "$DATE$" and "$TITLE$" come from the print job; "$USER$"
// and "$APPNAME$" from the program.
#include "settings/uPrintSettings.h"

#include <QString>
#include <QVector>

// What the macros stand for on one page.
struct TPrintMacroValues {
    int PageNumber = 1;
    int PageCount = 1;
    QString Title;
    QString Date;
    QString Time;
    QString User;    // empty: "[no user]"
    QString AppName; // "Tavlen 4.7"
};

// The text with every macro replaced (macros are matched in capitals, as the page setup inserts
// them); unknown $WORDS$ stay as they are.
QString ExpandPrintMacros(const QString &text, const TPrintMacroValues &values);
// The macros in the order the page setup's tool bar offers them.
QStringList PrintMacroNames();

// Sets the header and footer lines the program starts with (before the saved settings apply).
void SetDefaultHeaderFooter(TPrintSettings &settings);

// The items of one line of a header or footer, in the order left, centre, right.
struct THeaderFooterLine {
    int LineNumber = 0;
    QVector<THeaderFooterItem> Items;
};
// The items grouped by line number, lines in ascending order.
QVector<THeaderFooterLine> HeaderFooterLines(const THeaderFooter &hf);

// Margin units: 0 mm, 1 cm, 2 inches, 3 thousandths of inches. Converts a length between them.
double ConvertMarginUnit(double value, int fromUnit, int toUnit);
// The margin in millimetres.
double MarginToMillimetres(double value, int unit);
