#pragma once
// The result tab of a plug-in (TfDatabaseEnhancedTabSheet): one of three views at a time, a text
// log (seLines), the sortable summary of result-set fields (sgGrid) and the data grid bound to a
// plug-in's result set (dbgSelect), where null values show as a grey "<null>".
#include "plugins/uExportDataSets.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

class QAbstractItemModel;
class QKeyEvent;
class QPlainTextEdit;
class QStackedWidget;
class QTableView;
class QTableWidget;

// Draws null values as "<null>" in the grey text colour.
class TNullAwareDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

class TfDatabaseEnhancedTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TfDatabaseEnhancedTabSheet(QWidget *parent = nullptr);

    void SwitchToMemo();
    void SwitchToGrid();
    void SwitchToDBGrid();
    QWidget *CurrentView() const;

    // --- the text view ---
    void ClearLog();
    // Appends the text split at its line breaks (an empty text appends an empty line).
    void AppendLog(const QString &text);
    QString LogText() const;

    // --- the summary grid ---
    void AddResultSetDesc(const QString &name, const QString &type, qint32 length, bool first);
    // All cells, header row included, or the selected rectangle.
    QVector<QStringList> WholeGridCells() const;
    QVector<QStringList> SelectedGridCells() const;
    // Sorts the rows by a column as its type says (columns 0 and 3 as integers); a cell that
    // does not convert leaves the rows untouched and throws the message.
    void SortByColumn(int column, bool descending = false);

    // --- the data grid ---
    void SetDataSource(QAbstractItemModel *model);
    QAbstractItemModel *DataSource() const { return m_model; }
    // Fits the columns to the texts of their visible cells (at most the grid's width less 20);
    // Ctrl with the keypad's plus key in the data grid does it too.
    void UpdateColumnWidths();
    static bool IsUnExpandKey(const QKeyEvent *event);

    QPlainTextEdit *seLines() const { return m_lines; }
    QTableWidget *sgGrid() const { return m_grid; }
    QTableView *dbgSelect() const { return m_dbGrid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // A sort that failed, with its message.
    void SortFailed(const QString &message);

private:
    QStackedWidget *m_stack;
    QPlainTextEdit *m_lines;
    QTableWidget *m_grid;
    QTableView *m_dbGrid;
    QPointer<QAbstractItemModel> m_model;
    int m_sortColumn = 1;
    bool m_sortDescending = false;
};
