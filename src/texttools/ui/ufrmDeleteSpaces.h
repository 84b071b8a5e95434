#pragma once
// The "Space's deletion" dialog: where the redundant spaces go. OK is enabled only while at least
// one place is checked.
#include "ui/uAncestor.h"
#include "texttools/uBlockOperations.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

class TfrmDeleteSpaces : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmDeleteSpaces(QWidget *owner = nullptr);

    void SetOptions(const TSpaceDeletion &options);
    TSpaceDeletion Options() const;

    // Shows the dialog with Options; on OK stores the choice into Options and returns true.
    static bool Execute(TSpaceDeletion &options, QWidget *owner);

    QGroupBox *gbWhereDelete;
    QCheckBox *cbBeginOfLines;
    QCheckBox *cbEndOfLines;
    QCheckBox *cbInsideLines;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void UpdateOK();
};
