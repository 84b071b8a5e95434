#pragma once
// The sort dialog ("Sorting"): the simple page (order, case) and the extended page with a primary
// and an optional secondary column key. The page active on OK decides the kind of sort.
#include "settings/uSettings.h"
#include "ui/uAncestor.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TfrmSort : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmSort(QWidget *owner = nullptr);

    void SetSettings(const TSortingRecord &settings);
    TSortingRecord Settings() const;

    // One key group of the extended page.
    struct TKeyGroup {
        QGroupBox *Box = nullptr;
        QRadioButton *Ascending = nullptr;
        QRadioButton *Descending = nullptr;
        QSpinBox *BeginColumn = nullptr;
        QSpinBox *EndColumn = nullptr;
        QCheckBox *CaseSensitive = nullptr;
    };

    QTabWidget *pcSort = nullptr;
    QRadioButton *rbSimpleAscending = nullptr;
    QRadioButton *rbSimpleDescending = nullptr;
    QCheckBox *cbSimpleCaseSensitive = nullptr;
    QCheckBox *cbSimpleDeleteDupl = nullptr; // hidden: duplicates are never deleted
    TKeyGroup Primary;
    TKeyGroup Secondary;
    QCheckBox *cbUseSecondaryOrder = nullptr;
    QCheckBox *cbExtendedDeleteDupl = nullptr; // hidden
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    TKeyGroup makeGroup(QWidget *parent);
};
