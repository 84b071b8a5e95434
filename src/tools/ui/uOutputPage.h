#pragma once
// The output page of the lower tool window: seErrorLog, a read-only edit control that shows the
// log of the last analysed command. Its keys move the caret, select and copy as in a document.
#include <QStringList>
#include <QWidget>

class TEnhancedSynEdit;

class TOutputPage : public QWidget {
    Q_OBJECT
public:
    explicit TOutputPage(QWidget *parent = nullptr);

    TEnhancedSynEdit *seErrorLog() const { return m_log; }
    // Replaces the shown log; the caret goes to its start.
    void LoadLog(const QStringList &lines);
    QStringList LogLines() const;
    // Puts the caret at column X of line Y (1-based) and scrolls it into view.
    void SetCaret(int x, int y);

private:
    TEnhancedSynEdit *m_log;
};

// The lines of a log as the output page shows them: UTF-8 (a byte that is not is shown as the
// replacement character), any line break.
QStringList LogTextLines(const QByteArray &bytes);
