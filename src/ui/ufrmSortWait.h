#pragma once
// The small wait window of long text operations: a running animation and a label.
#include "ui/uAncestor.h"

class QLabel;
class QTimer;

class TfrmSortWait : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmSortWait(QWidget *owner = nullptr);

    void SetLabel(const QString &text);
    QString Label() const;
    // Shows the window and lets it paint before a long operation starts.
    void ShowNow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    QTimer *m_timer;
    int m_frame = 0;
};
