#pragma once
// The print preview ("Print Preview"): the pages of a print job as they will come out, with first,
// previous, next and last page, zoom choices, print and close; the status bar shows the page.
#include "printing/ui/uPrintJob.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QToolButton;

class TTestPrintPreviewDlg : public QDialog {
    Q_OBJECT
public:
    // The printer is the one the preview lays the pages out for (and prints on with "Print").
    TTestPrintPreviewDlg(TPrintJob &job, TTavlenPrinter &printer, QWidget *parent = nullptr);

    int CurrentPage() const;
    int PageCount() const;
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    QString StatusText() const;
    QPrintPreviewWidget *Preview() const { return m_preview; }

Q_SIGNALS:
    // "Print" was chosen: the caller prints the job (through the print dialog).
    void PrintRequested();

private:
    void UpdateState();
    TPrintJob &m_job;
    TTavlenPrinter &m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_status = nullptr;
    QComboBox *m_zoom = nullptr;
    QToolButton *m_first = nullptr, *m_prior = nullptr, *m_next = nullptr, *m_last = nullptr;
};
