/*
 * Shows the editor-wide settings as pages in a stacked widget, picked from a tree on the left
 * whose nodes carry each page's index. FormCreate builds the tree, every page through addPage and
 * the button row, then hands the page stack to watch and loads the values with ReadValues.
 * ReadValues copies Settings() into the controls while m_loading is set, so those programmatic
 * changes don't enable "Apply". Apply checks the number fields, writes every control back into
 * Settings(), runs the Applied hook and reloads. A small set of click handlers keeps dependent
 * controls enabled or checked consistently with the controls they depend on.
 */
#include "settings/ui/ufrmSettings.h"

#include "core/uErrors.h"
#include "core/uPrompter.h"
#include "core/uUtils.h"
#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"
#include "settings/uProxyPassword.h"
#include "settings/uSettings.h"
#include "settings/ui/uColorBox.h"
#include "settings/ui/uRadioGroup.h"
#include "ui/uNumEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Width of the page area; the page tree beside it is fixed at 190, so the dialog opens 700 wide.
constexpr int DialogWidth = 510;

// Creates a check box captioned from a message key, parents it and appends it to the layout,
// returning it so the caller can keep the pointer.
QCheckBox *check(const char *caption, QWidget *parent, QLayout *layout)
{
    auto *c = new QCheckBox(Msg(caption), parent);
    layout->addWidget(c);
    return c;
}

// A number field's value: a decimal number within its bounds, else the conversion error.
int numberOf(const TNumEdit *edit, int low, int high)
{
    bool ok = false;
    // Surrounding spaces are ignored and the text must be a plain base-10 integer: " 8 " gives 8,
    // while "8a" or "" fail the conversion. With bounds 1 to 80, "0" converts but is out of range,
    // so it throws as well. The message shows the raw text and both bounds.
    const int v = edit->text().trimmed().toInt(&ok, 10);
    if (!ok || v < low || v > high) throw ETavlenError(FormatMsg(msg::SetNotAnInteger, {edit->text(), low, high}));
    return v;
}

void setFieldEnabled(QWidget *w, bool enabled)
{
    // A disabled field is greyed the way the desktop greys it: button face and grey text.
    w->setEnabled(enabled);
    QPalette p = w->palette();
    // setColor without a colour group sets Base in every group. Disabling paints the field with
    // the disabled Button colour.
    p.setColor(QPalette::Base, w->palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                                     enabled ? QPalette::Base : QPalette::Button));
    w->setPalette(p);
}

} // namespace

// The ancestor gets the form's object name, and the controls are built by FormCreate through
// DoCreate.
TfrmSettings::TfrmSettings(TSettingsDialogHooks hooks, QWidget *parent)
    : TfrmAncestor(QStringLiteral("frmSettings"), parent), m_hooks(std::move(hooks))
{
    setWindowTitle(Msg(msg::SettingsCaption));
    DoCreate([this] { FormCreate(); });
}

// Builds a page with a bold title and an optional word-wrapped text, laid out in a QVBoxLayout
// that callers cast back to add stretches and rows. The page is placed at stack index `number`, so
// the stack index always equals the page constant stored in the tree node. Inserting at `number`
// shifts the placeholder there to number+1; removing and deleting that placeholder leaves the page
// at exactly `number`. For example, with 12 placeholders and number 3, the page lands at 3 and the
// count stays 12.
QWidget *TfrmSettings::addPage(int number, const char *title, const char *text)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsPage%1").arg(number));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(4, 0, 0, 0);
    auto *t = new QLabel(Msg(title), page);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    v->addWidget(t);
    if (text) {
        auto *l = new QLabel(Msg(text), page);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    while (pcSettings->count() <= number) pcSettings->addWidget(new QWidget);
    QWidget *old = pcSettings->widget(number);
    pcSettings->insertWidget(number, page);
    pcSettings->removeWidget(old);
    delete old;
    return page;
}

