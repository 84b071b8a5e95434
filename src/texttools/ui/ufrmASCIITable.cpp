/*
 * Builds the ASCII table tool window: a three-column list filled from AsciiTableRows() and a large
 * preview label below it. Changing the selected row updates the preview and the enabled state of
 * the copy action. Enter, the copy action and a double click each end in CopyCurrentChar, which
 * types through the TypeToActiveEdit callback only while CanTypeToActiveEdit allows it. A
 * printable key typed in the list jumps to that character's row. Row i of the list is row i of
 * AsciiTableRows(), and both CurrentChar and SelectChar rely on that match.
 */
#include "texttools/ui/ufrmASCIITable.h"

#include "resources/uMessages.h"
#include "texttools/uAsciiTable.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmASCIITable::TfrmASCIITable(QWidget *owner) : TfrmAncestor(QStringLiteral("frmASCIITable"), owner)
{
    // The window starts with WindowStaysOnTopHint; the construction code later reads this hint
    // back to set the initial check of actAlwaysOnTop. setModal(false) keeps the editor usable
    // while the table is open.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lvAscii = new QTreeWidget(this);
    lvAscii->setObjectName(QStringLiteral("lvAscii"));
    lvAscii->setColumnCount(3);
    lvAscii->setRootIsDecorated(false);
    lvAscii->setUniformRowHeights(true);
    lvAscii->setAllColumnsShowFocus(true);
    lvAscii->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAscii->setSelectionMode(QAbstractItemView::SingleSelection);
    lvAscii->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The two actions added to lvAscii below become its right-click menu.
    lvAscii->setContextMenuPolicy(Qt::ActionsContextMenu);
    // eventFilter sees the list's key presses before the list does, so Enter and typed characters
    // never reach its own handling.
    lvAscii->installEventFilter(this);
    layout->addWidget(lvAscii, 1);
    lblChar = new QLabel(this);
    lblChar->setObjectName(QStringLiteral("lblChar"));
    lblChar->setAlignment(Qt::AlignCenter);
    lblChar->setMinimumHeight(40);
    layout->addWidget(lblChar);

    actAlwaysOnTop = new QAction(this);
    actAlwaysOnTop->setObjectName(QStringLiteral("actAlwaysOnTop"));
    actAlwaysOnTop->setCheckable(true);
    actCopyCurrentCharToActiveEdit = new QAction(this);
    actCopyCurrentCharToActiveEdit->setObjectName(QStringLiteral("actCopyCurrentCharToActiveEdit"));
    actCopyCurrentCharToActiveEdit->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Return and Enter trigger the copy only while focus is inside the list the action is added
    // to, not anywhere in the window.
    actCopyCurrentCharToActiveEdit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    lvAscii->addAction(actAlwaysOnTop);
    lvAscii->addAction(actCopyCurrentCharToActiveEdit);
    connect(actAlwaysOnTop, &QAction::toggled, this, [this](bool on) { SetAlwaysOnTop(on); });
    connect(actCopyCurrentCharToActiveEdit, &QAction::triggered, this, [this] { CopyCurrentChar(); });
    connect(lvAscii, &QTreeWidget::itemDoubleClicked, this, [this] { CopyCurrentChar(); });
    // A null CurrentChar (no selected row) shows a blank in the preview rather than an empty
    // label.
    connect(lvAscii, &QTreeWidget::currentItemChanged, this, [this] {
        const QChar c = CurrentChar();
        lblChar->setText(c.isNull() ? QStringLiteral(" ") : QString(c));
        UpdateActions();
    });

    // The width is fixed, so only the height can be changed by the user.
    setFixedWidth(144 + 20);
    setMinimumHeight(108);
    resize(144 + 20, 360);

    // The column texts, widths, captions and rows are filled in the callback passed to DoCreate.
    DoCreate([this] {
        setWindowTitle(Msg(msg::AsciiCaption));
        lvAscii->setHeaderLabels({Msg(msg::AsciiColChar), Msg(msg::AsciiColDec), Msg(msg::AsciiColHex)});
        lvAscii->setColumnWidth(0, 40);
        lvAscii->setColumnWidth(1, 35);
        lvAscii->setColumnWidth(2, 40);
        actAlwaysOnTop->setText(Msg(msg::AsciiAlwaysOnTop));
        actCopyCurrentCharToActiveEdit->setText(Msg(msg::AsciiCopyToEdit));
        QList<QTreeWidgetItem *> items;
        for (const TAsciiRow &row : AsciiTableRows())
            items << new QTreeWidgetItem(QStringList{QString(row.Char), row.Dec, row.Hex});
        lvAscii->addTopLevelItems(items);
        lvAscii->setCurrentItem(lvAscii->topLevelItem(0));
        // Blocks toggled so that matching the check box to the current flags does not call
        // SetAlwaysOnTop, which would reset the flags and show the window.
        QSignalBlocker block(actAlwaysOnTop);
        actAlwaysOnTop->setChecked(windowFlags() & Qt::WindowStaysOnTopHint);
    });
}

