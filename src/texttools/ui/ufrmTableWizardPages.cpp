// The pages of the table wizard and their controls; every control that keeps its value between
// uses is registered under its name.
#include "texttools/ui/ufrmTableWizard.h"

#include "editor/uEnhancedSynEdit.h"
#include "core/uPrompter.h"
#include "resources/uMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

// Lays the buttons out column by column and checks the first one, so a new group has a choice
// unless it has no items. m_firstIsDontUse compares the first item with the translated "don't use"
// message, so it holds only when the caller passes that exact text.
TRadioGroup::TRadioGroup(const QString &name, const QString &caption, const QStringList &items, int columns,
                         QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)),
      m_firstIsDontUse(!items.isEmpty() && items[0] == Msg(msg::TwDontUse))
{
    setObjectName(name);
    auto *grid = new QGridLayout(this);
    // Rows per column, rounded up: 6 items in 2 columns give (6 + 1) / 2 = 3 rows, so items 0 to 2
    // fill column 0 and items 3 to 5 fill column 1.
    const int perColumn = (int(items.size()) + columns - 1) / std::max(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        // Each button's id is its item index, and ItemIndex and SetItemIndex use it as the
        // position in the list.
        m_group->addButton(b, i);
        grid->addWidget(b, i % perColumn, i / perColumn);
    }
    if (!items.isEmpty()) m_group->button(0)->setChecked(true);
    // idToggled fires for the button turned off as well as for the one turned on. Only the latter
    // emits Changed, so one change of choice gives one signal carrying the new index.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) Q_EMIT Changed(id);
    });
}

int TRadioGroup::ItemIndex() const
{
    // Gives -1 when no button is checked. After the constructor checks the first button, only a
    // group without items has none checked.
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    // An index with no button is ignored, and the current choice stays.
    if (QAbstractButton *b = m_group->button(index)) b->setChecked(true);
}

QString TRadioGroup::ChoiceText() const
{
    const int i = ItemIndex();
    // Both "no button checked" and the "[don't use]" first item come back empty, so callers can
    // leave the attribute out when the text is empty.
    if (i < 0 || (i == 0 && m_firstIsDontUse)) return {};
    return m_group->button(i)->text();
}

QRadioButton *TRadioGroup::Button(int index) const
{
    // Gives null for an index without a button.
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

int TRadioGroup::Count() const
{
    return int(m_group->buttons().size());
}

TRadioGroup *TfrmTableWizard::Radio(const char *name, const char *caption, const QStringList &items, int columns,
                                    QWidget *parent)
{
    auto *r = new TRadioGroup(QLatin1String(name), Msg(caption), items, columns, parent);
    // Registering under the object name makes that name the control's key. A second control with
    // the same name replaces the first entry in the hash.
    m_controls.insert(r->objectName(), r);
    return r;
}

QLineEdit *TfrmTableWizard::Edit(const char *name, const QString &text, QWidget *parent, bool labeled)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    // The labeled flag is kept as a dynamic property on the widget itself, not in the wizard.
    e->setProperty("labeled", labeled);
    m_controls.insert(e->objectName(), e);
    return e;
}

QSpinBox *TfrmTableWizard::Spin(const char *name, int min, int max, int value, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setValue(value);
    m_controls.insert(s->objectName(), s);
    return s;
}

