#pragma once
// The "Bookmarks" page of the lower tool window: one row per bookmark of the open documents, with
// the document's caption, "line/column", the bookmark's number and the full file name. A row keeps
// a guarded reference to its edit control: when the document closes the row goes, and a row whose
// control is gone is never followed.
#include <QPointer>
#include <QTreeWidget>

#include <array>

class TEnhancedSynEdit;

class TBookmarkList : public QTreeWidget {
    Q_OBJECT
public:
    explicit TBookmarkList(QWidget *parent = nullptr);

    // A bookmark placed (or moved): the row of that number in that control is replaced.
    void Place(TEnhancedSynEdit *edit, int number, int line, int column, const QString &caption,
               const QString &fileName);
    void Clear(TEnhancedSynEdit *edit, int number);
    // Drops every row of the control (its document closes).
    void Forget(TEnhancedSynEdit *edit);
    // Puts a document's new caption and file name into its rows (after Save As).
    void Rename(TEnhancedSynEdit *edit, const QString &caption, const QString &fileName);

    int RowCount() const { return topLevelItemCount(); }
    QStringList RowTexts(int row) const;
    TEnhancedSynEdit *RowEditor(int row) const;
    int RowNumber(int row) const;
    // Follows the row (as a double click or Enter does): drops it instead when its control is
    // gone or no longer holds that bookmark. Returns whether Activated was sent.
    bool Follow(int row);

    std::array<int, 4> ColumnWidths() const;
    void SetColumnWidths(const std::array<int, 4> &widths);

Q_SIGNALS:
    // The user chose a row whose control still holds the bookmark.
    void Activated(TEnhancedSynEdit *edit, int number);
    void ColumnWidthsChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTreeWidgetItem *find(const TEnhancedSynEdit *edit, int number) const;
    QList<QPointer<TEnhancedSynEdit>> m_editors; // parallel to the rows
};