// The list keeps its point size and takes only the family; the preview uses the same family in
// bold at 24 points so the single character stands out.
void TfrmASCIITable::SetEditorFont(const QString &family)
{
    QFont list = lvAscii->font();
    list.setFamily(family);
    lvAscii->setFont(list);
    QFont big = list;
    big.setBold(true);
    big.setPointSize(24);
    lblChar->setFont(big);
}

// Returns null when there is no current item or the current item is not selected; otherwise it
// maps the item's row back into AsciiTableRows(). The const_cast is needed because
// indexOfTopLevelItem takes a non-const item.
QChar TfrmASCIITable::CurrentChar() const
{
    const QTreeWidgetItem *item = lvAscii->currentItem();
    if (!item || !item->isSelected()) return {};
    const int index = lvAscii->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item));
    return index >= 0 ? AsciiTableRows()[index].Char : QChar();
}

// FindAsciiRow gives a negative row for a character the table lacks; the selection is then left as
// it was. Focus moves to the list so that a following Enter copies the found character.
bool TfrmASCIITable::SelectChar(QChar c)
{
    const int row = FindAsciiRow(c);
    if (row < 0) return false;
    QTreeWidgetItem *item = lvAscii->topLevelItem(row);
    lvAscii->setCurrentItem(item);
    item->setSelected(true);
    lvAscii->scrollToItem(item);
    lvAscii->setFocus();
    return true;
}

void TfrmASCIITable::UpdateActions()
{
    // An unset CanTypeToActiveEdit callback counts as false, so the action stays disabled until
    // the main window supplies it.
    actCopyCurrentCharToActiveEdit->setEnabled(!CurrentChar().isNull() && CanTypeToActiveEdit && CanTypeToActiveEdit());
}

void TfrmASCIITable::CopyCurrentChar()
{
    // Refreshes the enabled state first, so the check reflects the document as it is now (for
    // example, if it became read-only after the row was selected).
    UpdateActions();
    if (!actCopyCurrentCharToActiveEdit->isEnabled() || !TypeToActiveEdit) return;
    TypeToActiveEdit(CurrentChar());
}

void TfrmASCIITable::SetAlwaysOnTop(bool onTop)
{
    const bool visible = isVisible();
    // Changing a window flag hides a visible window in Qt, so it is shown again only if it was
    // visible before.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) show();
}

bool TfrmASCIITable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvAscii && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Ctrl and Alt combinations pass through, so shortcuts still work; Shift is allowed so
        // capital letters and shifted symbols are found.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CopyCurrentChar();
            return true;
        }
        // A typed character finds its row; the list's own search never sees the key.
        if (plain && text.size() == 1 && text[0].isPrint()) {
            SelectChar(text[0]);
            return true;
        }
    }
    // Other keys, such as arrows and Page Up, go on to the base filter and then to the list.
    return TfrmAncestor::eventFilter(watched, event);
}

void TfrmASCIITable::keyPressEvent(QKeyEvent *event)
{
    // Escape only hides the window: it stays for the next use.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    TfrmAncestor::keyPressEvent(event);
}
