/*
 * A table wizard on a QStackedWidget: rgTableType picks one of four table types (indices 0 to 3),
 * and each type has its own chain of pages between pgBegin and pgResult. Next and Previous walk
 * those chains. Leaving pgBegin gathers the chosen data source into m_sourceLines and m_grid and
 * cuts the head and foot row counts to fit. Reaching pgResult runs Generate, which reads every
 * option, mostly through m_controls by object name, and puts GenerateTable's text into seResult.
 * Control values are loaded from the INI file in the DoCreate lambda and saved in the destructor,
 * while m_loading, held by TLoading, silences HeadFootChanged during programmatic changes.
 */
#include "texttools/ui/ufrmTableWizard.h"

#include "core/uDesktop.h"
#include "core/uPrompter.h"
#include "editor/uEnhancedSynEdit.h"
#include "encoding/uCp1250.h"
#include "highlighters/udmHighlighters.h"
#include "highlighters/ui/uSynScintillaLexer.h"
#include "help/ui/uHelpButton.h"
#include "resources/uMessages.h"
#include "settings/uIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The tables chapter of HTML 4, opened by the "documentation" link.
const char *const TablesDocumentation = "https://www.w3.org/TR/html401/struct/tables.html";

// The page that follows each page for "Next" (page 0 depends on the table type).
int NextPageOf(int page)
{
    // The pgDb pages run 1 to 4 and the pgHtml pages 1 to 3; the last page of each chain, and
    // every single-page type, leads to pgResult. PreviousPage reads this table backwards.
    switch (page) {
    case TfrmTableWizard::pgDb1: return TfrmTableWizard::pgDb2;
    case TfrmTableWizard::pgDb2: return TfrmTableWizard::pgDb3;
    case TfrmTableWizard::pgDb3: return TfrmTableWizard::pgDb4;
    case TfrmTableWizard::pgHtml1: return TfrmTableWizard::pgHtml2;
    case TfrmTableWizard::pgHtml2: return TfrmTableWizard::pgHtml3;
    default: return TfrmTableWizard::pgResult;
    }
}

// A memo's text on one INI line: backslashes doubled, breaks written as "\n".
QString memoToIni(const QString &text)
{
    // Example: the text a, backslash, b, line break, c is stored as a, two backslashes, b,
    // backslash, n, c.
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\')) out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n')) out += QLatin1String("\\n");
        else out += c;
    }
    return out;
}

// Reverses memoToIni: a backslash followed by n becomes a line break, and a backslash followed by
// any other character yields that character. A lone backslash at the very end is kept as it is.
QString memoFromIni(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            ++i;
            out += text[i] == QLatin1Char('n') ? QLatin1Char('\n') : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// Sets the referenced flag for its own lifetime and clears it to false when it goes out of scope.
class TLoading {
public:
    explicit TLoading(bool &flag) : m_flag(flag) { m_flag = true; }
    ~TLoading() { m_flag = false; }

private:
    bool &m_flag;
};

} // namespace

