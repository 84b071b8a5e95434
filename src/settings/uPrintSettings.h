#pragma once
// The print settings file (Settings/PrnPgSet.ini): page margins, print options, header and footer.
// The record is what the print object takes its page setup from; reading keeps a value's current
// content as the default of its key.
#include "settings/uSettings.h"

#include <QString>
#include <QVector>

struct TPrintFont {
    QString Name = QStringLiteral("Arial");
    int Size = 10;
    int Charset = 1;
    TColor Color = 0; // black
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// One text of the header or the footer. Its text may hold macros that the print object expands.
struct THeaderFooterItem {
    QString Text;
    int Alignment = 0;  // 0 left, 1 right, 2 centre
    int LineNumber = 0; // the line of the header or footer the item stands on
    TPrintFont Font;
};

struct THeaderFooter {
    bool FrameTypesLine = true;
    bool FrameTypesBox = false;
    bool FrameTypesShaded = false;
    TColor LineColor = 0;          // black
    TColor ShadedColor = clSilver;
    bool MirrorPosition = false;
    TPrintFont DefaultFont;        // the font of items whose font keys are missing
    QVector<THeaderFooterItem> Items;
};

struct TPrintMargins {
    int UnitSystem = 0; // 0 millimetres, 1 centimetres, 2 inches
    double Left = 25, Top = 25, Right = 15, Bottom = 25, Gutter = 0;
    double HFInternalMargin = 0.5, LeftHFTextIndent = 2, RightHFTextIndent = 2;
    double Header = 15, Footer = 15;
    bool MirrorMargins = false;
};

struct TPrintSettings {
    TPrintMargins Margins;
    bool LineNumbers = false;
    bool LineNumbersInMargin = false;
    bool Colors = false;
    bool Wrap = true;
    bool Highlight = true;
    THeaderFooter Header;
    THeaderFooter Footer;
};

// The print settings of the running program.
TPrintSettings &PrintSettings();

// The largest number of header or footer items read from a file.
inline constexpr int MaxHeaderFooterItems = 1000;

// Reads the file into the record (missing keys keep the record's values; the item lists are
// replaced by the file's). Writes the record in one atomic write; throws ETavlenError on failure.
void LoadPrintSettings(const QString &fileName, TPrintSettings &settings);
void SavePrintSettings(const QString &fileName, const TPrintSettings &settings);
