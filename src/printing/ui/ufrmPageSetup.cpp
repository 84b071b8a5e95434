/*
 * Edits a copy of the print settings. Fill loads a settings value into the controls and keeps all
 * of it in m_edited. Apply builds a new value from m_edited and the controls, after checking the
 * ten margin edits. The margins page shows the margins in one of four units and converts the shown
 * numbers when the unit changes. The header and footer page has three text edits each for header
 * and footer, one per alignment; each non-empty line of an edit becomes one item with the font of
 * its first character. Frame check boxes and two colour buttons, whose colours live in
 * TPartControls, complete each part. A tool bar acts on the item edit whose cursor moved last.
 */
#include "printing/ui/ufrmPageSetup.h"

#include "core/uPrompter.h"
#include "highlighters/ui/uSynScintillaLexer.h"
#include "printing/uPrintMacros.h"
#include "printing/ui/uPrintJob.h"
#include "resources/uMessages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Maps an index from 0 to 9 to its margin field, in the same order as the labels and edits of
// BuildMarginsPage; the index is not checked against the array.
double *MarginField(TPrintMargins &m, int index)
{
    double *fields[] = {&m.Left, &m.Right, &m.Top, &m.Bottom, &m.Gutter, &m.Header, &m.Footer,
                        &m.HFInternalMargin, &m.LeftHFTextIndent, &m.RightHFTextIndent};
    return fields[index];
}

// Two decimals in the current locale, e.g. 12.5 gives "12.50", or "12,50" where the decimal sign
// is a comma; Apply and UnitChanged parse with the same locale, so the text reads back.
QString FormatMargin(double value) { return QLocale().toString(value, 'f', 2); }

// The reverse of PrintFontToQFont. A font sized in pixels reports a point size of -1, so it falls
// back to 10 points.
TPrintFont PrintFontOf(const QFont &font, TColor color)
{
    TPrintFont f;
    f.Name = font.family();
    f.Size = font.pointSize() > 0 ? font.pointSize() : 10;
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.StrikeOut = font.strikeOut();
    f.Color = color;
    return f;
}

} // namespace

TPageSetupDlg::TPageSetupDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetupDlg"));
    setWindowTitle(Msg(msg::PageSetupCaption));
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(BuildMarginsPage(), Msg(msg::PageSetupMargins));
    tabs->addTab(BuildHeaderFooterPage(), Msg(msg::PageSetupHeaderFooter));
    layout->addWidget(tabs);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QWidget *TPageSetupDlg::BuildMarginsPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    m_units = new QComboBox(page);
    m_units->setObjectName(QStringLiteral("cbUnits"));
    // The item index is the unit value stored in UnitSystem and passed to ConvertMarginUnit, so
    // this order must match those four units.
    for (const char *u : {msg::UnitMm, msg::UnitCm, msg::UnitInches, msg::UnitThousandths}) m_units->addItem(Msg(u));
    connect(m_units, &QComboBox::currentIndexChanged, this, &TPageSetupDlg::UnitChanged);
    grid->addWidget(new QLabel(Msg(msg::PageSetupUnits), page), 0, 0);
    grid->addWidget(m_units, 0, 1);
    const char *labels[] = {msg::MarginLeft,   msg::MarginRight,      msg::MarginTop,        msg::MarginBottom,
                            msg::MarginGutter, msg::MarginHeader,     msg::MarginFooter,     msg::MarginHFInternal,
                            msg::MarginLeftIndent, msg::MarginRightIndent};
    for (int i = 0; i < 10; ++i) {
        m_margins[i] = new QLineEdit(page);
        m_margins[i]->setObjectName(QStringLiteral("edMargin%1").arg(i));
        // Edits 0 to 4 fill columns 0 and 1, and edits 5 to 9 fill columns 2 and 3, both on rows 1
        // to 5; e.g. i = 7 lands on row 3, column 2 (label) and column 3 (edit).
        const int row = 1 + i % 5, col = (i / 5) * 2;
        grid->addWidget(new QLabel(Msg(labels[i]), page), row, col);
        grid->addWidget(m_margins[i], row, col + 1);
    }
    // Each check box spans two grid columns, so it sits under a label and edit pair.
    auto check = [&](const char *text, int row, int col) {
        auto *c = new QCheckBox(Msg(text), page);
        grid->addWidget(c, row, col, 1, 2);
        return c;
    };
    m_mirrorMargins = check(msg::MirrorMargins, 6, 0);
    m_lineNumbers = check(msg::OptLineNumbers, 7, 0);
    m_numbersInMargin = check(msg::OptLineNumbersInMargin, 7, 2);
    m_syntax = check(msg::OptSyntaxPrint, 8, 0);
    m_colors = check(msg::OptUseColors, 8, 2);
    m_wrap = check(msg::OptWrapLines, 9, 0);
    grid->setRowStretch(10, 1);
    return page;
}