QCheckBox *TfrmTableWizard::Check(const char *name, const char *caption, bool checked, QWidget *parent)
{
    auto *c = new QCheckBox(Msg(caption), parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    m_controls.insert(c->objectName(), c);
    return c;
}

// Builds a group holding a check box named "cb" + Name and a spin box named "se" + Name, and
// registers both. For example, "XMLPgWide" gives cbXMLPgWide and seXMLPgWide. The spin box takes 0
// to 10000, and the caption is used as given, not translated.
QGroupBox *TfrmTableWizard::UseNumber(const char *name, const QString &caption, bool use, int value, QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    auto *l = new QHBoxLayout(g);
    const QByteArray n(name);
    // The temporary QByteArray lives until the end of the full statement, and Check has already
    // copied the name into the object name by then.
    l->addWidget(Check(QByteArray("cb" + n).constData(), msg::TwUseAttribute, use, g));
    l->addWidget(Spin(QByteArray("se" + n).constData(), 0, 10000, value, g));
    return g;
}

// Works like UseNumber but pairs the check box with a line edit named "edt" + Name. For example,
// "XMLChar" gives cbXMLChar and edtXMLChar.
QGroupBox *TfrmTableWizard::UseText(const char *name, const QString &caption, bool use, const QString &value,
                                    QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    auto *l = new QHBoxLayout(g);
    const QByteArray n(name);
    l->addWidget(Check(QByteArray("cb" + n).constData(), msg::TwUseAttribute, use, g));
    l->addWidget(Edit(QByteArray("edt" + n).constData(), value, g));
    return g;
}

// The pages are added in TPage order, so each page's index in pcWizard equals its enum value, from
// pgBegin 0 up to pgLatex 10. pcWizard must already exist when this runs.
void TfrmTableWizard::BuildPages()
{
    pcWizard->addWidget(BuildBeginPage());
    for (int p = pgDb1; p <= pgDb4; ++p) pcWizard->addWidget(BuildDocBookPages(p));
    pcWizard->addWidget(BuildTextPage());
    for (int p = pgHtml1; p <= pgHtml3; ++p) pcWizard->addWidget(BuildHtmlPages(p));
    pcWizard->addWidget(BuildResultPage());
    pcWizard->addWidget(BuildLatexPage());
}

QWidget *TfrmTableWizard::BuildBeginPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    // Four table types in 2 columns give 2 rows.
    rgTableType = Radio("rgTableType", msg::TwIWant,
                        {Msg(msg::TwHTMLTable), Msg(msg::TwXMLTable), Msg(msg::TwTextTable), Msg(msg::TwLatexTable)}, 2, page);
    l->addWidget(rgTableType);
    auto *size = new QGroupBox(Msg(msg::TwTableSize), page);
    auto *sl = new QFormLayout(size);
    seNumOfColumns = Spin("seNumOfColumns", 1, 100, 2, size);
    seNumOfRows = Spin("seNumOfRows", 1, 100, 5, size);
    sl->addRow(Msg(msg::TwColumns), seNumOfColumns);
    sl->addRow(Msg(msg::TwRows), seNumOfRows);
    l->addWidget(size);
    // Six sources in 2 columns fill rows 0 to 2 of the group's grid. That leaves row 3 free for
    // the file name row added below.
    rgDataSource = Radio("rgDataSource", msg::TwDataSource,
                         {Msg(msg::TwEmptyTable), Msg(msg::TwSelectedBlock), Msg(msg::TwWholeText), Msg(msg::TwExternalFile),
                          Msg(msg::TwToDoList), Msg(msg::TwDBTable)},
                         2, page);
    auto *fileRow = new QHBoxLayout;
    edtFileName = Edit("edtFileName", QString(), rgDataSource);
    auto *browse = new QPushButton(Msg(msg::TwBrowse), rgDataSource);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setFixedWidth(30);
    // Only the first chosen file is taken, and a cancelled dialog leaves both the name and the
    // source unchanged. Picking a file also selects the external-file source, which relies on
    // TDataSource's value matching that item's position in the list above.
    connect(browse, &QPushButton::clicked, this, [this] {
        TFileDialogOptions o;
        o.FileName = edtFileName->text();
        const QStringList files = Prompter().OpenFiles(o);
        if (!files.isEmpty()) {
            edtFileName->setText(files.first());
            rgDataSource->SetItemIndex(int(TDataSource::ExternalFile));
        }
    });
    fileRow->addWidget(edtFileName);
    fileRow->addWidget(browse);
    // The cast holds because TRadioGroup's constructor installs a QGridLayout. The row spans both
    // columns of row 3.
    static_cast<QGridLayout *>(rgDataSource->layout())->addLayout(fileRow, 3, 0, 1, 2);
    l->addWidget(rgDataSource);
    auto *sepRow = new QHBoxLayout;
    // The separator starts as ";".
    edtSeparator = Edit("edtSeparator", QStringLiteral(";"), page, true);
    sepRow->addWidget(new QLabel(Msg(msg::TwSeparator), page));
    sepRow->addWidget(edtSeparator);
    // Trimming is on by default.
    cbTrimData = Check("cbTrimData", msg::TwTrimData, true, page);
    sepRow->addWidget(cbTrimData);
    l->addLayout(sepRow);
    l->addStretch();
    return page;
}

