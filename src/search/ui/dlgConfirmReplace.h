#pragma once
// The question before each replacement ("Confirm replace"): Yes, No, Cancel and Yes to all,
// placed beside the hit so that the hit stays visible.
#include "ui/uAncestor.h"

class QLabel;
class QPushButton;

class TdlgConfirmReplace : public TfrmAncestor {
    Q_OBJECT
public:
    // The answers (done() codes of the dialog).
    enum TAnswer { Yes = 1, No = 2, Cancel = 0, YesToAll = 3 };

    explicit TdlgConfirmReplace(QWidget *owner = nullptr);

    // Sets the question for the search text and moves the box clear of the hit: `area` is the
    // main window's client area, `hitX` the hit's left edge, `lineTop`/`lineBottom` its line's
    // (all in screen coordinates).
    void PrepareShow(const QRect &area, int hitX, int lineTop, int lineBottom, const QString &searchText);

    QLabel *imgQuestion = nullptr;
    QLabel *lblConfirmation = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnSkip = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnReplaceAll = nullptr;

protected:
    // The underlined letter alone answers, as in a message box: Y, N, A.
    void keyPressEvent(QKeyEvent *e) override;
};
