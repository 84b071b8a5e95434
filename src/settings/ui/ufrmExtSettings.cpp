#include "settings/ui/ufrmExtSettings.h"

#include "core/uPrompter.h"
#include "highlighters/udmHighlighters.h"
#include "highlighters/uSynSQLSyn.h"
#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"
#include "settings/ui/uColorBox.h"
#include "settings/ui/uRadioGroup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const HelpTopics[] = {"Nastavení_barev.htm", "Nastavení_přípon.htm", "Nastavení_překládání.htm",
                                  "Uživatelské_příkazy.htm", "Rozšířené_nastavení.htm"};

} // namespace

TfrmExtSettings::TfrmExtSettings(TdmHighlighters &dm, int language, TExtSettingsHooks hooks, QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmExtSettings"), parent), m_dm(dm), m_hooks(std::move(hooks))
{
    setWindowTitle(Msg(msg::ExtCaption));
    DoCreate([this] { FormCreate(); });
    // The working copies start from the live settings each time the dialog opens, so what a
    // cancelled session changed is gone.
    m_dm.DuplicateAll();
    for (const auto &e : m_dm.List()) lbLanguages->addItem(e->LanguageName());
    pcExt->setCurrentIndex(pgColors);
    pcCommands->setCurrentIndex(0);
    SelectLanguage(std::clamp(language, 0, std::max(0, m_dm.Count() - 1)));
    bbtnApply->setEnabled(false);
}

void TfrmExtSettings::FormCreate()
{
    auto *main = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    main->addLayout(top, 1);
    lbLanguages = new QListWidget(this);
    lbLanguages->setObjectName(QStringLiteral("lbLanguages"));
    lbLanguages->setFixedWidth(150);
    top->addWidget(lbLanguages);
    pcExt = new QTabWidget(this);
    pcExt->setObjectName(QStringLiteral("pcExt"));
    top->addWidget(pcExt, 1);
    pcExt->addTab(buildColors(), Msg(msg::ExtColors));
    pcExt->addTab(buildExtensions(), Msg(msg::ExtExtensions));
    // Tab captions read "&&" as one ampersand.
    pcExt->addTab(buildCompile(), Msg(msg::ExtCompileRun));
    pcExt->addTab(buildCommands(), Msg(msg::ExtCommands));
    tsExtended = buildExtended();
    pcExt->addTab(tsExtended, Msg(msg::ExtExtended));
    pcExt->setTabVisible(pgExtended, false);

    auto *buttons = new QHBoxLayout;
    btnRegister = new QPushButton(Msg(msg::ExtRegisterSelected), this);
    btnRegister->setObjectName(QStringLiteral("btnRegister"));
    buttons->addWidget(btnRegister);
    buttons->addStretch();
    bbtnOk = new QPushButton(Msg(msg::SetOK), this);
    bbtnOk->setDefault(true);
    bbtnCancel = new QPushButton(Msg(msg::SetCancel), this);
    bbtnApply = new QPushButton(Msg(msg::SetApply), this);
    bbtnApply->setObjectName(QStringLiteral("bbtnApply"));
    bbtnHelp = new QPushButton(Msg(msg::SetHelp), this);
    for (QPushButton *b : {bbtnOk, bbtnCancel, bbtnApply, bbtnHelp}) buttons->addWidget(b);
    main->addLayout(buttons);
    connect(btnRegister, &QPushButton::clicked, this, &TfrmExtSettings::btnRegisterClick);
    connect(bbtnOk, &QPushButton::clicked, this, &TfrmExtSettings::accept);
    connect(bbtnCancel, &QPushButton::clicked, this, &TfrmExtSettings::reject);
    connect(bbtnApply, &QPushButton::clicked, this, &TfrmExtSettings::Apply);
    connect(bbtnHelp, &QPushButton::clicked, this, [this] {
        if (m_hooks.Help) m_hooks.Help(HelpTopic());
    });
    connect(lbLanguages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_loading) SelectLanguage(row);
    });
    resize(680, 480);
}

