#pragma once
// "Number systems conversions": a live converter between hexadecimal, decimal, octal and binary
// numbers and one character; typing in any field rewrites the others at once.
#include "texttools/uNumberSystems.h"
#include "ui/uAncestor.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TNumEdit;

class TfrmNumberSystemsConversions : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmNumberSystemsConversions(QWidget *owner = nullptr);

    TNumEdit *edtHex;
    TNumEdit *edtDec;
    TNumEdit *edtOct;
    TNumEdit *edtBin;
    QLineEdit *edtAscii;
    QLabel *lblResult;
    QPushButton *btnOK;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FieldChanged(TNumberConverter::TField field, const QString &text);
    QLineEdit *Field(TNumberConverter::TField field) const;

    TNumberConverter m_converter;
    bool m_updating = false;
};
