#pragma once
// The tool-bar area of the main window: the program's six bars and those plug-ins add.
#include "tools/ui/uToolBarLayout.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>

class QMainWindow;
class QToolBar;
class QWidget;
class TWindowServices;
struct TToolBarsSettings;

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