QWidget *TfrmExtSettings::buildColors()
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(Msg(msg::ExtAttributes), page));
    lbAttributes = new QListWidget(page);
    lbAttributes->setObjectName(QStringLiteral("lbAttributes"));
    left->addWidget(lbAttributes);
    h->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    auto *f = new QFormLayout;
    ccbForeground = new TColorBox(page);
    ccbForeground->setObjectName(QStringLiteral("ccbForeground"));
    ccbBackground = new TColorBox(page);
    ccbBackground->setObjectName(QStringLiteral("ccbBackground"));
    f->addRow(Msg(msg::SetForeground), ccbForeground);
    f->addRow(Msg(msg::SetBackground), ccbBackground);
    right->addLayout(f);
    auto *style = new QGroupBox(Msg(msg::ExtStyle), page);
    auto *sv = new QVBoxLayout(style);
    cbBold = new QCheckBox(Msg(msg::ExtBold), style);
    cbItalic = new QCheckBox(Msg(msg::ExtItalic), style);
    cbUnderline = new QCheckBox(Msg(msg::ExtUnderline), style);
    for (QCheckBox *c : {cbBold, cbItalic, cbUnderline}) sv->addWidget(c);
    right->addWidget(style);
    cbSmartHighlighting = new QCheckBox(Msg(msg::ExtSmart), page);
    right->addWidget(cbSmartHighlighting);
    right->addStretch();
    h->addLayout(right, 1);
    connect(lbAttributes, &QListWidget::currentRowChanged, this, [this] {
        if (!m_loading) showAttribute();
    });
    connect(ccbForeground, &TColorBox::ColorChanged, this, &TfrmExtSettings::colorChange);
    connect(ccbBackground, &TColorBox::ColorChanged, this, &TfrmExtSettings::colorChange);
    for (QCheckBox *c : {cbBold, cbItalic, cbUnderline, cbSmartHighlighting})
        connect(c, &QCheckBox::toggled, this, &TfrmExtSettings::colorChange);
    return page;
}

QWidget *TfrmExtSettings::buildExtensions()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *f = new QFormLayout;
    edtFilterName = new QLineEdit(page);
    edtFilterName->setObjectName(QStringLiteral("edtFilterName"));
    f->addRow(Msg(msg::ExtFilterName), edtFilterName);
    v->addLayout(f);
    v->addWidget(new QLabel(Msg(msg::ExtExtensionsList), page));
    auto *h = new QHBoxLayout;
    lbExtensions = new QListWidget(page);
    lbExtensions->setObjectName(QStringLiteral("lbExtensions"));
    h->addWidget(lbExtensions, 1);
    auto *bv = new QVBoxLayout;
    bbtnNewExtension = new QPushButton(Msg(msg::ExtNewExtension), page);
    bbtnDeleteExtension = new QPushButton(Msg(msg::ExtDeleteExtension), page);
    bv->addWidget(bbtnNewExtension);
    bv->addWidget(bbtnDeleteExtension);
    bv->addStretch();
    h->addLayout(bv);
    v->addLayout(h, 1);
    auto *cur = new QGroupBox(page);
    auto *cf = new QFormLayout(cur);
    edtCurrentExtension = new QLineEdit(cur);
    edtCurrentExtension->setObjectName(QStringLiteral("edtCurrentExtension"));
    // '|' and ';' separate the filters of the file dialogs: a mask holding one would shift them all.
    edtCurrentExtension->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|;]*")), edtCurrentExtension));
    edtCurrentExtension->setToolTip(Msg(msg::ExtMaskCharacters));
    edtCurrentExtension->installEventFilter(this);
    cf->addRow(Msg(msg::ExtCurrentExtension), edtCurrentExtension);
    cbRegisterWithMe = new QCheckBox(Msg(msg::ExtRegisterWithMe), cur);
    cf->addRow(cbRegisterWithMe);
    v->addWidget(cur);
    btnSetAllCurrentToRegister = new QPushButton(Msg(msg::ExtSetAllCurrent), page);
    btnSetAllOfAllToRegister = new QPushButton(Msg(msg::ExtSetAllOfAll), page);
    v->addWidget(btnSetAllCurrentToRegister);
    v->addWidget(btnSetAllOfAllToRegister);
    connect(lbExtensions, &QListWidget::currentRowChanged, this, [this] {
        if (!m_loading) showExtension();
    });
    connect(edtFilterName, &QLineEdit::textEdited, this, &TfrmExtSettings::extensionChange);
    connect(edtCurrentExtension, &QLineEdit::textEdited, this, &TfrmExtSettings::extensionChange);
    connect(cbRegisterWithMe, &QCheckBox::toggled, this, &TfrmExtSettings::extensionChange);
    connect(bbtnNewExtension, &QPushButton::clicked, this, &TfrmExtSettings::bbtnNewExtensionClick);
    connect(bbtnDeleteExtension, &QPushButton::clicked, this, &TfrmExtSettings::bbtnDeleteExtensionClick);
    connect(btnSetAllCurrentToRegister, &QPushButton::clicked, this, &TfrmExtSettings::btnSetAllCurrentToRegisterClick);
    connect(btnSetAllOfAllToRegister, &QPushButton::clicked, this, &TfrmExtSettings::btnSetAllOfAllToRegisterClick);
    return page;
}

