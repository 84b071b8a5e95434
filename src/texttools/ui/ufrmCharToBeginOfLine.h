#pragma once
// The "Insert on begin of line" dialog: a text (with its history), numbers or an indent char.
#include "ui/uAncestor.h"
#include "texttools/uBlockOperations.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TNumEdit;

class TfrmCharToBeginOfLine : public TfrmAncestor {
    Q_OBJECT
public:
    // History is the text history, most recent first; it is written back when the dialog closes.
    TfrmCharToBeginOfLine(QStringList &history, QWidget *owner = nullptr);

    void SetOptions(const TLinePrefixOptions &options);
    // The choice as the controls show it; StartValue is -1 when the start value is not a number.
    TLinePrefixOptions Options() const;

    // Shows the dialog; on OK stores the choice into Options and returns true.
    static bool Execute(TLinePrefixOptions &options, QStringList &history, QWidget *owner);

    void accept() override;
    void done(int result) override;

    QRadioButton *rbText;
    QComboBox *cbText;
    QRadioButton *rbNumbers;
    QLabel *lblStartValue;
    TNumEdit *edtStartValue;
    QCheckBox *cbLeadingZeros;
    QCheckBox *cbSpaceAfterNumber;
    QCheckBox *cbAlignToRight;
    QRadioButton *rbIndentChar;
    QGroupBox *gbTypeOfIndent;
    QRadioButton *rbIndent[5]; // in the order of TIndentChar
    QCheckBox *cbPlaceSpaceAfterChar;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void UpdateControls();
    QStringList &m_history;
    QStringList m_items;
};
