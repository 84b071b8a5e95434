/*
 * Keeps the "Change highlighter" submenu in step with the active document and carries out its
 * commands. Build fills the submenu with one checkable action per registry index, plus the SQL
 * dialect submenu. Each item's command asks CurrentDocument for the document and does nothing
 * without one. SetHighlighter, miDefaultClick and miChangeSQLDialectClick attach a highlighter,
 * set the tab icon and update the file-to-highlighter database. MarkFor works out which item to
 * check from the document's highlighter, its file's default and its SQL flags, and checking an
 * item also makes it the bold default item.
 */
#include "highlighters/ui/uHighlighterMenu.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "ui/uImageList.h"
#include "highlighters/uSynSQLSyn.h"
#include "highlighters/udmHighlighters.h"
#include "resources/uMessages.h"

#include <QActionGroup>
#include <QMenu>

THighlighterMenu::THighlighterMenu(TdmHighlighters *dm, QMenu *menu, const TImageList *icons, QObject *parent)
    : QObject(parent), m_dm(dm), m_menu(menu), m_icons(icons)
{
    if (m_menu) m_menu->setTitle(Msg(msg::MenuChangeHighlighter));
}

// Every item is a checkable action whose data holds its tag: the registry index, a dialect, or -1
// for the fixed items. A negative icon index leaves the item without an icon.
QAction *THighlighterMenu::addRadio(QMenu *menu, const QString &caption, int tag, int icon)
{
    QAction *a = menu->addAction(caption);
    a->setCheckable(true);
    a->setData(tag);
    if (m_icons && icon >= 0) a->setIcon(m_icons->Icon(icon));
    return a;
}

// Builds from scratch: both action groups are deleted and recreated, so a second call leaves no
// items or groups of the first one behind.
void THighlighterMenu::Build()
{
    if (!m_menu) return;
    m_menu->clear();
    m_default = m_none = nullptr;
    m_languageItems.clear();
    m_dialectItems.clear();
    delete m_group;
    delete m_dialectGroup;
    m_group = new QActionGroup(this);
    m_dialectGroup = new QActionGroup(this);
    delete m_sqlDialect;
    m_sqlDialect = nullptr;
    m_defaultItem = nullptr;
    m_default = addRadio(m_menu, Msg(msg::MenuHighlighterDefault), -1, -1);
    m_default->setObjectName(QStringLiteral("miDefault"));
    m_group->addAction(m_default);
    connect(m_default, &QAction::triggered, this, [this] {
        if (THighlightedDocument *d = current()) miDefaultClick(d);
    });
    m_none = addRadio(m_menu, Msg(msg::MenuHighlighterNone), -1, 0);
    m_none->setObjectName(QStringLiteral("miNone"));
    m_group->addAction(m_none);
    connect(m_none, &QAction::triggered, this, [this] {
        if (THighlightedDocument *d = current()) SetHighlighter(d, -1);
    });
    m_menu->addSeparator()->setData(-1);
    for (int i = 0; i < m_dm->Count(); ++i) AddHighlighterToMenu(m_dm->Entry(i), i);
}