QWidget *TfrmTableWizard::BuildDocBookPages(int p)
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    // Every radio list built here starts with the "don't use" item, which lets
    // TRadioGroup::ChoiceText report it as no choice.
    const QString dontUse = Msg(msg::TwDontUse);
    // One list serves the three vertical-alignment groups of pgDb4.
    const QStringList valign{dontUse, QStringLiteral("bottom"), QStringLiteral("middle"), QStringLiteral("top")};
    switch (p) {
    case pgDb1: {
        auto *form = new QFormLayout;
        form->addRow(Msg(msg::TwTableTitle), Edit("extXMLTableTitle", QString(), page, true));
        form->addRow(Msg(msg::TwLabel), Edit("edtXMLLabel", QString(), page));
        l->addLayout(form);
        auto *frame = Radio("rgXMLFrameType", msg::TwFrame,
                            {dontUse, QStringLiteral("all"), QStringLiteral("bottom"), QStringLiteral("none"),
                             QStringLiteral("sides"), QStringLiteral("top"), QStringLiteral("topbot")},
                            2, page);
        // Preselects item 1, "all", in place of the "don't use" item the constructor checked.
        frame->SetItemIndex(1);
        l->addWidget(frame);
        // Three items in three columns give perColumn 1, so they sit in a single row.
        l->addWidget(Radio("rgXMLOrientation", msg::TwOrientation,
                           {dontUse, QStringLiteral("landscape"), QStringLiteral("portrait")}, 3, page));
        break;
    }
    case pgDb2: {
        auto *grid = new QGridLayout;
        // Each pair holds the name stem of the controls and the attribute shown as the caption.
        const char *numbers[][2] = {{"XMLPgWide", "pgwide"}, {"XMLRowSep", "rowsep"}, {"XMLShortEntry", "shortentry"},
                                    {"XMLColSep", "colsep"}, {"XMLTocEntry", "tocentry"}};
        int i = 0;
        for (const auto &n : numbers) {
            // Two groups go in each row, with i / 2 as the row and i % 2 as the column. The five
            // number groups take (0,0), (0,1), (1,0), (1,1) and (2,0). The tabstyle text that
            // follows, at i = 5, lands at (2,1).
            grid->addWidget(UseNumber(n[0], QLatin1String(n[1]), false, 0, page), i / 2, i % 2);
            ++i;
        }
        grid->addWidget(UseText("XMLTabStyle", QStringLiteral("tabstyle"), false, QString(), page), i / 2, i % 2);
        l->addLayout(grid);
        break;
    }
    case pgDb3: {
        auto *grid = new QGridLayout;
        // Here rowsep and colsep start in use with the value 1. The table-level ones on pgDb2
        // start unused at 0.
        grid->addWidget(UseNumber("XMLTGroupRowSep", QStringLiteral("rowsep"), true, 1, page), 0, 0);
        grid->addWidget(UseNumber("XMLTGroupColSep", QStringLiteral("colsep"), true, 1, page), 0, 1);
        grid->addWidget(UseText("XMLTGroupStyle", QStringLiteral("tgroupstyle"), false, QString(), page), 1, 0);
        grid->addWidget(UseText("XMLCharOff", QStringLiteral("charoff"), false, QString(), page), 1, 1);
        grid->addWidget(UseText("XMLChar", QStringLiteral("char"), false, QString(), page), 2, 0);
        l->addLayout(grid);
        l->addWidget(Radio("rgXMLAlign", msg::TwAlign,
                           {dontUse, QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"),
                            QStringLiteral("char"), QStringLiteral("justify")},
                           3, page));
        break;
    }
    case pgDb4: {
        auto *form = new QFormLayout;
        // Head rows go from 0 to 100 and start at 1; foot rows start at 0.
        seXMLHeadRowCount = Spin("seXMLHeadRowCount", 0, 100, 1, page);
        seXMLFootRowCount = Spin("seXMLFootRowCount", 0, 100, 0, page);
        form->addRow(Msg(msg::TwHeadRows), seXMLHeadRowCount);
        form->addRow(Msg(msg::TwFootRows), seXMLFootRowCount);
        l->addLayout(form);
        l->addWidget(Radio("rgXMLHeadVAlign", msg::TwHeadVAlign, valign, 4, page));
        l->addWidget(Radio("rgXMLBodyVAlign", msg::TwBodyVAlign, valign, 4, page));
        l->addWidget(Radio("rgXMLFootVAlign", msg::TwFootVAlign, valign, 4, page));
        break;
    }
    // Any other page number yields a page holding only the stretch. BuildPages passes only pgDb1
    // to pgDb4.
    default: break;
    }
    l->addStretch();
    return page;
}

