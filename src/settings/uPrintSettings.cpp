/*
 * Keeps one process-wide print settings record and loads or saves it through a single transfer
 * function, so the keys read and the keys written are the same list. Loading parses the file once
 * under an update and then abandons that update. Saving holds all writes and writes the file once
 * at EndUpdate. The header and footer sections each store their items as numbered keys under their
 * own Count.
 */
#include "settings/uPrintSettings.h"

#include "settings/uIniFile.h"
#include "settings/uIniTransfer.h"

#include <algorithm>

TPrintSettings &PrintSettings()
{
    // Built on the first call; every caller shares this one record.
    static TPrintSettings settings;
    return settings;
}

namespace {

QString keyOf(const char *name, int index)
{
    // keyOf("Text", 2) gives "Text2".
    return QLatin1String(name) + QString::number(index);
}

// One header or footer item: its keys carry the item's index. Reading starts from the section's
// default font, so a missing font key keeps it.
void transferItem(TIniTransfer &io, const QString &section, int index, THeaderFooterItem &item)
{
    io.Value(section, keyOf("Text", index), item.Text);
    io.Value(section, keyOf("Alignment", index), item.Alignment);
    io.Value(section, keyOf("LineNumber", index), item.LineNumber);
    TPrintFont &f = item.Font;
    io.Value(section, keyOf("FontName", index), f.Name);
    io.Value(section, keyOf("FontSize", index), f.Size);
    io.Value(section, keyOf("FontCharset", index), f.Charset);
    io.Value(section, keyOf("FontColor", index), f.Color);
    io.Value(section, keyOf("FontBold", index), f.Bold);
    io.Value(section, keyOf("FontItalic", index), f.Italic);
    io.Value(section, keyOf("FontUnderline", index), f.Underline);
    io.Value(section, keyOf("FontStrikeOut", index), f.StrikeOut);
}

void transferHeaderFooter(TIniTransfer &io, const QString &section, THeaderFooter &hf)
{
    io.Value(section, QStringLiteral("FrameTypesLine"), hf.FrameTypesLine);
    io.Value(section, QStringLiteral("FrameTypesBox"), hf.FrameTypesBox);
    io.Value(section, QStringLiteral("FrameTypesShaded"), hf.FrameTypesShaded);
    io.Value(section, QStringLiteral("LineColor"), hf.LineColor);
    io.Value(section, QStringLiteral("ShadedColor"), hf.ShadedColor);
    io.Value(section, QStringLiteral("MirrorPosition"), hf.MirrorPosition);
    // The file's items replace the record's (none without a count); a damaged count must not make
    // reading allocate without bound.
    int count = int(hf.Items.size());
    io.Value(section, QStringLiteral("Count"), count, 0);
    if (io.IsReading()) {
        // Worked case: Count=-3 reads as no items, and a count above MaxHeaderFooterItems reads
        // only that many.
        count = std::clamp(count, 0, MaxHeaderFooterItems);
        hf.Items.clear();
        for (int i = 0; i < count; ++i) {
            THeaderFooterItem item;
            // Each item starts from the section's DefaultFont, which this function neither reads
            // nor writes.
            item.Font = hf.DefaultFont;
            transferItem(io, section, i, item);
            hf.Items << item;
        }
    } else {
        // Count is written from the list size. Item keys left in the file by an earlier, longer
        // list stay there but are never read.
        for (int i = 0; i < hf.Items.size(); ++i) transferItem(io, section, i, hf.Items[i]);
    }
}

void transferPrintSettings(TIniTransfer &io, TPrintSettings &s)
{
    const QString margins = QStringLiteral("Margins");
    TPrintMargins &m = s.Margins;
    io.Value(margins, QStringLiteral("UnitSystem"), m.UnitSystem);
    // Each pair holds a key name and a pointer to its field, so all ten fields must share one type
    // for the initializer list to deduce.
    for (auto [key, value] : {std::pair{"Left", &m.Left}, {"Top", &m.Top}, {"Right", &m.Right},
                              {"Bottom", &m.Bottom}, {"Gutter", &m.Gutter}, {"HFInternalMargin", &m.HFInternalMargin},
                              {"LeftHFTextIndent", &m.LeftHFTextIndent}, {"RightHFTextIndent", &m.RightHFTextIndent},
                              {"Header", &m.Header}, {"Footer", &m.Footer}})
        io.Value(margins, QLatin1String(key), *value);
    io.Value(margins, QStringLiteral("MirrorMargins"), m.MirrorMargins);
    const QString options = QStringLiteral("MainOptions");
    // As in the margins loop, the five fields share one type.
    for (auto [key, value] : {std::pair{"LineNumbers", &s.LineNumbers}, {"LineNumbersInMargin", &s.LineNumbersInMargin},
                              {"Colors", &s.Colors}, {"Wrap", &s.Wrap}, {"Highlight", &s.Highlight}})
        io.Value(options, QLatin1String(key), *value);
    transferHeaderFooter(io, QStringLiteral("Header"), s.Header);
    transferHeaderFooter(io, QStringLiteral("Footer"), s.Footer);
}

} // namespace

void LoadPrintSettings(const QString &fileName, TPrintSettings &s)
{
    TIniFile ini(fileName);
    ini.BeginUpdate(); // one parse of the file; nothing is written
    TIniTransfer io(ini, TIniTransfer::Reading);
    transferPrintSettings(io, s);
    // Closes the update without saving and resets the loaded state.
    ini.AbandonUpdate();
}

void SavePrintSettings(const QString &fileName, const TPrintSettings &s)
{
    TIniFile ini(fileName);
    ini.BeginUpdate();
    TIniTransfer io(ini, TIniTransfer::Writing);
    // The transfer function takes a non-const record so that it can read into it. Writing changes
    // nothing in it, so a copy of the const argument serves.
    TPrintSettings copy = s;
    transferPrintSettings(io, copy);
    // Writes the file once with every key; a failing write throws to the caller.
    ini.EndUpdate();
}