void THighlighterMenu::AddHighlighterToMenu(TMyHighlighter *entry, int registryIndex)
{
    if (!m_menu || !entry) return;
    QAction *item = addRadio(m_menu, entry->LanguageName(), registryIndex, entry->Record().IconIndex);
    m_group->addAction(item);
    while (m_languageItems.size() <= registryIndex) m_languageItems.push_back(nullptr);
    // The vector is padded with nulls so that its index equals the registry index even when
    // entries are skipped, because a null entry returns early. LanguageItem returns null for the
    // gaps.
    m_languageItems[registryIndex] = item;
    connect(item, &QAction::triggered, this, [this, registryIndex] {
        if (THighlightedDocument *d = current()) SetHighlighter(d, registryIndex);
    });
    // Only the SQL entry gets the dialect submenu. The test compares the entry's highlighter
    // object with the registry's SQL highlighter.
    if (entry->Highlighter() != m_dm->SynSQLSyn()) return;
    // Right after SQL: "SQL with dialect" and its dialects.
    m_sqlDialect = new QMenu(Msg(msg::MenuSQLWithDialect), m_menu);
    m_sqlDialect->setObjectName(QStringLiteral("miChangeSQLDialect"));
    if (m_icons) m_sqlDialect->setIcon(m_icons->Icon(entry->Record().IconIndex));
    QAction *sub = m_menu->addMenu(m_sqlDialect);
    sub->setCheckable(true);
    sub->setData(-1);
    // The submenu's own action joins the language group, so checking it unchecks the language
    // items and the other way round. The dialect items live in a separate group.
    m_group->addAction(sub);
    const struct {
        const char *caption;
        int dialect;
    } dialects[] = {{msg::DialectStandard, sqlStandard}, {msg::DialectInterbase6, sqlInterbase6},
                    {msg::DialectMSSQL2000, sqlMSSQL2K}, {msg::DialectMSSQL7, sqlMSSQL7},
                    {msg::DialectOracle, sqlOracle},     {msg::DialectSybase, sqlSybase},
                    {msg::DialectIngres, sqlIngres},     {msg::DialectMySQL, sqlMySQL}};
    for (const auto &d : dialects) {
        QAction *a = addRadio(m_sqlDialect, Msg(d.caption), d.dialect, -1);
        m_dialectGroup->addAction(a);
        m_dialectItems.push_back(a);
        const int dialect = d.dialect;
        connect(a, &QAction::triggered, this, [this, dialect] {
            if (THighlightedDocument *doc = current()) miChangeSQLDialectClick(doc, dialect);
        });
    }
}

void THighlighterMenu::UncheckItems(QMenu *item)
{
    if (!item) return;
    // Only the dialect submenu has a group, whose exclusivity is switched off while its items are
    // unchecked and restored afterwards. For any other menu, the actions are unchecked directly.
    QActionGroup *group = item == m_sqlDialect ? m_dialectGroup : nullptr;
    if (group) group->setExclusive(false);
    for (QAction *a : item->actions()) a->setChecked(false);
    if (group) group->setExclusive(true);
}

QAction *THighlighterMenu::LanguageItem(int registryIndex) const
{
    return registryIndex >= 0 && registryIndex < m_languageItems.size() ? m_languageItems[registryIndex] : nullptr;
}

QAction *THighlighterMenu::DialectItem(int dialect) const
{
    for (QAction *a : m_dialectItems)
        if (a->data().toInt() == dialect) return a;
    return nullptr;
}

QAction *THighlighterMenu::CheckedItem() const
{
    return m_group ? m_group->checkedAction() : nullptr;
}

void THighlighterMenu::makeDefault(QAction *item)
{
    if (m_defaultItem && m_defaultItem != item) {
        QFont f = m_defaultItem->font();
        f.setBold(false);
        m_defaultItem->setFont(f);
    }
    m_defaultItem = item;
    if (item) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
}

void THighlighterMenu::check(QAction *item)
{
    if (!item) return;
    item->setChecked(true);
    makeDefault(item);
}

void THighlighterMenu::MarkFor(THighlightedDocument *doc)
{
    if (!m_menu) return;
    UncheckItems(m_sqlDialect);
    if (!doc) {
        check(m_none);
        return;
    }
    TSynCustomHighlighter *h = TdmHighlighters::Plain(doc->Highlighter());
    const QString name = doc->FileName();
    TSynCustomHighlighter *d = TdmHighlighters::Plain(name.isEmpty() ? m_dm->GetHighlighterByIndex(m_dm->GetDefaultIDHighlighter())
                                                               : m_dm->GetHighlighterForFile(name, true));
    TSynCustomHighlighter *sql = m_dm->SynSQLSyn();
    // Example: a document whose highlighter equals its file's default, say Pascal, checks Default.
    // For SQL, Default also needs plain SQL chosen, so a document with SQL and a dialect shows the
    // dialect item even when SQL is its file's default.
    if (h == d && (h != sql || doc->PlainSQLChosen())) {
        check(m_default);
    } else if (h) {
        if (h != sql || doc->PlainSQLChosen()) {
            check(LanguageItem(m_dm->IndexOf(h)));
        } else if (m_sqlDialect) {
            check(m_sqlDialect->menuAction());
            if (QAction *a = DialectItem(doc->SQLDialect())) a->setChecked(true);
        }
    } else {
        check(m_none);
    }
}

