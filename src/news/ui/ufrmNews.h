#pragma once
// The news window ("News from web"): caption, date and the message as plain text, "<< Previous",
// "Next >>" and "Close", and a status bar. The session downloads; the window shows and asks.
#include "news/uNews.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmNews : public QDialog {
    Q_OBJECT
public:
    TfrmNews(TNewsSession &session, QWidget *parent = nullptr);

    QString Caption() const;
    QString Date() const;
    QString Memo() const;
    QString Status() const;
    QPushButton *btnPrevious = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void UpdateButtons();
    bool MayClose();
    TNewsSession &m_session;
    QLabel *m_caption = nullptr;
    QLabel *m_date = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_status = nullptr;
    bool m_started = false;
};