QWidget *TfrmTableWizard::BuildTextPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    // A default-constructed options object supplies the starting characters, so these defaults
    // match those of TTableWizardOptions.
    const TTableWizardOptions d;
    const std::tuple<const char *, const char *, QString> chars[] = {
        {"edtTextLeftTop", msg::TwLeftTop, d.TextLeftTop},
        {"edtTextTopMiddle", msg::TwTopMiddle, d.TextTopMiddle},
        {"edtTextRightTop", msg::TwRightTop, d.TextRightTop},
        {"edtTextLeftMiddle", msg::TwLeftMiddle, d.TextLeftMiddle},
        {"edtTextMiddleMiddle", msg::TwMiddleMiddle, d.TextMiddleMiddle},
        {"edtTextRightMiddle", msg::TwRightMiddle, d.TextRightMiddle},
        {"edtTextLeftBottom", msg::TwLeftBottom, d.TextLeftBottom},
        {"edtTextMiddleBottom", msg::TwMiddleBottom, d.TextMiddleBottom},
        {"edtTextRightBottom", msg::TwRightBottom, d.TextRightBottom},
        {"edtTextVerticalLine", msg::TwVerticalLine, d.TextVerticalLine},
        {"edtTextHorizontalLine", msg::TwHorizontalLine, d.TextHorizontalLine},
    };
    int i = 0;
    // The 11 characters go 3 per row. Entry i goes to row i / 3, with its label in column (i % 3)
    // * 2 and its edit just to the right. For example, i = 10 gives row 3, label column 2, edit
    // column 3.
    for (const auto &[name, caption, value] : chars) {
        QLineEdit *e = Edit(name, value, page);
        // Each edit holds a single character.
        e->setMaxLength(1);
        e->setFixedWidth(30);
        // An emptied character becomes a blank, so that the lines keep their widths.
        connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().isEmpty()) e->setText(QStringLiteral(" "));
        });
        grid->addWidget(new QLabel(Msg(caption), page), i / 3, (i % 3) * 2);
        grid->addWidget(e, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    l->addLayout(grid);
    auto *form = new QFormLayout;
    // Cell width may be 0; cell height starts at its minimum of 1.
    form->addRow(Msg(msg::TwCellWidth), Spin("seCellWidth", 0, 100, 5, page));
    form->addRow(Msg(msg::TwCellHeight), Spin("seCellHeight", 1, 100, 1, page));
    l->addLayout(form);
    l->addStretch();
    return page;
}