void THighlighterMenu::SetHighlighter(THighlightedDocument *doc, int registryIndex)
{
    auto &db = m_dm->FileHighlighterDB();
    const QString name = doc->FileName();
    // A negative index, or one with no registry entry, is treated as None.
    if (registryIndex < 0 || !m_dm->Entry(registryIndex)) {
        // "None" is remembered for the file like a language.
        db.AddFile(name, NoHighlighterID, 1, 0);
        doc->AttachHighlighter(nullptr);
        doc->SetHighlighterIcon(0);
    } else {
        TMyHighlighter *entry = m_dm->Entry(registryIndex);
        TSynCustomHighlighter *h = m_dm->Attachable(registryIndex);
        bool attached = false;
        QString failure;
        // The attach is tried up to AttachAttempts times and stops at the first success. Only the
        // message of the last failure is logged.
        for (int attempt = 0; attempt < AttachAttempts && !attached; ++attempt) {
            try {
                doc->AttachHighlighter(h);
                attached = true;
            } catch (const std::exception &e) {
                failure = ExceptionMessage(e);
            }
        }
        // The command gives up without a message: the document keeps what it had, and the menu too.
        if (!attached) {
            WriteLog(QStringLiteral("Highlighter not attached: ") + failure);
            return;
        }
        // Choosing SQL from the language items means plain SQL, which MarkFor needs in order to
        // show it as a language item rather than under the dialect submenu.
        if (entry->Highlighter() == m_dm->SynSQLSyn()) doc->SetPlainSQLChosen(true);
        db.AddFile(name, entry->ID(), 1, 0);
        UncheckItems(m_sqlDialect);
        check(LanguageItem(registryIndex));
        doc->SetHighlighterIcon(entry->Record().IconIndex);
    }
    // The menu shows what the document has now; a choice equal to the file's default is not kept
    // in the database, so that a later change of the default reaches the file.
    MarkFor(doc);
    // Example: choosing None for a file whose default is also no highlighter makes h equal d in
    // MarkFor, which checks Default. The record just added is then deleted again.
    if (m_default && m_default->isChecked()) db.DeleteFile(name);
}

void THighlighterMenu::miDefaultClick(THighlightedDocument *doc)
{
    check(m_default);
    // Detaching first makes the following attach start from no highlighter, even when h is the
    // highlighter the document already had.
    doc->AttachHighlighter(nullptr);
    TSynCustomHighlighter *h;
    const QString name = doc->FileName();
    if (!name.isEmpty()) {
        // The file's record is removed before the lookup, so the lookup runs without it.
        m_dm->FileHighlighterDB().DeleteFile(name);
        h = m_dm->GetHighlighterForFile(name, true);
    } else {
        h = m_dm->GetHighlighterByIndex(m_dm->GetDefaultIDHighlighter());
    }
    doc->AttachHighlighter(h);
    doc->SetHighlighterIcon(m_dm->IconOf(h));
}

void THighlighterMenu::miChangeSQLDialectClick(THighlightedDocument *doc, int dialect)
{
    // The dialect is set on the registry's SQL highlighter object, and that object is attached.
    // The file's record stores the dialect as a byte beside the SQL entry's ID.
    TSynSQLSyn *sql = m_dm->SynSQLSyn();
    TMyHighlighter *entry = m_dm->EntryOf(sql);
    if (QAction *a = DialectItem(dialect)) a->setChecked(true);
    if (m_sqlDialect) check(m_sqlDialect->menuAction());
    sql->SetSQLDialect(dialect);
    doc->AttachHighlighter(sql);
    m_dm->FileHighlighterDB().AddFile(doc->FileName(), entry->ID(), 0, quint8(dialect));
    doc->SetHighlighterIcon(entry->Record().IconIndex);
    // Plain SQL is turned off so that MarkFor shows the document under the dialect submenu.
    doc->SetPlainSQLChosen(false);
    doc->SetSQLDialect(dialect);
    if (DocumentChanged) DocumentChanged();
}
