#include "settings/uPrintSettings.h"

#include "settings/uIniFile.h"

#include <algorithm>

TPrintSettings &PrintSettings()
{
    static TPrintSettings settings;
    return settings;
}

namespace {

QString keyOf(const char *name, int index)
{
    return QLatin1String(name) + QString::number(index);
}

void readHeaderFooter(const TIniFile &ini, const QString &section, THeaderFooter &hf)
{
    hf.FrameTypesLine = ini.ReadBool(section, QStringLiteral("FrameTypesLine"), hf.FrameTypesLine);
    hf.FrameTypesBox = ini.ReadBool(section, QStringLiteral("FrameTypesBox"), hf.FrameTypesBox);
    hf.FrameTypesShaded = ini.ReadBool(section, QStringLiteral("FrameTypesShaded"), hf.FrameTypesShaded);
    hf.LineColor = ini.ReadInteger(section, QStringLiteral("LineColor"), hf.LineColor);
    hf.ShadedColor = ini.ReadInteger(section, QStringLiteral("ShadedColor"), hf.ShadedColor);
    hf.MirrorPosition = ini.ReadBool(section, QStringLiteral("MirrorPosition"), hf.MirrorPosition);
    const int count = std::clamp(ini.ReadInteger(section, QStringLiteral("Count"), 0), 0, MaxHeaderFooterItems);
    hf.Items.clear();
    for (int i = 0; i < count; ++i) hf.Items << ReadHeaderFooterItem(ini, section, i, hf.DefaultFont);
}

void saveHeaderFooter(TIniFile &ini, const QString &section, const THeaderFooter &hf)
{
    ini.WriteBool(section, QStringLiteral("FrameTypesLine"), hf.FrameTypesLine);
    ini.WriteBool(section, QStringLiteral("FrameTypesBox"), hf.FrameTypesBox);
    ini.WriteBool(section, QStringLiteral("FrameTypesShaded"), hf.FrameTypesShaded);
    ini.WriteInteger(section, QStringLiteral("LineColor"), hf.LineColor);
    ini.WriteInteger(section, QStringLiteral("ShadedColor"), hf.ShadedColor);
    ini.WriteBool(section, QStringLiteral("MirrorPosition"), hf.MirrorPosition);
    ini.WriteInteger(section, QStringLiteral("Count"), int(hf.Items.size()));
    for (int i = 0; i < hf.Items.size(); ++i) SaveHeaderFooterItem(ini, section, i, hf.Items[i]);
}

} // namespace

THeaderFooterItem ReadHeaderFooterItem(const TIniFile &ini, const QString &section, int index,
                                       const TPrintFont &defaultFont)
{
    THeaderFooterItem item;
    item.Text = ini.ReadString(section, keyOf("Text", index), QString());
    item.Alignment = ini.ReadInteger(section, keyOf("Alignment", index), 0);
    item.LineNumber = ini.ReadInteger(section, keyOf("LineNumber", index), 0);
    TPrintFont &f = item.Font;
    f.Name = ini.ReadString(section, keyOf("FontName", index), defaultFont.Name);
    f.Size = ini.ReadInteger(section, keyOf("FontSize", index), defaultFont.Size);
    f.Charset = ini.ReadInteger(section, keyOf("FontCharset", index), defaultFont.Charset);
    f.Color = ini.ReadInteger(section, keyOf("FontColor", index), defaultFont.Color);
    f.Bold = ini.ReadBool(section, keyOf("FontBold", index), defaultFont.Bold);
    f.Italic = ini.ReadBool(section, keyOf("FontItalic", index), defaultFont.Italic);
    f.Underline = ini.ReadBool(section, keyOf("FontUnderline", index), defaultFont.Underline);
    f.StrikeOut = ini.ReadBool(section, keyOf("FontStrikeOut", index), defaultFont.StrikeOut);
    return item;
}