// Order matters: the pages must exist before watch scans them, and watch must run before
// ReadValues. ReadValues then fills the controls while m_loading blocks changed, and it finally
// disables "Apply".
void TfrmSettings::FormCreate()
{
    auto *main = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    main->addLayout(top, 1);
    tvPages = new QTreeWidget(this);
    tvPages->setObjectName(QStringLiteral("tvPages"));
    tvPages->setHeaderHidden(true);
    tvPages->setFixedWidth(190);
    top->addWidget(tvPages);
    pcSettings = new QStackedWidget(this);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    top->addWidget(pcSettings, 1);
    // One placeholder for each index up to pgFormat, so addPage can replace any of them in
    // whatever order the pages are built.
    for (int i = 0; i <= pgFormat; ++i) pcSettings->addWidget(new QWidget);

    // Creates a tree node, top-level when parent is null, and stores the page index under
    // Qt::UserRole, where tvPagesChange reads it back.
    auto node = [this](QTreeWidgetItem *parent, const char *text, int page) {
        auto *n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvPages);
        n->setText(0, Msg(text));
        n->setData(0, Qt::UserRole, page);
        return n;
    };
    // Kept so the editor node can be selected once the form is built.
    QTreeWidgetItem *editor = node(nullptr, msg::NodeMainEdit, pgEditor);
    node(editor, msg::NodeCursor, pgCursor);
    node(editor, msg::NodeGutterPages, pgGutterPages);
    node(editor, msg::NodeTabLimits, pgTabLimits);
    node(editor, msg::NodeHighlighterClipboard, pgHighlighterClipboard);
    node(editor, msg::NodeFormat, pgFormat);
    node(editor, msg::NodeOther, pgOther);
    node(nullptr, msg::NodeColors, pgColors);
    node(nullptr, msg::NodeSystem, pgSystem);
    node(nullptr, msg::NodeNews, pgNews);
    node(nullptr, msg::NodeDBPlugins, pgDBPlugins);
    tvPages->expandAll();

    // Editor
    addPage(pgEditor, msg::PageEditorTitle, msg::PageEditorText)->layout()->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Cursor
    {
        QWidget *p = addPage(pgCursor, msg::PageCursorTitle);
        auto *carets = new QHBoxLayout;
        static_cast<QVBoxLayout *>(p->layout())->addLayout(carets);
        // Both caret groups get the same four captions, so InsertCaret and OverwriteCaret use the
        // same index for the same caret shape.
        const auto kinds = {msg::SetCaretVertical, msg::SetCaretHorizontal, msg::SetCaretHalfBlock, msg::SetCaretBlock};
        rgInsertCaret = AddRadioGroup(msg::SetInsertCursor, kinds, p, carets);
        rgOverwriteCaret = AddRadioGroup(msg::SetOverwriteCursor, kinds, p, carets);
        auto *search = new QGroupBox(Msg(msg::SetSearch), p);
        auto *sl = new QVBoxLayout(search);
        cbFindTextAtCursor = check(msg::SetFindTextAtCursor, search, sl);
        p->layout()->addWidget(search);
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
    }

    // Tab key and limits
    {
        QWidget *p = addPage(pgTabLimits, msg::PageTabLimitsTitle);
        auto *tab = new QGroupBox(Msg(msg::SetTabKey), p);
        auto *tl = new QFormLayout(tab);
        cbSmartTabs = new QCheckBox(Msg(msg::SetSmartTabs), tab);
        tl->addRow(cbSmartTabs);
        edtTabSize = new TNumEdit(tab);
        edtTabSize->setObjectName(QStringLiteral("edtTabSize"));
        tl->addRow(Msg(msg::SetTabSize), edtTabSize);
        p->layout()->addWidget(tab);
        auto *limits = new QGroupBox(Msg(msg::SetLimits), p);
        auto *ll = new QFormLayout(limits);
        seMaxUndo = new QSpinBox(limits);
        // QSpinBox clamps into its range, so a stored value outside 1 to 65535, or outside 1024 to
        // 65535 for the next box, is shown and saved clamped.
        seMaxUndo->setRange(1, 65535);
        ll->addRow(Msg(msg::SetMaxUndo), seMaxUndo);
        seMaxLeftChar = new QSpinBox(limits);
        seMaxLeftChar->setRange(1024, 65535);
        ll->addRow(Msg(msg::SetMaxLeftChar), seMaxLeftChar);
        // A free-text number field: Apply checks it against 1 to 65535 through numberOf.
        edtCharsPerLine = new TNumEdit(limits);
        edtCharsPerLine->setObjectName(QStringLiteral("edtCharsPerLine"));
        ll->addRow(Msg(msg::SetCharsPerLine), edtCharsPerLine);
        p->layout()->addWidget(limits);
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
    }

    // Default highlighter and multiple clipboard
    {
        QWidget *p = addPage(pgHighlighterClipboard, msg::PageHighlighterTitle);
        auto *hl = new QGroupBox(Msg(msg::SetDefaultHighlighter), p);
        auto *hv = new QVBoxLayout(hl);
        cbDefaultHighlighter = new QComboBox(hl);
        // Data 0 stands for "no highlighter". ReadValues maps NoHighlighterID to 0 and Apply maps
        // 0 back, so a language whose id is 0 would come back as no highlighter.
        cbDefaultHighlighter->addItem(Msg(msg::SetNoHighlighter), 0);
        for (const auto &[name, id] : std::as_const(m_hooks.Languages)) cbDefaultHighlighter->addItem(name, id);
        hv->addWidget(cbDefaultHighlighter);
        p->layout()->addWidget(hl);
        auto *cb = new QGroupBox(Msg(msg::SetMultipleClipboard), p);
        auto *cv = new QVBoxLayout(cb);
        cbUseClipboardViewer = check(msg::SetUseThisFeature, cb, cv);
        cbAcceptGlobalClipboard = check(msg::SetAcceptGlobalClipboard, cb, cv);
        cbAllowDuplicities = check(msg::SetAllowDuplicities, cb, cv);
        auto *mr = new QHBoxLayout;
        lblMaxRecords = new QLabel(Msg(msg::SetMaxRecords), cb);
        seMaxRecords = new QSpinBox(cb);
        seMaxRecords->setRange(1, 50);
        mr->addWidget(lblMaxRecords);
        mr->addWidget(seMaxRecords);
        mr->addStretch();
        cv->addLayout(mr);
        p->layout()->addWidget(cb);
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
        // clicked fires only on user clicks; ReadValues calls the handler itself after loading.
        connect(cbUseClipboardViewer, &QCheckBox::clicked, this, &TfrmSettings::cbUseClipboardViewerClick);
    }

    // Colours
    {
        QWidget *p = addPage(pgColors, msg::PageColorsTitle);
        // Builds a group box with two labelled colour boxes and hands them back through the
        // reference parameters.
        auto group = [&](const char *title, const char *a, TColorBox *&ca, const char *b, TColorBox *&cb) {
            auto *g = new QGroupBox(Msg(title), p);
            auto *f = new QFormLayout(g);
            ca = new TColorBox(g);
            cb = new TColorBox(g);
            f->addRow(Msg(a), ca);
            f->addRow(Msg(b), cb);
            p->layout()->addWidget(g);
        };
        group(msg::SetDefaultText, msg::SetForeground, ccbDefaultFore, msg::SetBackground, ccbDefaultBack);
        group(msg::SetSelectedText, msg::SetDefaultSelectedColor, ccbSelectedFore, msg::SetDefaultSelectedBackground,
              ccbSelectedBack);
        group(msg::SetGutter, msg::SetDefaultGutterColor, ccbGutterColor, msg::SetDefaultRightEdgeColor,
              ccbRightEdgeColor);
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
    }

    // System
    {
        QWidget *p = addPage(pgSystem, msg::PageSystemTitle);
        cbOneInstance = check(msg::SetOneInstance, p, p->layout());
        cbBeepWhenDone = check(msg::SetBeepWhenDone, p, p->layout());
        cbInsertIntoLastRecentlyUsed = check(msg::SetInsertIntoRecent, p, p->layout());
        // watch skips this button and the next one: they act at once and hold no setting.
        btnRegister = new QPushButton(Msg(msg::SetRegisterContextMenu), p);
        btnRegister->setObjectName(QStringLiteral("btnRegister"));
        p->layout()->addWidget(btnRegister);
        // The project extension is formatted into the caption.
        btnRegisterProjectExtension =
            new QPushButton(FormatMsg(msg::SetRegisterProjectExtension, {QStringLiteral(".tvp")}), p);
        btnRegisterProjectExtension->setObjectName(QStringLiteral("btnRegisterProjectExtension"));
        p->layout()->addWidget(btnRegisterProjectExtension);
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
        connect(btnRegister, &QPushButton::clicked, this, &TfrmSettings::btnRegisterClick);
        connect(btnRegisterProjectExtension, &QPushButton::clicked, this,
                &TfrmSettings::btnRegisterProjectExtensionClick);
    }

    // Database plug-ins
    {
        QWidget *p = addPage(pgDBPlugins, msg::PageDBPluginsTitle);
        auto *m = new QGroupBox(Msg(msg::SetMain), p);
        auto *mv = new QVBoxLayout(m);
        cbLoadPluginsAutomatically = check(msg::SetLoadPluginsAutomatically, m, mv);
        cbShowToolBar = check(msg::SetShowConnectionToolBar, m, mv);
        cbAutoCallUnExpand = check(msg::SetAutoCallUnExpand, m, mv);
        p->layout()->addWidget(m);
        // Builds a group with a separator field, at most 60 pixels wide, and its "separator on end
        // of file" check box, returning both through references.
        auto sep = [&](const char *title, QLineEdit *&edit, QCheckBox *&eof) {
            auto *g = new QGroupBox(Msg(title), p);
            auto *h = new QHBoxLayout(g);
            h->addWidget(new QLabel(Msg(msg::SetSeparator), g));
            edit = new QLineEdit(g);
            edit->setMaximumWidth(60);
            h->addWidget(edit);
            eof = new QCheckBox(Msg(msg::SetSeparatorOnEOF), g);
            h->addWidget(eof);
            h->addStretch();
            p->layout()->addWidget(g);
        };
        sep(msg::SetDataGrid, edtDBSeparator, cbDBSeparatorEOF);
        sep(msg::SetDescribingResultSet, edtSGSeparator, cbSGSeparatorEOF);
        auto *dt = new QGroupBox(Msg(msg::SetDateTimeFormat), p);
        auto *dv = new QVBoxLayout(dt);
        edtDateTimeFormat = new QLineEdit(dt);
        dv->addWidget(edtDateTimeFormat);
        p->layout()->addWidget(dt);
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
    }

    // News
    {
        QWidget *p = addPage(pgNews, msg::PageNewsTitle);
        auto *lang = new QHBoxLayout;
        lang->addWidget(new QLabel(Msg(msg::SetNewsLanguage), p));
        cbNewsLanguage = new QComboBox(p);
        // News.Language is the index into these two items, which is why ReadValues clamps it to
        // 0..1.
        cbNewsLanguage->addItems({Msg(msg::SetEnglish), Msg(msg::SetCzech)});
        lang->addWidget(cbNewsLanguage);
        lang->addStretch();
        static_cast<QVBoxLayout *>(p->layout())->addLayout(lang);
        auto *row = new QHBoxLayout;
        static_cast<QVBoxLayout *>(p->layout())->addLayout(row);
        // Apply stores max(0, checkedId), so a group with nothing checked (-1) is saved as its
        // first choice.
        rgInterval = AddRadioGroup(msg::SetInterval, {msg::SetNever, msg::SetOnceAMonth, msg::SetOnceAWeek, msg::SetOnceADay},
                            p, row);
        rgWhenCheck = AddRadioGroup(msg::SetWhenCheck, {msg::SetAskBeforeCheck, msg::SetCheckAutomatically}, p, row);
        auto *seen = new QHBoxLayout;
        seen->addWidget(new QLabel(Msg(msg::SetLastSeen), p));
        lblLastSeenValue = new QLabel(p);
        lblLastSeenValue->setObjectName(QStringLiteral("lblLastSeenValue"));
        seen->addWidget(lblLastSeenValue);
        seen->addStretch();
        static_cast<QVBoxLayout *>(p->layout())->addLayout(seen);
        auto *proxy = new QGroupBox(p);
        auto *pf = new QFormLayout(proxy);
        cbUseProxy = new QCheckBox(Msg(msg::SetUseProxy), proxy);
        pf->addRow(cbUseProxy);
        edtProxyServer = new QLineEdit(proxy);
        edtProxyPort = new QLineEdit(proxy);
        edtProxyUsername = new QLineEdit(proxy);
        edtProxyPassword = new QLineEdit(proxy);
        // The password is masked; ReadValues fills it from ProxyPassword, not from the settings
        // record.
        edtProxyPassword->setEchoMode(QLineEdit::Password);
        pf->addRow(Msg(msg::SetServer), edtProxyServer);
        pf->addRow(Msg(msg::SetPort), edtProxyPort);
        pf->addRow(Msg(msg::SetUsername), edtProxyUsername);
        pf->addRow(Msg(msg::SetPassword), edtProxyPassword);
        p->layout()->addWidget(proxy);
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
        // Enables or greys the four proxy fields with the check box.
        connect(cbUseProxy, &QCheckBox::clicked, this, &TfrmSettings::cbUseProxyClick);
    }

    // Gutter and file pages
    {
        QWidget *p = addPage(pgGutterPages, msg::PageGutterTitle);
        auto *row = new QHBoxLayout;
        static_cast<QVBoxLayout *>(p->layout())->addLayout(row);
        auto *g = new QGroupBox(Msg(msg::SetGutter), p);
        auto *gv = new QVBoxLayout(g);
        cbGutterVisible = check(msg::SetVisible, g, gv);
        cbGutterAutosize = check(msg::SetAutosize, g, gv);
        cbLeadingZeros = check(msg::SetLeadingZeros, g, gv);
        cbShowLineNumbers = check(msg::SetShowLineNumbers, g, gv);
        cbZeroStart = check(msg::SetStartWithZero, g, gv);
        auto *dc = new QHBoxLayout;
        dc->addWidget(new QLabel(Msg(msg::SetCountOfDigits), g));
        edtDigitCount = new TNumEdit(g);
        edtDigitCount->setObjectName(QStringLiteral("edtDigitCount"));
        edtDigitCount->setMaximumWidth(50);
        dc->addWidget(edtDigitCount);
        gv->addLayout(dc);
        row->addWidget(g);
        auto *fp = new QGroupBox(Msg(msg::SetFilePages), p);
        auto *fv = new QVBoxLayout(fp);
        rgTabStyle = AddRadioGroup(msg::SetStyle, {msg::SetTabs, msg::SetButtons, msg::SetFlatButtons}, fp, fv);
        // The position group box comes back through gbPosition so rgTabStyleClick can disable the
        // whole group at once.
        rgPosition = AddRadioGroup(msg::SetPosition, {msg::SetTop, msg::SetBottom, msg::SetLeft, msg::SetRight}, fp, fv, 2,
                            &gbPosition);
        cbMultiline = check(msg::SetMultiLine, fp, fv);
        cbRaggedRight = check(msg::SetRaggedRight, fp, fv);
        row->addWidget(fp);
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
        // idClicked and clicked fire only on user action, so these three handlers also run
        // directly from ReadValues after loading.
        connect(rgTabStyle, &QButtonGroup::idClicked, this, &TfrmSettings::rgTabStyleClick);
        connect(rgPosition, &QButtonGroup::idClicked, this, &TfrmSettings::rgPositionClick);
        connect(cbMultiline, &QCheckBox::clicked, this, &TfrmSettings::cbMultilineClick);
    }

    // Other
    {
        QWidget *p = addPage(pgOther, msg::PageOtherTitle);
        QLayout *l = p->layout();
        cbShowWritedText = check(msg::SetShowWrittenText, p, l);
        cbGlobalBlock = check(msg::SetGlobalBlock, p, l);
        cbEnhancedHomeKey = check(msg::SetEnhancedHomeKey, p, l);
        cbAutosizeMaxLeftChar = check(msg::SetAutosizeMaxLeftChar, p, l);
        cbDefaultAllFiles = check(msg::SetDefaultAllFiles, p, l);
        cbDefaultAllFiles->setToolTip(Msg(msg::SetDefaultAllFilesHint));
        cbAutoIndent = check(msg::SetAutoIndent, p, l);
        cbDragDrop = check(msg::SetDragDrop, p, l);
        cbHalfPageScroll = check(msg::SetHalfPageScroll, p, l);
        cbLoadLastOpened = check(msg::SetLoadLastOpened, p, l);
        cbFullPathInReopen = check(msg::SetFullPathInReopen, p, l);
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
    }

    // Format
    {
        QWidget *p = addPage(pgFormat, msg::PageFormatTitle);
        rgLineEndFormat = AddRadioGroup(msg::SetDefaultLineEndFormat,
                                 {msg::SetFormatWindows, msg::SetFormatUnix, msg::SetFormatMac}, p, p->layout());
        cbNewUtf8Bom = check(msg::SetNewUtf8Bom, p, p->layout());
        cbNewUtf8Bom->setObjectName(QStringLiteral("cbNewUtf8Bom"));
        cbNewUtf8Bom->setToolTip(Msg(msg::SetNewUtf8BomHint));
        static_cast<QVBoxLayout *>(p->layout())->addStretch();
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    bbtnOk = new QPushButton(Msg(msg::SetOK), this);
    bbtnOk->setObjectName(QStringLiteral("bbtnOk"));
    bbtnOk->setDefault(true);
    bbtnCancel = new QPushButton(Msg(msg::SetCancel), this);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    bbtnApply = new QPushButton(Msg(msg::SetApply), this);
    bbtnApply->setObjectName(QStringLiteral("bbtnApply"));
    bbtnHelp = new QPushButton(Msg(msg::SetHelp), this);
    bbtnHelp->setObjectName(QStringLiteral("bbtnHelp"));
    for (QPushButton *b : {bbtnOk, bbtnCancel, bbtnApply, bbtnHelp}) buttons->addWidget(b);
    main->addLayout(buttons);
    // accept is overridden to apply first, so OK closes only on a successful Apply.
    connect(bbtnOk, &QPushButton::clicked, this, &TfrmSettings::accept);
    connect(bbtnCancel, &QPushButton::clicked, this, &TfrmSettings::reject);
    // Apply's result is ignored here: on a bad field it has already shown the error, and the
    // dialog stays open.
    connect(bbtnApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(bbtnHelp, &QPushButton::clicked, this, [this] {
        // The Help hook is optional; the topic is the same for every page.
        if (m_hooks.Help) m_hooks.Help(Msg(msg::SetHelpTopic));
    });
    // Switching the tree node shows the page whose index the node carries.
    connect(tvPages, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *n) { tvPagesChange(n); });

    // Every control that edits a setting enables "Apply".
    watch(pcSettings);
    // 700 by 470: DialogWidth plus the 190-wide tree.
    resize(DialogWidth + 190, 470);
    // Runs after the currentItemChanged connection, so the editor page is shown through
    // tvPagesChange.
    tvPages->setCurrentItem(editor);
    // Values are loaded once when the dialog is made and again after each Apply, never at a mere
    // activation, so what the user typed survives a message box or a child dialog.
    ReadValues();
}