QWidget *TPageSetupDlg::BuildHeaderFooterPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("tbMacros"));
    for (const QString &macro : PrintMacroNames())
        bar->addAction(macro, this, [this, macro] { InsertMacro(macro); });
    bar->addSeparator();
    // The font of the current line: the whole line takes it, as a line is one item.
    auto lineFormat = [this](auto change) {
        QTextEdit *edit = m_lastItemEdit;
        if (!edit) return;
        QTextCursor c = edit->textCursor();
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat f = c.charFormat();
        change(f);
        c.mergeCharFormat(f);
        edit->mergeCurrentCharFormat(f);
    };
    bar->addAction(Msg(msg::HFFont), this, [this, lineFormat] {
        if (!m_lastItemEdit) return;
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, m_lastItemEdit->currentFont(), this);
        if (ok) lineFormat([&](QTextCharFormat &f) { f.setFont(font); });
    });
    bar->addAction(Msg(msg::HFBold), this, [lineFormat] {
        // Any weight above Normal counts as bold and turns back to Normal; anything else becomes
        // Bold.
        lineFormat([](QTextCharFormat &f) { f.setFontWeight(f.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold); });
    });
    bar->addAction(Msg(msg::HFItalic), this, [lineFormat] {
        lineFormat([](QTextCharFormat &f) { f.setFontItalic(!f.fontItalic()); });
    });
    bar->addAction(Msg(msg::HFUnderline), this, [lineFormat] {
        lineFormat([](QTextCharFormat &f) { f.setFontUnderline(!f.fontUnderline()); });
    });
    layout->addWidget(bar);
    // Part 0 is the header and 1 the footer. Alignments 0 (left), 1 (right) and 2 (centre) go to
    // grid columns 0, 2 and 1, so on screen they read left, centre, right.
    for (int part = 0; part < 2; ++part) {
        auto *box = new QGroupBox(Msg(part == 0 ? msg::HFHeader : msg::HFFooter), page);
        auto *grid = new QGridLayout(box);
        const char *names[] = {msg::HFLeft, msg::HFRight, msg::HFCenter};
        const int columns[] = {0, 2, 1};
        for (int al = 0; al < 3; ++al) {
            auto *edit = new QTextEdit(box);
            edit->setObjectName(QStringLiteral("ed%1%2").arg(part == 0 ? QStringLiteral("Header") : QStringLiteral("Footer")).arg(al));
            // Pasted rich text comes in as plain text, so only the tool bar sets formats.
            edit->setAcceptRichText(false);
            edit->setMinimumHeight(60);
            // The edit is remembered on every cursor move, so the macro and font actions still
            // find it after focus has moved to the tool bar.
            connect(edit, &QTextEdit::cursorPositionChanged, this, [this, edit] { m_lastItemEdit = edit; });
            m_items[part][al] = edit;
            grid->addWidget(new QLabel(Msg(names[al]), box), 0, columns[al]);
            grid->addWidget(edit, 1, columns[al]);
        }
        TPartControls &p = m_parts[part];
        p.Mirror = new QCheckBox(Msg(msg::HFMirrorPosition), box);
        p.Line = new QCheckBox(Msg(part == 0 ? msg::HFLineUnder : msg::HFLineAbove), box);
        p.Box = new QCheckBox(Msg(msg::HFBox), box);
        p.Shadow = new QCheckBox(Msg(msg::HFShadow), box);
        auto *row = new QHBoxLayout;
        for (QCheckBox *c : {p.Mirror, p.Line, p.Box, p.Shadow}) row->addWidget(c);
        for (int which = 0; which < 2; ++which) {
            auto *b = new QPushButton(Msg(which == 0 ? msg::HFLineColor : msg::HFShadowColor), box);
            connect(b, &QPushButton::clicked, this, [this, part, which, b] {
                // which 0 is the line colour and 1 the shadow colour. A cancelled dialog returns
                // an invalid colour and keeps the old one. The colour is packed with red in the
                // low byte, e.g. red 255, green 128, blue 0 gives 0x0080FF, and the button shows a
                // 12 by 12 swatch.
                int &color = which == 0 ? m_parts[part].LineColor : m_parts[part].ShadowColor;
                const QColor c = QColorDialog::getColor(TColorToQColor(color), this);
                if (!c.isValid()) return;
                color = c.red() | (c.green() << 8) | (c.blue() << 16);
                b->setIcon([&] { QPixmap px(12, 12); px.fill(c); return QIcon(px); }());
            });
            row->addWidget(b);
        }
        grid->addLayout(row, 2, 0, 1, 3);
        layout->addWidget(box);
    }
    return page;
}