void SaveHeaderFooterItem(TIniFile &ini, const QString &section, int index, const THeaderFooterItem &item)
{
    ini.WriteString(section, keyOf("Text", index), item.Text);
    ini.WriteInteger(section, keyOf("Alignment", index), item.Alignment);
    ini.WriteInteger(section, keyOf("LineNumber", index), item.LineNumber);
    ini.WriteString(section, keyOf("FontName", index), item.Font.Name);
    ini.WriteInteger(section, keyOf("FontSize", index), item.Font.Size);
    ini.WriteInteger(section, keyOf("FontCharset", index), item.Font.Charset);
    ini.WriteInteger(section, keyOf("FontColor", index), item.Font.Color);
    ini.WriteBool(section, keyOf("FontBold", index), item.Font.Bold);
    ini.WriteBool(section, keyOf("FontItalic", index), item.Font.Italic);
    ini.WriteBool(section, keyOf("FontUnderline", index), item.Font.Underline);
    ini.WriteBool(section, keyOf("FontStrikeOut", index), item.Font.StrikeOut);
}

void LoadPrintSettings(const QString &fileName, TPrintSettings &s)
{
    TIniFile ini(fileName);
    ini.BeginUpdate(); // one parse of the file; nothing is written
    const QString margins = QStringLiteral("Margins");
    TPrintMargins &m = s.Margins;
    m.UnitSystem = ini.ReadInteger(margins, QStringLiteral("UnitSystem"), m.UnitSystem);
    for (auto [key, value] : {std::pair{"Left", &m.Left}, {"Top", &m.Top}, {"Right", &m.Right},
                              {"Bottom", &m.Bottom}, {"Gutter", &m.Gutter}, {"HFInternalMargin", &m.HFInternalMargin},
                              {"LeftHFTextIndent", &m.LeftHFTextIndent}, {"RightHFTextIndent", &m.RightHFTextIndent},
                              {"Header", &m.Header}, {"Footer", &m.Footer}})
        *value = ini.ReadFloat(margins, QLatin1String(key), *value);
    m.MirrorMargins = ini.ReadBool(margins, QStringLiteral("MirrorMargins"), m.MirrorMargins);
    const QString options = QStringLiteral("MainOptions");
    for (auto [key, value] : {std::pair{"LineNumbers", &s.LineNumbers}, {"LineNumbersInMargin", &s.LineNumbersInMargin},
                              {"Colors", &s.Colors}, {"Wrap", &s.Wrap}, {"Highlight", &s.Highlight}})
        *value = ini.ReadBool(options, QLatin1String(key), *value);
    readHeaderFooter(ini, QStringLiteral("Header"), s.Header);
    readHeaderFooter(ini, QStringLiteral("Footer"), s.Footer);
    ini.AbandonUpdate();
}

void SavePrintSettings(const QString &fileName, const TPrintSettings &s)
{
    TIniFile ini(fileName);
    ini.BeginUpdate();
    const QString margins = QStringLiteral("Margins");
    const TPrintMargins &m = s.Margins;
    ini.WriteInteger(margins, QStringLiteral("UnitSystem"), m.UnitSystem);
    for (auto [key, value] : {std::pair{"Left", m.Left}, {"Top", m.Top}, {"Right", m.Right}, {"Bottom", m.Bottom},
                              {"Gutter", m.Gutter}, {"HFInternalMargin", m.HFInternalMargin},
                              {"LeftHFTextIndent", m.LeftHFTextIndent}, {"RightHFTextIndent", m.RightHFTextIndent},
                              {"Header", m.Header}, {"Footer", m.Footer}})
        ini.WriteFloat(margins, QLatin1String(key), value);
    ini.WriteBool(margins, QStringLiteral("MirrorMargins"), m.MirrorMargins);
    const QString options = QStringLiteral("MainOptions");
    for (auto [key, value] : {std::pair{"LineNumbers", s.LineNumbers}, {"LineNumbersInMargin", s.LineNumbersInMargin},
                              {"Colors", s.Colors}, {"Wrap", s.Wrap}, {"Highlight", s.Highlight}})
        ini.WriteBool(options, QLatin1String(key), value);
    saveHeaderFooter(ini, QStringLiteral("Header"), s.Header);
    saveHeaderFooter(ini, QStringLiteral("Footer"), s.Footer);
    ini.EndUpdate();
}
