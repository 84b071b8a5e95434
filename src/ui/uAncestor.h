#pragma once
// Windows log their life cycle: creation, destruction, showing, hiding, closing, activation and
// deactivation, each with a line before and after the window's own handling.
#include <QDialog>
#include <QString>

class QBoxLayout;
class QPushButton;

#include <functional>

class QEvent;

namespace formlog {
// Logs "<name>: Before DoCreate", runs Create, logs "<name>: After DoCreate".
void Create(const QString &name, const std::function<void()> &create);
void DestroyBefore(const QString &name);
void DestroyAfter(const QString &name);
// Wraps a window's event handling: logs around the five events that have log lines.
bool Event(QWidget *window, QEvent *event, const std::function<bool(QEvent *)> &base);
} // namespace formlog

// The base of the program's dialogs and tool windows.
class TfrmAncestor : public QDialog {
    Q_OBJECT
public:
    // Name is the window's component name in the log ("frmToDoList").
    explicit TfrmAncestor(const QString &name, QWidget *parent = nullptr);
    ~TfrmAncestor() override;

protected:
    // Runs between the creation log lines; derived windows call it at the end of their constructor.
    void DoCreate(const std::function<void()> &formCreate);
    // Adds a row with OK (the default button) and Cancel at its right end to `layout`; they accept
    // and reject the window (accept as overridden). They are captioned "OK" and "Cancel" from the
    // message table (ButtonOK, ButtonCancel) and named btnOK and btnCancel; a window may recaption them.
    void AddOkCancelRow(QBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel);
    bool event(QEvent *event) override;
};