// Connects each value-changing signal under root to changed: toggled for buttons, including radio
// buttons in the groups. Line edits use textEdited, which fires for typing but not for setText in
// ReadValues. Colour boxes are combo boxes, so they are tested first and get ColorChanged instead
// of currentIndexChanged. OK, Cancel, Apply and Help are outside pcSettings, so they are never
// connected.
void TfrmSettings::watch(QWidget *root)
{
    for (auto *c : root->findChildren<QAbstractButton *>())
        if (c != btnRegister && c != btnRegisterProjectExtension)
            connect(c, &QAbstractButton::toggled, this, &TfrmSettings::changed);
    for (auto *e : root->findChildren<QLineEdit *>()) connect(e, &QLineEdit::textEdited, this, &TfrmSettings::changed);
    for (auto *e : root->findChildren<TNumEdit *>()) connect(e, &TNumEdit::Changed, this, &TfrmSettings::changed);
    for (auto *s : root->findChildren<QSpinBox *>())
        connect(s, &QSpinBox::valueChanged, this, &TfrmSettings::changed);
    for (auto *c : root->findChildren<QComboBox *>()) {
        if (auto *cc = qobject_cast<TColorBox *>(c))
            connect(cc, &TColorBox::ColorChanged, this, &TfrmSettings::changed);
        else
            connect(c, &QComboBox::currentIndexChanged, this, &TfrmSettings::changed);
    }
}