void TPageSetupDlg::InsertMacro(const QString &macro)
{
    // Falls back to the header's left edit when no item edit has had its cursor moved yet.
    QTextEdit *edit = m_lastItemEdit ? m_lastItemEdit : m_items[0][0];
    edit->textCursor().insertText(macro);
    edit->setFocus();
}

// Converts each margin that parses from the old unit m_unit to the new one. m_unit changes only
// afterwards, because the conversion needs the previous unit as its source.
void TPageSetupDlg::UnitChanged(int unit)
{
    // The displayed margins follow the unit; an edit that holds no number keeps its text.
    for (QLineEdit *e : m_margins) {
        bool ok = false;
        const double v = QLocale().toDouble(e->text(), &ok);
        if (ok) e->setText(FormatMargin(ConvertMarginUnit(v, m_unit, unit)));
    }
    m_unit = unit;
}

void TPageSetupDlg::FillPart(int part, const THeaderFooter &hf)
{
    // Each item of an alignment becomes its own block, in line order, with its font and colour;
    // the frame choices and colours follow.
    for (QTextEdit *e : m_items[part]) e->clear();
    const QVector<THeaderFooterLine> lines = HeaderFooterLines(hf);
    for (int al = 0; al < 3; ++al) {
        QTextCursor c(m_items[part][al]->document());
        bool first = true;
        for (const THeaderFooterLine &line : lines)
            for (const THeaderFooterItem &item : line.Items) {
                if (item.Alignment != al) continue;
                // The first item goes into the empty first block of the cleared document, and each
                // later item gets a new block.
                if (!first) c.insertBlock();
                first = false;
                QTextCharFormat f;
                f.setFont(PrintFontToQFont(item.Font));
                f.setForeground(TColorToQColor(item.Font.Color));
                c.insertText(item.Text, f);
            }
    }
    TPartControls &p = m_parts[part];
    p.Mirror->setChecked(hf.MirrorPosition);
    p.Line->setChecked(hf.FrameTypesLine);
    p.Box->setChecked(hf.FrameTypesBox);
    p.Shadow->setChecked(hf.FrameTypesShaded);
    p.LineColor = hf.LineColor;
    p.ShadowColor = hf.ShadedColor;
}

