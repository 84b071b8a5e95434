#pragma once
// The small wait window of long text operations: a running animation and a label.
#include "ui/uAncestor.h"

#include <QPointer>

class QLabel;
class QTimer;

class TfrmSortWait : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmSortWait(QWidget *owner = nullptr);
    ~TfrmSortWait() override;

    void SetLabel(const QString &text);
    QString Label() const;
    // Shows the window and lets it paint before a long operation starts.
    void ShowNow();
    // Hiding gives the focus back to the owner's widget that had it when the window was shown.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    QTimer *m_timer;
    int m_frame = 0;
    QPointer<QWidget> m_focus; // the owner window's focus widget when this window was shown
};