// Ignored while ReadValues is filling the controls; otherwise any edit enables "Apply".
void TfrmSettings::changed()
{
    if (!m_loading) bbtnApply->setEnabled(true);
}

// Searches the whole tree depth-first for a node with this displayed caption and selects the first
// match, which also switches the page. If nothing matches, the current page stays.
void TfrmSettings::SetActiveNode(const QString &text)
{
    QTreeWidgetItemIterator it(tvPages);
    for (; *it; ++it)
        if ((*it)->text(0) == text) {
            tvPages->setCurrentItem(*it);
            return;
        }
}

int TfrmSettings::CurrentPage() const
{
    // The stack index equals the page constant, because addPage puts each page at its own index.
    return pcSettings->currentIndex();
}

void TfrmSettings::tvPagesChange(QTreeWidgetItem *node)
{
    // node is null when the tree loses its current item; the page then stays as it is.
    if (node) pcSettings->setCurrentIndex(node->data(0, Qt::UserRole).toInt());
}

// Copies Settings() into every control while m_loading is set, then runs the dependency handlers
// and disables "Apply". If the stored line-end format is outside 0..2, it throws after most
// controls are already filled. It clears m_loading first, so later edits still enable "Apply", but
// "Apply" keeps its previous state.
void TfrmSettings::ReadValues()
{
    m_loading = true;
    const TSettings &s = Settings();
    const TEditorRecord &e = s.Editor;
    CheckRadio(rgInsertCaret, e.InsertCaret);
    CheckRadio(rgOverwriteCaret, e.OverwriteCaret);
    cbFindTextAtCursor->setChecked(s.FindAtCursor);
    cbSmartTabs->setChecked(e.Options.SmartTabs);
    edtTabSize->setText(QString::number(e.TabWidth));
    seMaxUndo->setValue(e.MaxUndo);
    seMaxLeftChar->setValue(e.MaxLeftChar);
    edtCharsPerLine->setText(QString::number(e.RightEdge));
    // NoHighlighterID looks for data 0, the "no highlighter" item. An id not in the list gives -1,
    // which max turns into index 0, so it also shows "no highlighter".
    const int hl = cbDefaultHighlighter->findData(s.DefaultID == NoHighlighterID ? 0 : int(s.DefaultID));
    cbDefaultHighlighter->setCurrentIndex(std::max(0, hl));
    cbUseClipboardViewer->setChecked(e.ClipboardViewer.UseThisFeature);
    cbAcceptGlobalClipboard->setChecked(e.ClipboardViewer.AcceptGlobalClipboard);
    cbAllowDuplicities->setChecked(e.ClipboardViewer.AllowDuplicities);
    seMaxRecords->setValue(e.ClipboardViewer.MaxRecord);
    ccbDefaultFore->SetSelected(e.DefaultFore);
    ccbDefaultBack->SetSelected(e.DefaultBack);
    ccbSelectedFore->SetSelected(e.SelectedFore);
    ccbSelectedBack->SetSelected(e.SelectedBack);
    ccbGutterColor->SetSelected(e.Gutter.Color);
    ccbRightEdgeColor->SetSelected(e.Gutter.RightEdgeColor);
    cbOneInstance->setChecked(s.Main.OneInstance);
    cbBeepWhenDone->setChecked(s.Main.BeepWhenDone);
    cbInsertIntoLastRecentlyUsed->setChecked(s.System.InsertIntoLastRecentlyUsed);
    cbLoadPluginsAutomatically->setChecked(s.System.LoadPluginsAutomatically);
    cbShowToolBar->setChecked(s.DBPlugins.ShowToolBar);
    cbAutoCallUnExpand->setChecked(s.DBPlugins.AutoCallUnExpand);
    edtDBSeparator->setText(s.DBPlugins.DBSimpleTextSeparator);
    cbDBSeparatorEOF->setChecked(s.DBPlugins.DBSeparatorEOF);
    edtSGSeparator->setText(s.DBPlugins.SGSimpleTextSeparator);
    cbSGSeparatorEOF->setChecked(s.DBPlugins.SGSeparatorEOF);
    edtDateTimeFormat->setText(s.DBPlugins.DateTimeFormat);
    // Clamped to the two news languages; for example, a stored 5 shows the second item.
    cbNewsLanguage->setCurrentIndex(std::clamp(s.News.Language, 0, 1));
    CheckRadio(rgInterval, s.News.Interval);
    CheckRadio(rgWhenCheck, s.News.WhenCheck);
    // LastSeen of -1.0 means news were never seen and shows the "never" caption; otherwise the
    // time is formatted.
    lblLastSeenValue->setText(s.News.LastSeen == -1.0 ? Msg(msg::SetNever) : DateTimeToStr(s.News.LastSeen));
    cbUseProxy->setChecked(s.News.UseProxy);
    edtProxyServer->setText(s.News.ProxyServer);
    edtProxyPort->setText(s.News.ProxyPort);
    edtProxyUsername->setText(s.News.ProxyUsername);
    edtProxyPassword->setText(ProxyPassword().Password());
    cbGutterVisible->setChecked(e.Gutter.Visible);
    cbGutterAutosize->setChecked(e.Gutter.Autosize);
    cbLeadingZeros->setChecked(e.Gutter.LeadingZeros);
    cbShowLineNumbers->setChecked(e.Gutter.ShowLineNumbers);
    cbZeroStart->setChecked(e.Gutter.ZeroStart);
    edtDigitCount->setText(QString::number(e.Gutter.DigitCount));
    CheckRadio(rgTabStyle, e.FilePageControl.Style);
    CheckRadio(rgPosition, e.FilePageControl.Position);
    cbMultiline->setChecked(e.FilePageControl.Multiline);
    cbRaggedRight->setChecked(e.FilePageControl.RaggedRight);
    cbShowWritedText->setChecked(s.ShowWritedTextInTemplatesList);
    cbGlobalBlock->setChecked(s.GlobalBlock);
    cbEnhancedHomeKey->setChecked(e.EnhancedHomeKey);
    cbAutosizeMaxLeftChar->setChecked(e.AutosizeMaxLeftChar);
    cbDefaultAllFiles->setChecked(s.System.DefaultAllFiles);
    cbAutoIndent->setChecked(e.Options.AutoIndent);
    cbDragDrop->setChecked(e.Options.DragDropEditing);
    cbHalfPageScroll->setChecked(e.Options.HalfPageScroll);
    cbLoadLastOpened->setChecked(s.LoadLastOpenedFilesAndProjects);
    cbFullPathInReopen->setChecked(s.FullPathInReopenMenu);
    // Checked before CheckRadio, so the line-end group never gets an id it lacks.
    if (s.DefaultLineEndFormat < 0 || s.DefaultLineEndFormat > 2) {
        m_loading = false;
        throw ETavlenError(Msg(msg::SetReadValuesUnknownFormat));
    }
    CheckRadio(rgLineEndFormat, s.DefaultLineEndFormat);
    cbNewUtf8Bom->setChecked(s.NewUtf8FilesWithBom);
    // The handlers' signals don't fire for programmatic changes, so they run here to match enabled
    // and checked states to the loaded values. rgTabStyleClick may reset the position to 0, and
    // cbMultilineClick then sets ragged right. All of this happens under m_loading, so "Apply"
    // stays off.
    cbUseProxyClick();
    cbUseClipboardViewerClick();
    rgTabStyleClick();
    cbMultilineClick();
    m_loading = false;
    bbtnApply->setEnabled(false);
}