void TPageSetupDlg::ApplyPart(int part, THeaderFooter &hf) const
{
    hf.Items.clear();
    for (int al = 0; al < 3; ++al) {
        int number = 1;
        for (QTextBlock b = m_items[part][al]->document()->begin(); b.isValid(); b = b.next(), ++number) {
            if (b.text().isEmpty()) continue;
            // The line's font is that of its first character.
            QTextCursor c(b);
            // At the start of a block the cursor reports the format of the character before it, so
            // it moves one character to read the first character's format.
            c.movePosition(QTextCursor::NextCharacter);
            const QTextCharFormat f = c.charFormat();
            const QColor color = f.foreground().color();
            THeaderFooterItem item;
            item.Text = b.text();
            item.Alignment = al;
            item.LineNumber = number;
            // The colour is packed the same way as by the colour buttons: red in the low byte,
            // then green, then blue.
            item.Font = PrintFontOf(f.font(), color.red() | (color.green() << 8) | (color.blue() << 16));
            hf.Items << item;
        }
    }
    const TPartControls &p = m_parts[part];
    hf.MirrorPosition = p.Mirror->isChecked();
    hf.FrameTypesLine = p.Line->isChecked();
    hf.FrameTypesBox = p.Box->isChecked();
    hf.FrameTypesShaded = p.Shadow->isChecked();
    hf.LineColor = p.LineColor;
    hf.ShadedColor = p.ShadowColor;
}

void TPageSetupDlg::Fill(const TPrintSettings &settings)
{
    // Keeping the whole settings lets Apply carry forward fields that the dialog has no control
    // for.
    m_edited = settings;
    const TPrintMargins &m = settings.Margins;
    // The unit is clamped to the four combo box entries.
    m_unit = qBound(0, m.UnitSystem, 3);
    {
        // Blocking signals keeps UnitChanged from converting the edits' old text while the stored
        // unit is being selected.
        const QSignalBlocker block(m_units);
        m_units->setCurrentIndex(m_unit);
    }
    // Margins are shown as stored, in the stored unit.
    for (int i = 0; i < 10; ++i) m_margins[i]->setText(FormatMargin(*MarginField(m_edited.Margins, i)));
    m_mirrorMargins->setChecked(m.MirrorMargins);
    m_lineNumbers->setChecked(settings.LineNumbers);
    m_numbersInMargin->setChecked(settings.LineNumbersInMargin);
    m_syntax->setChecked(settings.Highlight);
    m_colors->setChecked(settings.Colors);
    m_wrap->setChecked(settings.Wrap);
    FillPart(0, settings.Header);
    FillPart(1, settings.Footer);
}

bool TPageSetupDlg::Apply(TPrintSettings &settings)
{
    // Works on a copy, so a failed check returns before the caller's settings are touched.
    TPrintSettings s = m_edited;
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        // Surrounding spaces are trimmed. Empty text does not parse, and a negative value fails
        // too; the first bad edit is focused and selected.
        const double v = QLocale().toDouble(m_margins[i]->text().trimmed(), &ok);
        if (!ok || v < 0) {
            Prompter().ShowError(Msg(msg::PrintInvalidNumber));
            m_margins[i]->setFocus();
            m_margins[i]->selectAll();
            return false;
        }
        *MarginField(s.Margins, i) = v;
    }
    // The margins are stored in the unit shown when Apply runs, together with that unit.
    s.Margins.UnitSystem = m_unit;
    s.Margins.MirrorMargins = m_mirrorMargins->isChecked();
    s.LineNumbers = m_lineNumbers->isChecked();
    s.LineNumbersInMargin = m_numbersInMargin->isChecked();
    s.Highlight = m_syntax->isChecked();
    s.Colors = m_colors->isChecked();
    s.Wrap = m_wrap->isChecked();
    ApplyPart(0, s.Header);
    ApplyPart(1, s.Footer);
    settings = s;
    return true;
}

void TPageSetupDlg::accept()
{
    // Checks the edits by applying them into a copy that is then discarded. The dialog closes only
    // when every margin is a number of zero or more.
    TPrintSettings probe = m_edited;
    if (Apply(probe)) QDialog::accept();
}