QWidget *TfrmTableWizard::BuildHtmlPages(int p)
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    const QString dontUse = Msg(msg::TwDontUse);
    switch (p) {
    case pgHtml1: {
        auto *form = new QFormLayout;
        edtHTMLTableCaption = Edit("edtHTMLTableCaption", QString(), page);
        form->addRow(Msg(msg::TwCaptionText), edtHTMLTableCaption);
        l->addLayout(form);
        // This group has four items in four columns and the next has five in five, so each group
        // is a single row.
        l->addWidget(Radio("rgHTMLTableAlign", msg::TwTableAlign,
                           {dontUse, QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}, 4, page));
        l->addWidget(Radio("rgHTMLCaptionAlign", msg::TwCaptionAlign,
                           {dontUse, QStringLiteral("top"), QStringLiteral("left"), QStringLiteral("bottom"),
                            QStringLiteral("right")},
                           5, page));
        lblDocumentation = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(Msg(msg::TwDocumentation)), page);
        // The documentation label is not entered in m_controls, so it keeps no value.
        lblDocumentation->setObjectName(QStringLiteral("lblDocumentation"));
        l->addWidget(lblDocumentation);
        break;
    }
    case pgHtml2: {
        l->addWidget(new QLabel(Msg(msg::TwSummary), page));
        mmSummary = new QPlainTextEdit(page);
        mmSummary->setObjectName(QStringLiteral("mmSummary"));
        mmSummary->setMaximumHeight(70);
        // No helper builds a QPlainTextEdit, so the summary is entered in m_controls by hand under
        // its name.
        m_controls.insert(mmSummary->objectName(), mmSummary);
        l->addWidget(mmSummary);
        auto *row = new QHBoxLayout;
        // Width and border start in use with the value 1.
        row->addWidget(UseNumber("HTMLWidth", QStringLiteral("width"), true, 1, page));
        row->addWidget(UseNumber("HTMLBorder", QStringLiteral("border"), true, 1, page));
        l->addLayout(row);
        auto *frame = Radio("rgHTMLFrame", msg::TwFrame,
                            {dontUse, QStringLiteral("void"), QStringLiteral("above"), QStringLiteral("below"),
                             QStringLiteral("hsides"), QStringLiteral("vsides"), QStringLiteral("lhs"),
                             QStringLiteral("rhs"), QStringLiteral("box"), QStringLiteral("border")},
                            3, page);
        // Index 8 is "box": "[don't use]" counts as 0, then void is 1 and so on up to rhs at 7 and
        // box at 8. Ten items in 3 columns give 4 rows, with the third column holding box and
        // border.
        frame->SetItemIndex(8);
        l->addWidget(frame);
        break;
    }
    case pgHtml3: {
        auto *row = new QHBoxLayout;
        row->addWidget(UseNumber("HTMLCellSpacing", QStringLiteral("cellspacing"), true, 1, page));
        row->addWidget(UseNumber("HTMLCellPadding", QStringLiteral("cellpadding"), true, 1, page));
        l->addLayout(row);
        l->addWidget(Radio("rgHTMLRules", msg::TwRules,
                           {dontUse, QStringLiteral("none"), QStringLiteral("groups"), QStringLiteral("rows"),
                            QStringLiteral("cols"), QStringLiteral("all")},
                           3, page));
        auto *form = new QFormLayout;
        // The default cell content is the HTML non-breaking space entity.
        edtHTMLDefaultValue = Edit("edtHTMLDefaultValue", QStringLiteral("&nbsp;"), page);
        // Head and foot row counts both range from 0 to 100 and start at 0.
        seHTMLHeadCount = Spin("seHTMLHeadCount", 0, 100, 0, page);
        seHTMLFootCount = Spin("seHTMLFootCount", 0, 100, 0, page);
        form->addRow(Msg(msg::TwDefaultValue), edtHTMLDefaultValue);
        form->addRow(Msg(msg::TwHeadRows), seHTMLHeadCount);
        form->addRow(Msg(msg::TwFootRows), seHTMLFootCount);
        l->addLayout(form);
        break;
    }
    default: break;
    }
    l->addStretch();
    return page;
}

QWidget *TfrmTableWizard::BuildResultPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    l->addWidget(new QLabel(Msg(msg::TwResult), page));
    // The result editor is not entered in m_controls.
    seResult = new TEnhancedSynEdit(page);
    seResult->setObjectName(QStringLiteral("seResult"));
    // Stretch factor 1 gives the editor all the spare height of the page.
    l->addWidget(seResult, 1);
    return page;
}

QWidget *TfrmTableWizard::BuildLatexPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    edtLATEXColumns = Edit("edtLATEXColumns", QString(), page);
    form->addRow(Msg(msg::TwLatexColumns), edtLATEXColumns);
    l->addLayout(form);
    // Unlike the other UseText groups, this caption is translated. The controls are cbLATEXWidth
    // and edtLATEXWidth, unused at first and holding the text \textwidth.
    l->addWidget(UseText("LATEXWidth", Msg(msg::TwWidth), false, QStringLiteral("\\textwidth"), page));
    // Both LaTeX check boxes start checked.
    l->addWidget(Check("cbLATEXUseHLINE", msg::TwLatexUseHLine, true, page));
    l->addWidget(Check("cbFirstLineBold", msg::TwFirstLineBold, true, page));
    l->addStretch();
    return page;
}