// Enables the server, port, username and password fields only while the proxy is on, greying them
// with setFieldEnabled.
void TfrmSettings::cbUseProxyClick()
{
    const bool on = cbUseProxy->isChecked();
    for (QLineEdit *e : {edtProxyServer, edtProxyPort, edtProxyUsername, edtProxyPassword}) setFieldEnabled(e, on);
}

// The clipboard sub-options are usable only while the feature is on; their values are kept either
// way.
void TfrmSettings::cbUseClipboardViewerClick()
{
    const bool on = cbUseClipboardViewer->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{cbAcceptGlobalClipboard, cbAllowDuplicities, lblMaxRecords,
                                                       seMaxRecords})
        w->setEnabled(on);
}

// Only the first style (id 0) lets the user choose a position. Any other style forces position 0
// and disables the position group. For example, choosing style 1 while position 3 is checked
// resets it to 0.
void TfrmSettings::rgTabStyleClick()
{
    const bool tabs = rgTabStyle->checkedId() == 0;
    if (!tabs) CheckRadio(rgPosition, 0);
    gbPosition->setEnabled(tabs);
    cbMultiline->setEnabled(true);
}

// The third and fourth positions (ids 2 and 3) switch multiline on, then ragged right is updated.
// The CheckRadio and setChecked calls here fire toggled, so a user click still enables "Apply".
void TfrmSettings::rgPositionClick()
{
    if (rgPosition->checkedId() >= 2) cbMultiline->setChecked(true);
    cbMultilineClick();
}