TfrmTableWizard::TfrmTableWizard(const TTableWizardContext &context, const QString &iniFile, QWidget *owner)
    : TfrmAncestor(QStringLiteral("frmTableWizard"), owner), m_context(context), m_iniFile(iniFile)
{
    auto *layout = new QVBoxLayout(this);
    pcWizard = new QStackedWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));
    layout->addWidget(pcWizard, 1);
    // BuildPages runs before the connect calls below, which use controls this constructor does not
    // create itself.
    BuildPages();

    auto *buttons = new QHBoxLayout;
    btnHelp = new QPushButton(Msg(msg::TwHelp), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    ConnectHelpButton(btnHelp, QStringLiteral("TableWizard.htm"));
    btnPrevious = new QPushButton(this);
    btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
    btnNext = new QPushButton(this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnPrevious);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnNext, &QPushButton::clicked, this, [this] { NextPage(); });
    connect(btnPrevious, &QPushButton::clicked, this, [this] { PreviousPage(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lblDocumentation, &QLabel::linkActivated, this, [] {
        if (!Desktop().OpenUrl(QUrl(QLatin1String(TablesDocumentation))))
            Prompter().ShowMessage(Msg(msg::TwCannotRunBrowser));
    });
    // Each pair is connected both ways, so whichever spin box changed is the one cut back.
    connect(seHTMLHeadCount, &QSpinBox::valueChanged, this, [this] { HeadFootChanged(seHTMLHeadCount, seHTMLFootCount); });
    connect(seHTMLFootCount, &QSpinBox::valueChanged, this, [this] { HeadFootChanged(seHTMLFootCount, seHTMLHeadCount); });
    connect(seXMLHeadRowCount, &QSpinBox::valueChanged, this,
            [this] { HeadFootChanged(seXMLHeadRowCount, seXMLFootRowCount); });
    connect(seXMLFootRowCount, &QSpinBox::valueChanged, this,
            [this] { HeadFootChanged(seXMLFootRowCount, seXMLHeadRowCount); });
    resize(520, 420);

    DoCreate([this] {
        setWindowTitle(Msg(msg::TwCaption));
        btnCancel->setText(Msg(msg::ButtonCancel));
        btnPrevious->setText(Msg(msg::TwPrevious));
        btnNext->setText(Msg(msg::TwNext));
        // The wizard starts on pgBegin with Previous disabled, and LoadValues then fills the
        // controls from the INI file.
        btnPrevious->setEnabled(false);
        pcWizard->setCurrentIndex(pgBegin);
        LoadValues();
    });
}

TfrmTableWizard::~TfrmTableWizard()
{
    // Saving happens on every destruction, so values entered before Cancel are kept as well.
    SaveValues();
}

int TfrmTableWizard::CurrentPage() const
{
    return pcWizard->currentIndex();
}

QString TfrmTableWizard::ResultText() const
{
    return seResult->Text();
}

void TfrmTableWizard::PrepareSources()
{
    // One entry per data-source button, in TDataSource order: selected text needs a selection,
    // whole text a non-empty document, the to-do source a non-empty item list, and the last source
    // a data set.
    const bool enabled[] = {true, !m_context.SelectedText.isEmpty(), !m_context.WholeText.isEmpty(), true,
                            m_context.ToDoItems && !m_context.ToDoItems->isEmpty(), m_context.DataSet != nullptr};
    for (int i = 0; i < rgDataSource->Count(); ++i) rgDataSource->Button(i)->setEnabled(enabled[i]);
    // When the chosen source is disabled, the choice falls back to EmptyTable. An index of -1,
    // meaning nothing is chosen, is checked as 0.
    if (!enabled[std::max(0, rgDataSource->ItemIndex())]) rgDataSource->SetItemIndex(int(TDataSource::EmptyTable));
}

QString TfrmTableWizard::GetTable()
{
    PrepareSources();
    // Cancel gives an empty string.
    return exec() == QDialog::Accepted ? ResultText() : QString();
}

void TfrmTableWizard::NextPage()
{
    const int page = CurrentPage();
    // On the result page Next acts as Finish and accepts the dialog.
    if (page == pgResult) {
        accept();
        return;
    }
    if (!PageChangeCheck(page)) return;
    int next = NextPageOf(page);
    if (page == pgBegin) {
        static const int first[] = {pgHtml1, pgDb1, pgText, pgLatex};
        // The table type picks the first page of its chain; an out-of-range index is clamped to
        // 0..3.
        next = first[std::clamp(rgTableType->ItemIndex(), 0, 3)];
    }
    GoTo(next);
    btnPrevious->setEnabled(true);
}

void TfrmTableWizard::PreviousPage()
{
    const int page = CurrentPage();
    int previous = pgBegin;
    if (page == pgResult) {
        // From the result page, Previous returns to the last page of the current type's chain.
        static const int last[] = {pgHtml3, pgDb4, pgText, pgLatex};
        previous = last[std::clamp(rgTableType->ItemIndex(), 0, 3)];
    } else if (page == pgDb1 || page == pgText || page == pgHtml1 || page == pgLatex) {
        previous = pgBegin;
    } else {
        // Otherwise the page whose Next leads here is searched: for pgHtml2 that is pgHtml1. Pages
        // that lead straight to pgResult are skipped.
        for (int p = pgDb1; p < pgCount; ++p)
            if (p != pgResult && p != pgText && p != pgLatex && NextPageOf(p) == page) previous = p;
    }
    GoTo(previous);
    if (previous == pgBegin) btnPrevious->setEnabled(false);
}

void TfrmTableWizard::GoTo(int page)
{
    pcWizard->setCurrentIndex(page);
    if (page == pgResult) {
        // Generation runs unless the button already reads Finish, which happens only when the
        // result page was shown and nothing has reset it. Every GoTo to another page sets the text
        // back to Next, and so does leaving pgBegin, so coming back regenerates.
        if (btnNext->text() != Msg(msg::TwFinish)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Generate();
            QApplication::restoreOverrideCursor();
        }
        btnNext->setText(Msg(msg::TwFinish));
    } else {
        btnNext->setText(Msg(msg::TwNext));
    }
}

bool TfrmTableWizard::PageChangeCheck(int from)
{
    // Only leaving pgBegin is checked; a false result keeps the wizard on that page.
    if (from != pgBegin) return true;
    if (!GatherSourceData()) return false;
    const int lines = int(m_sourceLines.size());
    // With data, at least one body row must remain: 5 source lines allow at most 4 head plus foot
    // rows. Without data the limit is 100.
    const int max = m_hasData ? std::max(0, lines - 1) : 100;
    {
        // Counts kept from an earlier use are cut to this source, so one body row always remains.
        TLoading loading(m_loading);
        // setMaximum can lower values, and m_loading keeps HeadFootChanged from acting on those
        // changes.
        for (QSpinBox *s : {seHTMLHeadCount, seHTMLFootCount, seXMLHeadRowCount, seXMLFootRowCount}) s->setMaximum(max);
        if (m_hasData) {
            for (auto [head, foot] : {std::pair{seHTMLHeadCount, seHTMLFootCount}, std::pair{seXMLHeadRowCount, seXMLFootRowCount}}) {
                int h = head->value(), f = foot->value();
                ClampHeadFoot(h, f, lines);
                head->setValue(h);
                foot->setValue(f);
            }
        }
    }
    // The table is generated anew for the new data.
    btnNext->setText(Msg(msg::TwNext));
    return true;
}

bool TfrmTableWizard::GatherSourceData()
{
    m_sourceLines.clear();
    m_grid = {};
    // No choice (-1) is read as the first source.
    const auto source = TDataSource(std::max(0, rgDataSource->ItemIndex()));
    const auto type = TTableType(std::clamp(rgTableType->ItemIndex(), 0, 3));
    QString separator = edtSeparator->text();
    // Only EmptyTable has no data; it returns here and leaves m_sourceLines and m_grid empty.
    m_hasData = source != TDataSource::EmptyTable;
    switch (source) {
    case TDataSource::EmptyTable: return true;
    case TDataSource::SelectedBlock: m_sourceLines = SplitSourceLines(m_context.SelectedText); break;
    case TDataSource::WholeText: m_sourceLines = SplitSourceLines(m_context.WholeText); break;
    case TDataSource::ExternalFile: {
        const QString name = edtFileName->text().trimmed();
        // An empty or missing file name shows a message, moves the focus back to the name field,
        // and keeps the wizard on this page.
        if (name.isEmpty() || !QFileInfo::exists(name)) {
            Prompter().ShowMessage(name.isEmpty() ? Msg(msg::TwEnterFileName)
                                                  : Msg(msg::TwFileNotExistsPrefix) + name + Msg(msg::TwFileNotExistsSuffix));
            edtFileName->setFocus();
            return false;
        }
        // Only a regular file is read: a FIFO or a device would block or never end.
        QFile file(name);
        if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
            Prompter().ShowMessage(Msg(msg::TwCannotOpenFile));
            return false;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_sourceLines = SplitSourceLines(decodeUtf8OrCp1250(file.readAll()));
        QApplication::restoreOverrideCursor();
        break;
    }
    case TDataSource::ToDoList:
        // The to-do and data-set sources ignore the separator edit and use RecordSeparator
        // instead.
        separator = RecordSeparator();
        if (m_context.ToDoItems) m_sourceLines = ToDoSourceLines(*m_context.ToDoItems, type);
        break;
    case TDataSource::DBTable:
        separator = RecordSeparator();
        if (m_context.DataSet) m_sourceLines = DataSetSourceLines(*m_context.DataSet, type);
        break;
    }
    // A source that yields no lines stops the wizard here with a message.
    if (m_sourceLines.isEmpty()) {
        Prompter().ShowMessage(Msg(msg::TwNoData));
        return false;
    }
    // The grid is split with the chosen separator and, when cbTrimData is checked, trimmed.
    m_grid = FillGrid(m_sourceLines, separator, cbTrimData->isChecked());
    return true;
}

void TfrmTableWizard::HeadFootChanged(QSpinBox *changed, QSpinBox *other)
{
    if (m_loading || !m_hasData) return;
    const int lines = int(m_sourceLines.size());
    // Example: with 6 lines and the other box at 2, setting this one to 4 needs 7 rows, so it
    // drops to 6 - 1 - 2 = 3. TLoading keeps that setValue from calling this handler again.
    if (changed->value() + other->value() + 1 > lines) {
        TLoading loading(m_loading);
        changed->setValue(std::max(0, lines - 1 - other->value()));
    }
}

// A name stands for a pair in m_controls: "cb" plus the name is the checkbox that sets use, and
// "se" plus the name is the spin box that gives the value, as in cbHTMLWidth and seHTMLWidth.
int TfrmTableWizard::OptionalNumber(const char *name, bool &use) const
{
    const QString n = QLatin1String(name);
    use = static_cast<QCheckBox *>(m_controls.value(QStringLiteral("cb") + n))->isChecked();
    return static_cast<QSpinBox *>(m_controls.value(QStringLiteral("se") + n))->value();
}

// The same pairing as OptionalNumber, with "edt" plus the name being the line edit that gives the
// text.
QString TfrmTableWizard::OptionalText(const char *name, bool &use) const
{
    const QString n = QLatin1String(name);
    use = static_cast<QCheckBox *>(m_controls.value(QStringLiteral("cb") + n))->isChecked();
    return static_cast<QLineEdit *>(m_controls.value(QStringLiteral("edt") + n))->text();
}

TTableWizardOptions TfrmTableWizard::Options() const
{
    // These helpers find a control by its object name in m_controls and read its value; number and
    // string fill both Use and Value of an optional attribute.
    auto radio = [this](const char *name) { return static_cast<TRadioGroup *>(m_controls.value(QLatin1String(name)))->ChoiceText(); };
    auto text = [this](const char *name) { return static_cast<QLineEdit *>(m_controls.value(QLatin1String(name)))->text(); };
    auto spin = [this](const char *name) { return static_cast<QSpinBox *>(m_controls.value(QLatin1String(name)))->value(); };
    auto check = [this](const char *name) { return static_cast<QCheckBox *>(m_controls.value(QLatin1String(name)))->isChecked(); };
    auto number = [this](const char *name, TOptionalAttribute<int> &a) { a.Value = OptionalNumber(name, a.Use); };
    auto string = [this](const char *name, TOptionalAttribute<QString> &a) { a.Value = OptionalText(name, a.Use); };

    TTableWizardOptions o;
    o.Type = TTableType(std::clamp(rgTableType->ItemIndex(), 0, 3));
    o.Columns = seNumOfColumns->value();
    o.Rows = seNumOfRows->value();
    o.Source = TDataSource(std::max(0, rgDataSource->ItemIndex()));
    o.Separator = edtSeparator->text();
    o.TrimData = cbTrimData->isChecked();

    o.XMLTitle = text("extXMLTableTitle");
    o.XMLLabel = text("edtXMLLabel");
    o.XMLFrame = radio("rgXMLFrameType");
    o.XMLOrientation = radio("rgXMLOrientation");
    number("XMLPgWide", o.XMLPgWide);
    number("XMLRowSep", o.XMLRowSep);
    number("XMLShortEntry", o.XMLShortEntry);
    number("XMLColSep", o.XMLColSep);
    number("XMLTocEntry", o.XMLTocEntry);
    string("XMLTabStyle", o.XMLTabStyle);
    number("XMLTGroupRowSep", o.XMLGroupRowSep);
    number("XMLTGroupColSep", o.XMLGroupColSep);
    o.XMLAlign = radio("rgXMLAlign");
    string("XMLTGroupStyle", o.XMLGroupStyle);
    string("XMLCharOff", o.XMLCharOff);
    string("XMLChar", o.XMLChar);
    o.XMLHeadRows = seXMLHeadRowCount->value();
    o.XMLFootRows = seXMLFootRowCount->value();
    o.XMLHeadVAlign = radio("rgXMLHeadVAlign");
    o.XMLBodyVAlign = radio("rgXMLBodyVAlign");
    o.XMLFootVAlign = radio("rgXMLFootVAlign");

    o.TextLeftTop = text("edtTextLeftTop");
    o.TextTopMiddle = text("edtTextTopMiddle");
    o.TextRightTop = text("edtTextRightTop");
    o.TextLeftMiddle = text("edtTextLeftMiddle");
    o.TextMiddleMiddle = text("edtTextMiddleMiddle");
    o.TextRightMiddle = text("edtTextRightMiddle");
    o.TextLeftBottom = text("edtTextLeftBottom");
    o.TextMiddleBottom = text("edtTextMiddleBottom");
    o.TextRightBottom = text("edtTextRightBottom");
    o.TextVerticalLine = text("edtTextVerticalLine");
    o.TextHorizontalLine = text("edtTextHorizontalLine");
    o.CellWidth = spin("seCellWidth");
    o.CellHeight = spin("seCellHeight");

    o.HTMLCaption = edtHTMLTableCaption->text();
    o.HTMLTableAlign = radio("rgHTMLTableAlign");
    o.HTMLCaptionAlign = radio("rgHTMLCaptionAlign");
    o.HTMLSummary = mmSummary->toPlainText();
    number("HTMLWidth", o.HTMLWidth);
    number("HTMLBorder", o.HTMLBorder);
    o.HTMLFrame = radio("rgHTMLFrame");
    number("HTMLCellSpacing", o.HTMLCellSpacing);
    number("HTMLCellPadding", o.HTMLCellPadding);
    o.HTMLRules = radio("rgHTMLRules");
    o.HTMLDefaultValue = edtHTMLDefaultValue->text();
    o.HTMLHeadRows = seHTMLHeadCount->value();
    o.HTMLFootRows = seHTMLFootCount->value();

    o.LatexColumns = edtLATEXColumns->text();
    string("LATEXWidth", o.LatexWidth);
    o.LatexUseHLine = check("cbLATEXUseHLINE");
    o.LatexFirstLineBold = check("cbFirstLineBold");
    return o;
}

void TfrmTableWizard::Generate()
{
    const TTableWizardOptions o = Options();
    // Indexed by table type; type 2 has no highlighter, so seResult gets nullptr.
    static const char *const highlighters[] = {"SynHTMLSyn", "SynXMLSyn", nullptr, "SynTeXSyn"};
    const char *name = highlighters[int(o.Type)];
    TSynCustomHighlighter *h = name ? dmHighlighters()->FindComponent(QLatin1String(name)) : nullptr;
    seResult->SetHighlighter(h);
    AttachHighlighterToEditor(seResult, h);
    // The grid is passed only when a source with data was gathered, and a tab width of 0 or less
    // becomes 2.
    seResult->SetText(GenerateTable(o, m_hasData ? &m_grid : nullptr, m_context.TabWidth > 0 ? m_context.TabWidth : 2));
}

void TfrmTableWizard::LoadValues()
{
    // The flag stays set for the whole load, so restored head and foot counts are not cut by
    // HeadFootChanged.
    TLoading loading(m_loading);
    try {
        const TIniFile ini(m_iniFile);
        // Each control is stored under its m_controls key in a section chosen by its widget type.
        // Its current value is the default, so a missing key leaves the control as it is.
        for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
            const QString &key = it.key();
            QWidget *w = it.value();
            if (auto *r = qobject_cast<TRadioGroup *>(w))
                r->SetItemIndex(ini.ReadInteger(QStringLiteral("Radios"), key, r->ItemIndex()));
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                e->setText(ini.ReadString(e->property("labeled").toBool() ? QStringLiteral("LabeledEdits") : QStringLiteral("Edits"),
                                          key, e->text()));
            else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
                m->setPlainText(memoFromIni(ini.ReadString(QStringLiteral("Memos"), key, memoToIni(m->toPlainText()))));
            else if (auto *s = qobject_cast<QSpinBox *>(w))
                s->setValue(ini.ReadInteger(QStringLiteral("Spins"), key, s->value()));
            else if (auto *c = qobject_cast<QCheckBox *>(w))
                c->setChecked(ini.ReadBool(QStringLiteral("Checks"), key, c->isChecked()));
        }
    } catch (const std::exception &) {
        // A damaged or unreadable file leaves the defaults.
    }
}

void TfrmTableWizard::SaveValues() const
{
    try {
        TIniFile ini(m_iniFile);
        ini.BeginUpdate();
        for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
            const QString &key = it.key();
            QWidget *w = it.value();
            if (auto *r = qobject_cast<TRadioGroup *>(w))
                ini.WriteInteger(QStringLiteral("Radios"), key, r->ItemIndex());
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                ini.WriteString(e->property("labeled").toBool() ? QStringLiteral("LabeledEdits") : QStringLiteral("Edits"), key,
                                e->text());
            else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
                ini.WriteString(QStringLiteral("Memos"), key, memoToIni(m->toPlainText()));
            else if (auto *s = qobject_cast<QSpinBox *>(w))
                ini.WriteInteger(QStringLiteral("Spins"), key, s->value());
            else if (auto *c = qobject_cast<QCheckBox *>(w))
                ini.WriteBool(QStringLiteral("Checks"), key, c->isChecked());
        }
        ini.EndUpdate();
    } catch (const std::exception &) {
        // The values are a convenience: a failed write loses nothing else.
    }
}
