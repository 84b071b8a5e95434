#pragma once
// The search dialog ("Search Text") and the replace dialog ("Replace text", the same dialog with a
// replacement field): the texts with their histories, the options and the direction.
#include "search/uSearchState.h"
#include "ui/uAncestor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TdlgSearchText : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TdlgSearchText(QWidget *owner = nullptr) : TdlgSearchText(false, owner) {}

    // Fills the fields, the histories and the options.
    void SetValues(const TSearchDialogValues &values);
    // The fields and options as the user left them; the histories with the used texts on top.
    TSearchDialogValues Values() const;
    bool IsReplaceDialog() const { return cbReplaceText != nullptr; }

    QLabel *lblSearchFor = nullptr;
    QComboBox *cbSearchText = nullptr;
    QLabel *lblReplaceWith = nullptr;
    QComboBox *cbReplaceText = nullptr; // the replace dialog only
    QGroupBox *gbSearchOptions = nullptr;
    QCheckBox *cbSearchCaseSensitive = nullptr;
    QCheckBox *cbSearchWholeWords = nullptr;
    QCheckBox *cbSearchFromCursor = nullptr;
    QCheckBox *cbSearchSelectedOnly = nullptr;
    QCheckBox *cbRegularExpression = nullptr;
    QGroupBox *gbSearchDirection = nullptr;
    QRadioButton *rbForward = nullptr;
    QRadioButton *rbBackward = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    TdlgSearchText(bool replace, QWidget *owner);

private:
    QStringList m_searchHistory;
    QStringList m_replaceHistory;
};

class TdlgReplaceText : public TdlgSearchText {
    Q_OBJECT
public:
    explicit TdlgReplaceText(QWidget *owner = nullptr) : TdlgSearchText(true, owner) {}
};