QWidget *TfrmExtSettings::buildCompile()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *f = new QFormLayout;
    edtCompile = new QLineEdit(page);
    edtCompile->setObjectName(QStringLiteral("edtCompile"));
    f->addRow(Msg(msg::ExtCompile), edtCompile);
    cbOpenAfterCompile = new QCheckBox(Msg(msg::ExtOpenAfterCompile), page);
    edtFileToOpen = new QLineEdit(page);
    f->addRow(cbOpenAfterCompile, edtFileToOpen);
    cbAutoload = new QCheckBox(Msg(msg::ExtAutoload), page);
    f->addRow(cbAutoload);
    edtRun = new QLineEdit(page);
    f->addRow(Msg(msg::ExtRun), edtRun);
    edtLogFile = new QLineEdit(page);
    f->addRow(Msg(msg::ExtLogFile), edtLogFile);
    v->addLayout(f);
    rgBeforeCompile = AddRadioGroup(msg::ExtBeforeCompile, {msg::ExtSaveAll, msg::ExtSaveCurrent, msg::ExtDoNothing}, page, v);
    QGridLayout *grid = nullptr;
    rgWorkingDirectory = AddRadioGroup(msg::ExtWorkingDirectory, {msg::ExtSourceFile, msg::ExtSpecified, msg::ExtProgram},
                                       page, v, 2, nullptr, &grid);
    edtSpecifiedFolder = new QLineEdit(page);
    grid->addWidget(edtSpecifiedFolder, 1, 1);
    v->addStretch();
    for (QLineEdit *e : {edtCompile, edtFileToOpen, edtRun, edtLogFile, edtSpecifiedFolder})
        connect(e, &QLineEdit::textEdited, this, &TfrmExtSettings::compileChange);
    for (QCheckBox *c : {cbOpenAfterCompile, cbAutoload}) connect(c, &QCheckBox::toggled, this, &TfrmExtSettings::compileChange);
    connect(rgBeforeCompile, &QButtonGroup::idToggled, this, &TfrmExtSettings::compileChange);
    connect(rgWorkingDirectory, &QButtonGroup::idToggled, this, &TfrmExtSettings::compileChange);
    return page;
}

