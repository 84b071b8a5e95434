/*
 * Shows the news dialog: a bold caption, a date line, a read-only text area, Previous, Next and
 * Close buttons and a status bar, all driven by a TNewsSession. Buttons call the session, and the
 * session's signals update the labels, the busy cursor and the buttons. The session is started
 * once after the first show, and closing by button, Escape or title bar goes through MayClose,
 * which may ask before aborting a running transfer.
 */
#include "news/ui/ufrmNews.h"

#include "core/uPrompter.h"
#include "resources/uMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TfrmNews::TfrmNews(TNewsSession &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmNews"));
    setWindowTitle(Msg(msg::NewsCaption));
    auto *layout = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    QFont bold = m_caption->font();
    bold.setBold(true);
    // The caption font is 20% larger than the label's default.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_caption->setFont(bold);
    m_date = new QLabel(this);
    // Plain text only: a message from the server never renders markup or opens links.
    m_memo = new QPlainTextEdit(this);
    m_memo->setReadOnly(true);
    layout->addWidget(m_caption);
    layout->addWidget(m_date);
    layout->addWidget(m_memo, 1);
    auto *buttons = new QHBoxLayout;
    btnPrevious = new QPushButton(Msg(msg::NewsPrevious), this);
    btnNext = new QPushButton(Msg(msg::NewsNext), this);
    btnClose = new QPushButton(Msg(msg::NewsClose), this);
    buttons->addWidget(btnPrevious);
    buttons->addWidget(btnNext);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    auto *bar = new QStatusBar(this);
    m_status = new QLabel(bar);
    bar->addWidget(m_status, 1);
    layout->addWidget(bar);
    connect(btnPrevious, &QPushButton::clicked, this, [this] { m_session.Previous(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { m_session.Next(); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmNews::reject);
    connect(&m_session, &TNewsSession::Receiving, this, [this] {
        m_status->setText(Msg(msg::NewsReceiving));
        // The busy cursor is set only when no override is active, so repeated Receiving signals
        // stack at most one level from this handler.
        if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::BusyCursor);
        // Navigation stays off during the transfer; the Shown handler turns it back on through
        // UpdateButtons.
        btnPrevious->setEnabled(false);
        btnNext->setEnabled(false);
    });
    // Override cursors stack in Qt, so every handler that ends a busy phase pops all levels, not
    // just one.
    connect(&m_session, &TNewsSession::Shown, this, [this](const TNewsMessage &m, int) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        m_caption->setText(m.Caption);
        m_date->setText(m.Date);
        m_memo->setPlainText(m.Body);
        m_status->setText(Msg(msg::NewsReady));
        UpdateButtons();
    });
    connect(&m_session, &TNewsSession::Failed, this, [this](const QString &text) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        m_status->setText(text);
        Prompter().ShowError(text);
    });
    connect(&m_session, &TNewsSession::NoNewNews, this, [this] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        // Yes reloads the last shown message; No and Cancel both close the window.
        m_session.ShowOldNews(Prompter().Confirm(Msg(msg::NewsOldNews), mbYesNoCancel) == mrYes);
    });
    connect(&m_session, &TNewsSession::Finished, this, [this] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        // QDialog::reject is called directly, bypassing the overridden reject and its MayClose
        // prompt, since the session itself has ended.
        QDialog::reject();
    });
    UpdateButtons();
    resize(520, 380);
}

QString TfrmNews::Caption() const { return m_caption->text(); }
QString TfrmNews::Date() const { return m_date->text(); }
QString TfrmNews::Memo() const { return m_memo->toPlainText(); }
QString TfrmNews::Status() const { return m_status->text(); }

void TfrmNews::UpdateButtons()
{
    // Both buttons stay disabled while a transfer runs, even where the index would allow moving.
    btnPrevious->setEnabled(m_session.PreviousEnabled() && !m_session.Busy());
    btnNext->setEnabled(m_session.NextEnabled() && !m_session.Busy());
}

void TfrmNews::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent fires again after a minimise and restore, so the flag keeps Start to one call.
    if (m_started) return;
    m_started = true;
    // A zero timer runs Start from the event loop after the show completes, not inside showEvent,
    // since Start may emit Finished and close the dialog at once.
    QTimer::singleShot(0, this, [this] { m_session.Start(); });
}

bool TfrmNews::MayClose()
{
    // Closing during a transfer asks first; No keeps the window open and the transfer running.
    if (m_session.Busy() && Prompter().Confirm(Msg(msg::NewsStillActive), mbYesNo) != mrYes) return false;
    // Close sets the session's closing flag and aborts the fetch, so no late answer touches the
    // dialog as it goes.
    m_session.Close();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return true;
}

void TfrmNews::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar takes the same check; ignoring the event keeps the dialog open.
    if (MayClose()) QDialog::closeEvent(event);
    else event->ignore();
}

void TfrmNews::reject()
{
    // The Close button and Escape both arrive here.
    if (MayClose()) QDialog::reject();
}
