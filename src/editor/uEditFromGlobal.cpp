/*
 * Translates the stored editor settings into an edit control's state. ColorFromTColor turns stored
 * colours into Qt colours, taking system colours from the application palette. SetEditFromGlobal
 * builds a font, an option set and a copy of the gutter from the settings, writes them back to the
 * control, and attaches the environment's command handler and column mode.
 */
#include "editor/uEditFromGlobal.h"

#include "core/uUtils.h"
#include "editor/uEditorEnvironment.h"

#include <QApplication>
#include <QPalette>

QColor ColorFromTColor(TColor color)
{
    // None becomes an invalid QColor, which the gutter and right-edge code below read as "keep the
    // current colour".
    if (color == clNone) return {};
    const auto value = static_cast<unsigned>(color);
    // High bit set: the low byte picks a palette role, and any index not listed falls back to the
    // window colour.
    if (value & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFFu) {
        case 5: return pal.color(QPalette::Base);             // window
        case 8: return pal.color(QPalette::Text);             // window text
        case 13: return pal.color(QPalette::Highlight);       // highlight
        case 14: return pal.color(QPalette::HighlightedText); // highlight text
        case 15: return pal.color(QPalette::Button);          // button face
        case 16: return pal.color(QPalette::Dark);            // button shadow
        case 18: return pal.color(QPalette::ButtonText);      // button text
        case 20: return pal.color(QPalette::Light);           // button highlight
        case 23: return pal.color(QPalette::ToolTipText);
        case 24: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
        }
    }
    // Bytes are stored red-lowest, so 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void SetEditFromGlobal(TEnhancedSynEdit *edit)
{
    if (!edit) return;
    const TEditorRecord &s = EditorSettings();
    const TEditorEnvironment *environment = edit->Environment();
    // Sizes below 1 are raised to 1; the gutter below is given the same font.
    QFont font(s.FontName, std::max(1, s.FontSize));
    font.setStyleHint(QFont::TypeWriter);
    edit->SetFont(font);
    edit->SetInsertCaret(s.InsertCaret);
    edit->SetOverwriteCaret(s.OverwriteCaret);
    edit->SetRightEdge(s.RightEdge);
    // The fixed options and the user's.
    TSynEditorOptions options = FixedEditorOptions;
    if (s.Options.AutoIndent) options |= eoAutoIndent;
    if (s.Options.DragDropEditing) options |= eoDragDropEditing;
    if (s.Options.HalfPageScroll) options |= eoHalfPageScroll;
    if (s.Options.SmartTabs) options |= eoSmartTabs;
    // Special characters are shown if either the options set or the separate SpecialChars setting
    // asks for them.
    if (s.Options.ShowSpecialChars || s.SpecialChars) options |= eoShowSpecialChars;
    // The gutter is edited as a copy and written back by SetGutter only after the colour branch,
    // which may change its colour.
    TSynGutter gutter = edit->Gutter();
    gutter.AutoSize = s.Gutter.Autosize;
    gutter.LeadingZeros = s.Gutter.LeadingZeros;
    gutter.ShowLineNumbers = s.Gutter.ShowLineNumbers;
    gutter.Visible = s.Gutter.Visible;
    gutter.ZeroStart = s.Gutter.ZeroStart;
    gutter.DigitCount = std::max(1, s.Gutter.DigitCount);
    QFont gutterFont(s.FontName, std::max(1, s.FontSize));
    gutterFont.setStyleHint(QFont::TypeWriter);
    gutter.Font = gutterFont;
    // With a highlighter, only the editor colours that its whitespace leaves open.
    if (edit->Highlighter()) {
        edit->SetEditorColors(ColorFromTColor(s.DefaultBack), ColorFromTColor(s.DefaultFore));
    } else {
        edit->SetSelectedColor(ColorFromTColor(s.SelectedBack), ColorFromTColor(s.SelectedFore));
        const QColor gutterColor = ColorFromTColor(s.Gutter.Color);
        if (gutterColor.isValid()) gutter.Color = gutterColor;
        const QColor edge = ColorFromTColor(s.Gutter.RightEdgeColor);
        if (edge.isValid()) edit->SetRightEdgeColor(edge);
        edit->SetEditorColors(ColorFromTColor(s.DefaultBack), ColorFromTColor(s.DefaultFore));
    }
    edit->SetGutter(gutter);
    // The handler is added only while its owner still exists and a handler is set.
    if (environment && environment->CommandHandlerOwner() && environment->CommandHandler())
        edit->AddCommandHandler(environment->CommandHandlerOwner(), environment->CommandHandler());
    // Clamped values: a tab width of 0 becomes 1 and 120 becomes 80; a scrollable width of 500
    // becomes 1024.
    edit->SetTabWidth(MinMax(s.TabWidth, 1, 80));
    edit->SetMaxUndo(MinMax(s.MaxUndo, 1, 65535));
    edit->SetMaxLeftChar(MinMax(s.MaxLeftChar, 1024, 65535));
    // One column-block mode for all documents.
    if (Settings().GlobalBlock)
        edit->SetSelectionMode(environment && environment->ColumnBlockChecked ? smColumn : smNormal);
    if (s.EnhancedHomeKey) options |= eoEnhanceHomeKey;
    if (s.AutosizeMaxLeftChar) options |= eoAutoSizeMaxLeftChar;
    edit->SetOptions(options);
}
