#pragma once
// "File statistics": the size, line count and character counts of a document or of its
// selection. The characters are counted on a worker thread while the dialog already shows
// "Counting..."; closing the dialog stops the count, and its result never reaches a closed dialog.
#include "texttools/uFileStatistics.h"
#include "ui/uAncestor.h"

#include <memory>

class QPushButton;
class QTableWidget;

class TfrmFileStatistics : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmFileStatistics(QWidget *owner = nullptr);
    ~TfrmFileStatistics() override;

    // Fills the rows of the file name, size and lines, and starts counting the characters of the
    // UTF-8 text. The dialog is shown by the caller.
    void ShowStatistics(const QString &fileName, const QByteArray &utf8);
    // The text of a value cell (rows 1 to 7).
    QString Value(int row) const;
    // Whether the characters are still being counted.
    bool Counting() const { return m_counting; }

    QTableWidget *sgStatistics;
    QPushButton *btnOK;

Q_SIGNALS:
    // The counts arrived and are shown.
    void CountShown();

protected:
    void done(int result) override;

private:
    void SetValue(int row, const QString &text);
    void ShowCounts(const TCharCounts &counts);
    void StopCounting();

    std::unique_ptr<TCharCount> m_counter;
    bool m_counting = false;
    bool m_busyCursor = false;
};

// Numbers with the locale's digit grouping ("0" for zero).
QString FormatStatisticsNumber(qint64 value);
