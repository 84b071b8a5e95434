/*
 * Gives every dialog a log of its life cycle by wrapping creation, destruction and five window
 * events in Before/After lines named by objectName. The constructor only sets that name, and
 * derived constructors call DoCreate last. event() routes each event through formlog::Event, with
 * QDialog::event as the base handler.
 */
#include "ui/uAncestor.h"

#include "core/uLog.h"
#include "resources/uMessages.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>

namespace formlog {

void Create(const QString &name, const std::function<void()> &create)
{
    WriteLog(name + QStringLiteral(": Before DoCreate"));
    // A null callback still writes both lines.
    if (create) create();
    WriteLog(name + QStringLiteral(": After DoCreate"));
}

void DestroyBefore(const QString &name)
{
    WriteLog(name + QStringLiteral(": Before DoDestroy"));
}

void DestroyAfter(const QString &name)
{
    WriteLog(name + QStringLiteral(": After DoDestry"));
}

bool Event(QWidget *window, QEvent *event, const std::function<bool(QEvent *)> &base)
{
    const char *what = nullptr;
    switch (event->type()) {
    case QEvent::Show: what = "DoShow"; break;
    case QEvent::Hide: what = "DoHide"; break;
    case QEvent::Close: what = "DoClose"; break;
    case QEvent::WindowActivate: what = "Activate"; break;
    case QEvent::WindowDeactivate: what = "Deactivate"; break;
    // Other events pass straight to the base handler with nothing logged.
    default: return base(event);
    }
    const QString name = window->objectName();
    WriteLog(QStringLiteral("%1: Before %2").arg(name, QLatin1String(what)));
    // The base result is returned unchanged, so logging never alters whether the event counts as
    // handled.
    const bool result = base(event);
    WriteLog(QStringLiteral("%1: After %2").arg(name, QLatin1String(what)));
    return result;
}

} // namespace formlog

TfrmAncestor::TfrmAncestor(const QString &name, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
}

TfrmAncestor::~TfrmAncestor()
{
    // Both lines are written in the base destructor, after any derived destructor has already run.
    formlog::DestroyBefore(objectName());
    formlog::DestroyAfter(objectName());
}

void TfrmAncestor::DoCreate(const std::function<void()> &formCreate)
{
    formlog::Create(objectName(), formCreate);
}

bool TfrmAncestor::event(QEvent *e)
{
    return formlog::Event(this, e, [this](QEvent *ev) { return QDialog::event(ev); });
}

void TfrmAncestor::AddOkCancelRow(QBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The captions come with the buttons: a window that sets none of its own still shows them.
    ok = new QPushButton(Msg(msg::ButtonOK), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button, so Enter accepts the dialog.
    ok->setDefault(true);
    cancel = new QPushButton(Msg(msg::ButtonCancel), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // accept and reject are virtual, so a window that overrides accept has its override run when
    // OK is pressed.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
