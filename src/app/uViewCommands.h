#pragma once
// The window and view commands of the main window: next and previous window, the window list, go
// to line, the ruler over the current document, the special characters of all documents, the
// bookmark list and the "Pages" submenu of the documents' context menu.
#include <QObject>

class QMenu;
class QPainter;
class QWidget;
class TBookmarkList;
class TDocumentAccess;
class TEnhancedSynEdit;
class TWindowServices;

class TViewCommands : public QObject {
    Q_OBJECT
public:
    TViewCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent = nullptr);

    void actNextWindowExecute(int step);
    void actWindowListExecute();
    void actGoToLineNumberExecute();
    void actShowHideRulerExecute();
    void actShowSpecialCharsExecute();
    // The bookmark list on the "Bookmarks" page of the lower tool window.
    TBookmarkList *BookmarkList() const { return m_bookmarks; }
    // Makes the bookmark's document current and puts the caret on the bookmark.
    void JumpToBookmark(TEnhancedSynEdit *edit, int number);
    // Adds the "Pages" submenu (one item per document) to a document's context menu.
    void AddPagesMenu(QMenu *menu);
    // The number the go-to-line dialog offers (the last confirmed, 1 at first).
    int LastLine() const { return m_lastLine; }

    // The x of column Column's tick (0-based columns) on the ruler for the edit control.
    static int RulerTickX(const TEnhancedSynEdit *edit, const QWidget *ruler, int column);
    // Paints the ruler for the edit control.
    static void RullerBarCustomDraw(QPainter &painter, const QWidget *ruler, const TEnhancedSynEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachBookmarks(TEnhancedSynEdit *edit);
    void renameBookmarkRows();

    TWindowServices &m_window;
    TDocumentAccess &m_documents;
    TBookmarkList *m_bookmarks = nullptr;
    int m_lastLine = 1;
};