void TfrmSettings::cbMultilineClick()
{
    // Unchecking multiline while position id 2 or 3 is chosen moves the position back to 0. Ragged
    // right is enabled only with multiline.
    if (!cbMultiline->isChecked() && rgPosition->checkedId() >= 2) CheckRadio(rgPosition, 0);
    cbRaggedRight->setEnabled(cbMultiline->isChecked());
}

// Returns false and changes no setting when a number field or the line-end choice is invalid; the
// error is shown through the prompter. Otherwise it writes every control into Settings(), runs
// Applied and reloads the controls, which disables "Apply". It returns true.
bool TfrmSettings::Apply()
{
    int tabSize = 0, charsPerLine = 0, digits = 0;
    try {
        // Every number field is checked before anything is stored: a bad field changes nothing.
        digits = numberOf(edtDigitCount, 1, 12);
        charsPerLine = numberOf(edtCharsPerLine, 1, 65535);
        tabSize = numberOf(edtTabSize, 1, 80);
        if (rgLineEndFormat->checkedId() < 0 || rgLineEndFormat->checkedId() > 2)
            throw ETavlenError(Msg(msg::SetApplyUnknownFormat));
    } catch (const ETavlenError &e) {
        Prompter().ShowError(e.Message());
        return false;
    }
    // Reached only when all three numbers and the line-end format are valid.
    TSettings &s = Settings();
    TEditorRecord &e = s.Editor;
    e.Gutter.Visible = cbGutterVisible->isChecked();
    e.Gutter.Autosize = cbGutterAutosize->isChecked();
    e.Gutter.LeadingZeros = cbLeadingZeros->isChecked();
    e.Gutter.ShowLineNumbers = cbShowLineNumbers->isChecked();
    e.Gutter.ZeroStart = cbZeroStart->isChecked();
    e.Gutter.DigitCount = digits;
    e.InsertCaret = rgInsertCaret->checkedId();
    e.OverwriteCaret = rgOverwriteCaret->checkedId();
    e.Options.AutoIndent = cbAutoIndent->isChecked();
    e.Options.DragDropEditing = cbDragDrop->isChecked();
    e.Options.HalfPageScroll = cbHalfPageScroll->isChecked();
    e.Options.SmartTabs = cbSmartTabs->isChecked();
    e.RightEdge = charsPerLine;
    e.TabWidth = tabSize;
    e.DefaultFore = ccbDefaultFore->Selected();
    e.DefaultBack = ccbDefaultBack->Selected();
    e.SelectedFore = ccbSelectedFore->Selected();
    e.SelectedBack = ccbSelectedBack->Selected();
    e.Gutter.Color = ccbGutterColor->Selected();
    e.Gutter.RightEdgeColor = ccbRightEdgeColor->Selected();
    e.MaxUndo = seMaxUndo->value();
    e.MaxLeftChar = seMaxLeftChar->value();
    s.Main.OneInstance = cbOneInstance->isChecked();
    s.Main.BeepWhenDone = cbBeepWhenDone->isChecked();
    s.DBPlugins.ShowToolBar = cbShowToolBar->isChecked();
    s.DBPlugins.AutoCallUnExpand = cbAutoCallUnExpand->isChecked();
    s.DBPlugins.DBSimpleTextSeparator = edtDBSeparator->text();
    s.DBPlugins.DBSeparatorEOF = cbDBSeparatorEOF->isChecked();
    s.DBPlugins.SGSimpleTextSeparator = edtSGSeparator->text();
    s.DBPlugins.SGSeparatorEOF = cbSGSeparatorEOF->isChecked();
    s.DBPlugins.DateTimeFormat = edtDateTimeFormat->text();
    s.GlobalBlock = cbGlobalBlock->isChecked();
    e.AutosizeMaxLeftChar = cbAutosizeMaxLeftChar->isChecked();
    e.EnhancedHomeKey = cbEnhancedHomeKey->isChecked();
    s.FindAtCursor = cbFindTextAtCursor->isChecked();
    s.ShowWritedTextInTemplatesList = cbShowWritedText->isChecked();
    e.ClipboardViewer.UseThisFeature = cbUseClipboardViewer->isChecked();
    e.ClipboardViewer.AcceptGlobalClipboard = cbAcceptGlobalClipboard->isChecked();
    e.ClipboardViewer.AllowDuplicities = cbAllowDuplicities->isChecked();
    e.ClipboardViewer.MaxRecord = seMaxRecords->value();
    e.FilePageControl.Style = rgTabStyle->checkedId();
    e.FilePageControl.Position = rgPosition->checkedId();
    e.FilePageControl.Multiline = cbMultiline->isChecked();
    e.FilePageControl.RaggedRight = cbRaggedRight->isChecked();
    s.System.LoadPluginsAutomatically = cbLoadPluginsAutomatically->isChecked();
    s.System.InsertIntoLastRecentlyUsed = cbInsertIntoLastRecentlyUsed->isChecked();
    s.System.DefaultAllFiles = cbDefaultAllFiles->isChecked();
    s.News.Language = cbNewsLanguage->currentIndex();
    // checkedId is -1 when no radio is checked; max stores 0 instead.
    s.News.Interval = std::max(0, rgInterval->checkedId());
    s.News.WhenCheck = std::max(0, rgWhenCheck->checkedId());
    s.News.UseProxy = cbUseProxy->isChecked();
    s.News.ProxyServer = edtProxyServer->text();
    s.News.ProxyPort = edtProxyPort->text();
    s.News.ProxyUsername = edtProxyUsername->text();
    // The password goes to the secret store with the next save, never into the settings file.
    if (edtProxyPassword->text() != ProxyPassword().Password()) ProxyPassword().SetPassword(edtProxyPassword->text());
    s.FullPathInReopenMenu = cbFullPathInReopen->isChecked();
    s.LoadLastOpenedFilesAndProjects = cbLoadLastOpened->isChecked();
    s.DefaultLineEndFormat = rgLineEndFormat->checkedId();
    s.NewUtf8FilesWithBom = cbNewUtf8Bom->isChecked();
    // Data 0 is the "no highlighter" item and becomes NoHighlighterID; any other id is stored as a
    // 16-bit id.
    const int id = cbDefaultHighlighter->currentData().toInt();
    s.DefaultID = id == 0 ? NoHighlighterID : quint16(id);
    // Runs after every field is written, so listeners see the complete new settings.
    if (m_hooks.Applied) m_hooks.Applied();
    // Reloads from Settings(), so the controls show what was stored and "Apply" is disabled again.
    ReadValues();
    return true;
}

void TfrmSettings::accept()
{
    // A failed Apply keeps the dialog open with the user's input intact.
    if (Apply()) TfrmAncestor::accept();
}

void TfrmSettings::btnRegisterClick()
{
    // Nothing happens unless the user answers yes; the hook itself is optional.
    if (Prompter().Confirm(Msg(msg::AskWriteRegistry)) != mrYes) return;
    if (m_hooks.RegisterContextMenu) m_hooks.RegisterContextMenu();
}

void TfrmSettings::btnRegisterProjectExtensionClick()
{
    // Same confirmation as the context-menu button before the project extension hook runs.
    if (Prompter().Confirm(Msg(msg::AskWriteRegistry)) != mrYes) return;
    if (m_hooks.RegisterProjectExtension) m_hooks.RegisterProjectExtension();
}