QWidget *TfrmExtSettings::buildCommands()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    pcCommands = new QTabWidget(page);
    pcCommands->setObjectName(QStringLiteral("pcCommands"));
    v->addWidget(pcCommands);
    for (int sub = 0; sub < 3; ++sub) {
        auto *tab = new QWidget;
        auto *tv = new QVBoxLayout(tab);
        for (int k = 0; k < 2; ++k) {
            const int i = sub * 2 + k;
            auto *g = new QGroupBox(tab);
            auto *f = new QFormLayout(g);
            cbUseUserDefined[i] = new QCheckBox(FormatMsg(msg::ExtUserCommand, {i + 1}), g);
            edtDescription[i] = new QLineEdit(g);
            f->addRow(cbUseUserDefined[i], edtDescription[i]);
            cbAction[i] = new QComboBox(g);
            cbAction[i]->addItems({Msg(msg::ExtOpenFile), Msg(msg::ExtRunCommand)});
            edtCommandLine[i] = new QLineEdit(g);
            f->addRow(cbAction[i], edtCommandLine[i]);
            edtCommandLog[i] = new QLineEdit(g);
            f->addRow(Msg(msg::ExtLogFile), edtCommandLog[i]);
            cbWaitForEnd[i] = new QCheckBox(Msg(msg::ExtWaitForEnd), g);
            f->addRow(cbWaitForEnd[i]);
            tv->addWidget(g);
            for (QLineEdit *e : {edtDescription[i], edtCommandLine[i], edtCommandLog[i]})
                connect(e, &QLineEdit::textEdited, this, &TfrmExtSettings::commandsChange);
            for (QCheckBox *c : {cbUseUserDefined[i], cbWaitForEnd[i]})
                connect(c, &QCheckBox::toggled, this, &TfrmExtSettings::commandsChange);
            connect(cbAction[i], &QComboBox::currentIndexChanged, this, &TfrmExtSettings::commandsChange);
        }
        tv->addStretch();
        pcCommands->addTab(tab, QStringLiteral("%1 && %2").arg(sub * 2 + 1).arg(sub * 2 + 2));
    }
    return page;
}

QWidget *TfrmExtSettings::buildExtended()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *box = new QGroupBox(Msg(msg::ExtSQLDialect), page);
    auto *bv = new QVBoxLayout(box);
    rgSQLDialect = new QButtonGroup(box);
    const char *const names[] = {"Standard", "Interbase 6", "MS SQL 7", "MySQL", "Oracle", "Sybase", "Ingres", "MS SQL 2000"};
    int i = 0;
    for (const char *n : names) {
        auto *rb = new QRadioButton(QLatin1String(n), box);
        bv->addWidget(rb);
        rgSQLDialect->addButton(rb, i++);
    }
    v->addWidget(box);
    v->addStretch();
    connect(rgSQLDialect, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) rgSQLDialectClick();
    });
    return page;
}

TMyHighlighter *TfrmExtSettings::SelectedEntry() const
{
    return m_dm.Entry(lbLanguages->currentRow());
}

void TfrmExtSettings::SelectLanguage(int index)
{
    TMyHighlighter *e = m_dm.Entry(index);
    if (!e) return;
    m_loading = true;
    lbLanguages->setCurrentRow(index);
    lbAttributes->clear();
    for (const auto &a : e->Highlighter()->Attributes()) lbAttributes->addItem(a.Name);
    lbAttributes->addItems({Msg(msg::ExtSelectedText), Msg(msg::ExtGutter), Msg(msg::ExtLineWithError)});
    cbSmartHighlighting->setEnabled(e->CanSmart());
    cbSmartHighlighting->setChecked(e->CanSmart() && e->Work.SmartHighlighting);
    edtFilterName->setText(e->Work.FilterName);
    lbExtensions->clear();
    for (const TExtensionRecord &x : std::as_const(e->Work.Extensions)) lbExtensions->addItem(x.Mask);
    const THighlightRecord &w = e->Work;
    edtCompile->setText(w.CompileCommand);
    cbOpenAfterCompile->setChecked(w.OpenFileAfterCompile);
    edtFileToOpen->setText(w.FileToOpen);
    cbAutoload->setChecked(w.Autoload);
    edtRun->setText(w.RunCommand);
    edtLogFile->setText(w.CompileLogFile);
    CheckRadio(rgBeforeCompile, w.BeforeCompile);
    CheckRadio(rgWorkingDirectory, w.WorkingDirectory);
    edtSpecifiedFolder->setText(w.SpecifiedFolder);
    for (int i = 0; i < 6; ++i) {
        const TUserCommand &c = w.Commands[i];
        cbUseUserDefined[i]->setChecked(c.InUse);
        edtDescription[i]->setText(c.Description.isEmpty() ? FormatMsg(msg::ExtCommandDefault, {i + 1}) : c.Description);
        cbAction[i]->setCurrentIndex(c.Action == 0 ? 0 : 1);
        edtCommandLine[i]->setText(c.CommandLine);
        edtCommandLog[i]->setText(c.LogFile);
        cbWaitForEnd[i]->setChecked(c.WaitForEnd);
    }
    pcExt->setTabVisible(pgExtended, e->Extended());
    if (e->Extended()) CheckRadio(rgSQLDialect, e->SQLDialect);
    m_loading = false;
    SelectAttribute(0);
    SelectExtension(0);
}

