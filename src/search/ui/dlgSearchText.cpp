/*
 * Builds the search dialog and, when constructed with replace set, the replace dialog: editable
 * history combo boxes in a grid, a group of option check boxes, a forward/backward radio pair and
 * an OK/Cancel row. SetValues loads the texts, options and histories and keeps the histories in
 * members. Values reads everything back and returns copies of those histories with the entered
 * texts added by AddToHistory, up to MaxHistoryLines. The title and captions are set inside
 * DoCreate. The replacement row exists only in the replace dialog, and every use of it checks for
 * null.
 */
#include "search/ui/dlgSearchText.h"

#include "resources/uMessages.h"
#include "settings/uStringSaving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QComboBox *historyBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // With NoInsert, pressing Enter never adds the typed text to the list; the history changes
    // only through AddToHistory in Values.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(280);
    box->setMaxVisibleItems(ShownHistoryLines);
    // Enter in the field presses the dialog's default button, not the combo box's own insertion.
    box->setDuplicatesEnabled(false);
    return box;
}

void fill(QComboBox *box, const QStringList &history, const QString &text)
{
    box->clear();
    box->addItems(ShownHistory(history));
    // Index -1 leaves no history entry selected, so the edit field shows the given text rather
    // than the first entry.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace

TdlgSearchText::TdlgSearchText(bool replace, QWidget *owner)
    : TfrmAncestor(replace ? QStringLiteral("dlgReplaceText") : QStringLiteral("dlgSearchText"), owner)
{
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    lblSearchFor = new QLabel(this);
    cbSearchText = historyBox(this);
    cbSearchText->setObjectName(QStringLiteral("cbSearchText"));
    lblSearchFor->setBuddy(cbSearchText);
    fields->addWidget(lblSearchFor, 0, 0);
    fields->addWidget(cbSearchText, 0, 1);
    // Without replace, lblReplaceWith and cbReplaceText stay null. IsReplaceDialog and the null
    // checks in SetValues, Values and the caption lambda rely on this.
    if (replace) {
        lblReplaceWith = new QLabel(this);
        cbReplaceText = historyBox(this);
        cbReplaceText->setObjectName(QStringLiteral("cbReplaceText"));
        lblReplaceWith->setBuddy(cbReplaceText);
        fields->addWidget(lblReplaceWith, 1, 0);
        fields->addWidget(cbReplaceText, 1, 1);
    }
    layout->addLayout(fields);

    auto *groups = new QHBoxLayout;
    gbSearchOptions = new QGroupBox(this);
    auto *options = new QVBoxLayout(gbSearchOptions);
    cbSearchCaseSensitive = new QCheckBox(gbSearchOptions);
    cbSearchWholeWords = new QCheckBox(gbSearchOptions);
    cbSearchFromCursor = new QCheckBox(gbSearchOptions);
    cbSearchSelectedOnly = new QCheckBox(gbSearchOptions);
    cbRegularExpression = new QCheckBox(gbSearchOptions);
    for (QCheckBox *cb : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly,
                          cbRegularExpression})
        options->addWidget(cb);
    gbSearchDirection = new QGroupBox(this);
    auto *direction = new QVBoxLayout(gbSearchDirection);
    rbForward = new QRadioButton(gbSearchDirection);
    rbBackward = new QRadioButton(gbSearchDirection);
    // Forward is the default until SetValues sets the direction.
    rbForward->setChecked(true);
    direction->addWidget(rbForward);
    direction->addWidget(rbBackward);
    direction->addStretch();
    groups->addWidget(gbSearchOptions);
    groups->addWidget(gbSearchDirection);
    layout->addLayout(groups);

    AddOkCancelRow(layout, btnOK, btnCancel);

    DoCreate([this, replace] {
        setWindowTitle(Msg(replace ? msg::ReplaceDialogCaption : msg::SearchDialogCaption));
        lblSearchFor->setText(Msg(msg::SearchFor));
        if (lblReplaceWith) lblReplaceWith->setText(Msg(msg::ReplaceWith));
        gbSearchOptions->setTitle(Msg(msg::SearchOptions));
        cbSearchCaseSensitive->setText(Msg(msg::SearchCaseSensitivity));
        cbSearchWholeWords->setText(Msg(msg::SearchWholeWords));
        cbSearchFromCursor->setText(Msg(msg::SearchFromCursor));
        cbSearchSelectedOnly->setText(Msg(msg::SearchSelectedOnly));
        cbRegularExpression->setText(Msg(msg::SearchRegularExpression));
        gbSearchDirection->setTitle(Msg(msg::SearchDirection));
        rbForward->setText(Msg(msg::SearchForward));
        rbBackward->setText(Msg(msg::SearchBackward));
        btnOK->setText(Msg(msg::ButtonOK));
        btnCancel->setText(Msg(msg::ButtonCancel));
    });
    // The search field takes the focus so the user can type at once.
    cbSearchText->setFocus();
}

void TdlgSearchText::SetValues(const TSearchDialogValues &v)
{
    m_searchHistory = v.SearchHistory;
    m_replaceHistory = v.ReplaceHistory;
    fill(cbSearchText, v.SearchHistory, v.SearchText);
    // The whole text is selected so that typing replaces the previous search text.
    cbSearchText->lineEdit()->selectAll();
    if (cbReplaceText) fill(cbReplaceText, v.ReplaceHistory, v.ReplaceText);
    cbSearchCaseSensitive->setChecked(v.CaseSensitive);
    cbSearchWholeWords->setChecked(v.WholeWords);
    cbSearchFromCursor->setChecked(v.FromCursor);
    // The box is both checked and enabled exactly when a selection exists, so a search with a
    // selection starts out limited to it. Without a selection, the box is unchecked and greyed
    // out.
    cbSearchSelectedOnly->setChecked(v.SelectionAvailable);
    cbSearchSelectedOnly->setEnabled(v.SelectionAvailable);
    cbRegularExpression->setChecked(v.RegularExpression);
    (v.Backwards ? rbBackward : rbForward)->setChecked(true);
}

TSearchDialogValues TdlgSearchText::Values() const
{
    TSearchDialogValues v;
    v.SearchText = cbSearchText->currentText();
    v.SearchHistory = m_searchHistory;
    // Each call starts from the stored copy, so calling Values twice does not add the text twice.
    AddToHistory(v.SearchHistory, v.SearchText, MaxHistoryLines);
    if (cbReplaceText) {
        v.ReplaceText = cbReplaceText->currentText();
        v.ReplaceHistory = m_replaceHistory;
        AddToHistory(v.ReplaceHistory, v.ReplaceText, MaxHistoryLines);
    }
    v.Backwards = rbBackward->isChecked();
    v.CaseSensitive = cbSearchCaseSensitive->isChecked();
    v.FromCursor = cbSearchFromCursor->isChecked();
    // InSelection needs the box both checked and enabled, so a disabled box never limits the
    // search.
    v.InSelection = cbSearchSelectedOnly->isChecked() && cbSearchSelectedOnly->isEnabled();
    v.WholeWords = cbSearchWholeWords->isChecked();
    v.RegularExpression = cbRegularExpression->isChecked();
    v.SelectionAvailable = cbSearchSelectedOnly->isEnabled();
    return v;
}
