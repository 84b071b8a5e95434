#pragma once
// The window and view commands of the main window: next and previous window, the window list, go
// to line, the ruler over the current document and the special characters of all documents.
#include <QObject>

class QPainter;
class TDocuments;
class TEnhancedSynEdit;
class TWindowServices;

class TViewCommands : public QObject {
    Q_OBJECT
public:
    TViewCommands(TWindowServices &window, TDocuments &documents, QObject *parent = nullptr);

    void actNextWindowExecute(int step);
    void actWindowListExecute();
    void actGoToLineNumberExecute();
    void actShowHideRulerExecute();
    void actShowSpecialCharsExecute();
    // The number the go-to-line dialog offers (the last confirmed, 1 at first).
    int LastLine() const { return m_lastLine; }

    // The x of column Column's tick (0-based columns) on the ruler for the edit control.
    static int RulerTickX(const TEnhancedSynEdit *edit, const QWidget *ruler, int column);
    // Paints the ruler for the edit control.
    static void RullerBarCustomDraw(QPainter &painter, const QWidget *ruler, const TEnhancedSynEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TWindowServices &m_window;
    TDocuments &m_documents;
    int m_lastLine = 1;
};
