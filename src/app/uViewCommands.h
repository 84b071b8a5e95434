#pragma once
// The window and view commands of the main window: next and previous window, the window list, go
// to line, the ruler over the current document, the special characters of all documents, the
// bookmark list, the "Pages" submenu of the documents' context menu and the six tool bars.
#include "tools/ui/uToolBarLayout.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>

class QMainWindow;
class QMenu;
class QPainter;
class QToolBar;
class TBookmarkList;
class TDocuments;
class TEnhancedSynEdit;
class TWindowServices;
struct TToolBarsSettings;

class TViewCommands : public QObject {
    Q_OBJECT
public:
    TViewCommands(TWindowServices &window, TDocuments &documents, QObject *parent = nullptr);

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
    TDocuments &m_documents;
    TBookmarkList *m_bookmarks = nullptr;
    int m_lastLine = 1;
};

// The six tool bars of the main window's tool-bar area, each with its "Show" command in the View
// menu; their rows, order and visibility go to the settings. Plug-in tool bars join the area
// while their plug-ins are loaded: rows are counted over all bars, so a plug-in bar and the
// program's bars keep their order among each other across a restart.
class TToolBars : public QObject {
    Q_OBJECT
public:
    enum TBar { Files, Edits, Help, Search, Compile, Connection, Count };

    TToolBars(TWindowServices &window, QMainWindow &mainWindow, QObject *parent = nullptr);

    QToolBar *Bar(int bar) const { return m_bars[size_t(bar)]; }
    // Adds the buttons whose commands exist by now, each in its place among the others; commands
    // made later (compile, scripts, plug-ins) get theirs at the next call.
    void AddButtons();
    void actShowExecute(int bar);

    void Apply(const TToolBarsSettings &settings);
    void Collect(TToolBarsSettings &settings);

    // A plug-in's tool bar joins the area at its place (Top = NewRow: a row of its own below the
    // others) and leaves it before it goes.
    static constexpr int NewRow = -1;
    void AddBar(QToolBar *bar, TToolBarPlace place);
    void RemoveBar(QToolBar *bar);
    // Where a bar stands now; once the window is hidden (shut-down), where it stood when last seen.
    TToolBarPlace PlaceOf(QToolBar *bar);
    // The login box of the connection bar: its width goes with the settings (DBConnectionsWidth).
    void SetConnectionBox(QWidget *box) { m_connectionBox = box; }

private:
    QList<QToolBar *> allBars() const;
    // Reads the places from the window when the user has changed the arrangement since it was
    // made; otherwise keeps the places it was made from, rows that are empty now included.
    void refreshPlaces();
    void arrange();
    void forget(QToolBar *bar);

    TWindowServices &m_window;
    QMainWindow &m_mainWindow;
    std::array<QToolBar *, Count> m_bars{};
    QList<QToolBar *> m_extraBars;  // plug-in bars, in the order they came
    QList<TToolBarPlace> m_places;  // in TBar order, then the extra bars'
    QPointer<QWidget> m_connectionBox;
};
