#pragma once
// "Template's Inputs": up to ten labelled fields the template expansion asks the user to fill,
// five in each of two columns. SetCount shows the fields in use and fits the window to them.
#include "ui/uAncestor.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmInputs : public TfrmAncestor {
    Q_OBJECT
public:
    static constexpr int MaxInputs = 10;

    explicit TfrmInputs(QWidget *owner = nullptr);

    // Shows fields 1..Count (clamped to 1..10) and hides the others; up to five fields the window
    // shrinks to the first column.
    void SetCount(int count);
    int Count() const { return m_count; }

    // Fields and labels are numbered from 1.
    QLineEdit *Input(int index) const;
    QLabel *InputLabel(int index) const;
    void SetInputCaption(int index, const QString &caption);
    QString Value(int index) const;

    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    QLineEdit *m_inputs[MaxInputs];
    QLabel *m_labels[MaxInputs];
    int m_count = MaxInputs;
};
