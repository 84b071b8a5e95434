#pragma once
// A small properties window of a file: name, folder, link target, size, times, owner and
// permissions.
#include "ui/uAncestor.h"

#include <QString>

class QFormLayout;
class QLabel;

class TfrmFileProperties : public TfrmAncestor {
    Q_OBJECT
public:
    // Throws ETavlenError when the file cannot be examined.
    explicit TfrmFileProperties(const QString &fileName, QWidget *parent = nullptr);

    // The shown value of a row ("Size:"...), for tests and scripts; empty when there is none.
    QString Value(const QString &label) const;

    // Shows the window modally; false when the file cannot be examined.
    static bool Execute(const QString &fileName, QWidget *parent);

private:
    void addRow(const QString &label, const QString &value);
    QFormLayout *m_form;
};
