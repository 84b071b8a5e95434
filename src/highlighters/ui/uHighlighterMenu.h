#pragma once
// The "Change highlighter" submenu and its commands: "Default", "None", one item per language,
// "SQL with dialect" with its eight dialects; marking the submenu for the active document;
// setting a highlighter on a document and recording the choice in the file-to-highlighter
// database.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class QAction;
class QActionGroup;
#include <QMenu>
class TImageList;
class TMyHighlighter;
class TSynCustomHighlighter;
class TdmHighlighters;

// What the highlighter commands need of a document.
class THighlightedDocument {
public:
    virtual ~THighlightedDocument() = default;
    virtual QString FileName() const = 0; // empty for an untitled document
    virtual TSynCustomHighlighter *Highlighter() const = 0;
    // Attaches a highlighter (null removes it); may throw.
    virtual void AttachHighlighter(TSynCustomHighlighter *highlighter) = 0;
    // The tab shows this highlighter icon (the document adds its modified or read-only offset).
    virtual void SetHighlighterIcon(int icon) = 0;
    virtual bool PlainSQLChosen() const = 0;
    virtual void SetPlainSQLChosen(bool on) = 0;
    virtual int SQLDialect() const = 0;
    virtual void SetSQLDialect(int dialect) = 0;
};

class THighlighterMenu : public QObject {
    Q_OBJECT
public:
    // Icons: the highlighter image list (may be null).
    THighlighterMenu(TdmHighlighters *dm, QMenu *menu, const TImageList *icons, QObject *parent = nullptr);

    // The active document (null when none is open).
    std::function<THighlightedDocument *()> CurrentDocument;
    // Runs the tab-change handler after a dialect was chosen.
    std::function<void()> DocumentChanged;

    // Fills the submenu: the fixed items, then every registry entry in order.
    void Build();
    void AddHighlighterToMenu(TMyHighlighter *entry, int registryIndex);
    void UncheckItems(QMenu *item);

    // Marks the submenu for a document (none: "None" is checked).
    void MarkFor(THighlightedDocument *doc);

    // The commands of the items.
    void SetHighlighter(THighlightedDocument *doc, int registryIndex);
    void miDefaultClick(THighlightedDocument *doc);
    void miChangeSQLDialectClick(THighlightedDocument *doc, int dialect);

    QMenu *Menu() const { return m_menu; }
    QAction *miDefault() const { return m_default; }
    QAction *miNone() const { return m_none; }
    QMenu *miChangeSQLDialect() const { return m_sqlDialect; }
    // The item of a registry entry, of a dialect, and the checked item of group 1.
    QAction *LanguageItem(int registryIndex) const;
    QAction *DialectItem(int dialect) const;
    QAction *CheckedItem() const;
    // The item shown as the submenu's default (bold).
    QAction *DefaultItem() const { return m_defaultItem; }

    // The number of attempts to attach a highlighter before the command gives up silently.
    static constexpr int AttachAttempts = 10;

private:
    void check(QAction *item);
    void makeDefault(QAction *item);
    QAction *addRadio(QMenu *menu, const QString &caption, int tag, int icon);
    THighlightedDocument *current() const { return CurrentDocument ? CurrentDocument() : nullptr; }

    TdmHighlighters *m_dm;
    QPointer<QMenu> m_menu;
    const TImageList *m_icons;
    QActionGroup *m_group = nullptr;
    QActionGroup *m_dialectGroup = nullptr;
    QAction *m_default = nullptr;
    QAction *m_none = nullptr;
    QMenu *m_sqlDialect = nullptr;
    QAction *m_defaultItem = nullptr;
    QVector<QAction *> m_languageItems;
    QVector<QAction *> m_dialectItems;
};