void TfrmExtSettings::SelectAttribute(int index)
{
    m_loading = true;
    lbAttributes->setCurrentRow(index);
    m_loading = false;
    showAttribute();
}

void TfrmExtSettings::SelectExtension(int index)
{
    m_loading = true;
    lbExtensions->setCurrentRow(index);
    m_loading = false;
    showExtension();
}

void TfrmExtSettings::showAttribute()
{
    TMyHighlighter *e = SelectedEntry();
    const int i = lbAttributes->currentRow();
    if (!e || i < 0 || i >= e->Colors.size()) return;
    m_loading = true;
    const TColorEntry &c = e->Colors[i];
    ccbForeground->SetSelected(c.Foreground);
    ccbBackground->SetSelected(c.Background);
    cbBold->setChecked(c.Style & fs::Bold);
    cbItalic->setChecked(c.Style & fs::Italic);
    cbUnderline->setChecked(c.Style & fs::Underline);
    // The gutter and the error line have colours only.
    const bool styled = i < e->Colors.size() - 2;
    for (QCheckBox *b : {cbBold, cbItalic, cbUnderline}) b->setEnabled(styled);
    m_loading = false;
}

void TfrmExtSettings::showExtension()
{
    TMyHighlighter *e = SelectedEntry();
    const int i = lbExtensions->currentRow();
    m_loading = true;
    if (e && i >= 0 && i < e->Work.Extensions.size()) {
        edtCurrentExtension->setText(e->Work.Extensions[i].Mask);
        cbRegisterWithMe->setChecked(e->Work.Extensions[i].Register);
    }
    m_loading = false;
}

void TfrmExtSettings::edited()
{
    bbtnApply->setEnabled(true);
}

void TfrmExtSettings::colorChange()
{
    TMyHighlighter *e = SelectedEntry();
    const int i = lbAttributes->currentRow();
    if (m_loading || !e || i < 0 || i >= e->Colors.size()) return;
    TColorEntry &c = e->Colors[i];
    c.Foreground = ccbForeground->Selected();
    c.Background = ccbBackground->Selected();
    // The strike-out bit has no box and stays as it was.
    c.Style = quint8((c.Style & fs::StrikeOut) | (cbBold->isChecked() ? fs::Bold : 0) |
                     (cbItalic->isChecked() ? fs::Italic : 0) | (cbUnderline->isChecked() ? fs::Underline : 0));
    if (e->CanSmart()) e->Work.SmartHighlighting = cbSmartHighlighting->isChecked();
    edited();
}

void TfrmExtSettings::extensionChange()
{
    TMyHighlighter *e = SelectedEntry();
    if (m_loading || !e) return;
    e->Work.FilterName = edtFilterName->text();
    const int i = lbExtensions->currentRow();
    if (i >= 0 && i < e->Work.Extensions.size()) {
        e->Work.Extensions[i].Mask = edtCurrentExtension->text();
        e->Work.Extensions[i].Register = cbRegisterWithMe->isChecked();
        lbExtensions->item(i)->setText(edtCurrentExtension->text());
    }
    edited();
}

bool TfrmExtSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCurrentExtension && event->type() == QEvent::FocusOut) edtCurrentExtensionExit();
    return TfrmAncestor::eventFilter(watched, event);
}

void TfrmExtSettings::edtCurrentExtensionExit()
{
    if (!edtCurrentExtension->text().trimmed().isEmpty()) return;
    edtCurrentExtension->setText(QStringLiteral("*.*"));
    extensionChange();
}

void TfrmExtSettings::bbtnNewExtensionClick()
{
    TMyHighlighter *e = SelectedEntry();
    if (!e) return;
    e->Work.Extensions.push_back({QStringLiteral("*.*"), false});
    lbExtensions->addItem(QStringLiteral("*.*"));
    SelectExtension(lbExtensions->count() - 1);
    edtCurrentExtension->setFocus();
    edtCurrentExtension->selectAll();
    edited();
}

void TfrmExtSettings::bbtnDeleteExtensionClick()
{
    TMyHighlighter *e = SelectedEntry();
    const int i = lbExtensions->currentRow();
    if (!e || i < 0) return;
    if (e->Work.Extensions.size() <= 1) {
        Prompter().MessageDlg(Msg(msg::ExtCannotDeleteAll), TMsgDlgType::Warning, mbOK);
        return;
    }
    e->Work.Extensions.removeAt(i);
    m_loading = true;
    delete lbExtensions->takeItem(i);
    m_loading = false;
    SelectExtension(std::min(i, lbExtensions->count() - 1));
    edited();
}

void TfrmExtSettings::btnSetAllCurrentToRegisterClick()
{
    if (TMyHighlighter *e = SelectedEntry()) {
        for (TExtensionRecord &x : e->Work.Extensions) x.Register = true;
        showExtension();
    }
}

void TfrmExtSettings::btnSetAllOfAllToRegisterClick()
{
    for (const auto &e : m_dm.List())
        for (TExtensionRecord &x : e->Work.Extensions) x.Register = true;
    showExtension();
}

void TfrmExtSettings::compileChange()
{
    TMyHighlighter *e = SelectedEntry();
    if (m_loading || !e) return;
    THighlightRecord &w = e->Work;
    w.CompileCommand = edtCompile->text();
    w.OpenFileAfterCompile = cbOpenAfterCompile->isChecked();
    w.FileToOpen = edtFileToOpen->text();
    w.Autoload = cbAutoload->isChecked();
    w.RunCommand = edtRun->text();
    w.CompileLogFile = edtLogFile->text();
    w.BeforeCompile = std::max(0, rgBeforeCompile->checkedId());
    w.WorkingDirectory = std::max(0, rgWorkingDirectory->checkedId());
    w.SpecifiedFolder = edtSpecifiedFolder->text();
    edited();
}

void TfrmExtSettings::commandsChange()
{
    TMyHighlighter *e = SelectedEntry();
    if (m_loading || !e) return;
    for (int i = 0; i < 6; ++i) {
        TUserCommand &c = e->Work.Commands[i];
        c.InUse = cbUseUserDefined[i]->isChecked();
        c.Description = edtDescription[i]->text();
        c.Action = quint8(cbAction[i]->currentIndex() == 0 ? 0 : 1);
        c.CommandLine = edtCommandLine[i]->text();
        c.LogFile = edtCommandLog[i]->text();
        c.WaitForEnd = cbWaitForEnd[i]->isChecked();
    }
    edited();
}

void TfrmExtSettings::rgSQLDialectClick()
{
    TMyHighlighter *e = SelectedEntry();
    if (m_loading || !e) return;
    e->SQLDialect = rgSQLDialect->checkedId();
    edited();
}

void TfrmExtSettings::btnRegisterClick()
{
    if (Prompter().Confirm(Msg(msg::AskWriteRegistry)) != mrYes) return;
    // The working copies as shown, also before "Apply".
    if (m_hooks.RegisterExtensions)
        for (const auto &e : m_dm.List()) m_hooks.RegisterExtensions(*e);
}

void TfrmExtSettings::Apply()
{
    m_dm.UpdateAll();
    if (m_hooks.Applied) m_hooks.Applied();
    bbtnApply->setEnabled(false);
}

void TfrmExtSettings::accept()
{
    Apply();
    TfrmAncestor::accept();
}

QString TfrmExtSettings::HelpTopic() const
{
    return QString::fromUtf8(HelpTopics[std::clamp(pcExt->currentIndex(), 0, int(pgExtended))]);
}
