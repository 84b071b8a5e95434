// The document commands (new, new without highlighting, enhanced new) and the plain edit commands
// (undo, redo, cut, copy, paste, delete, select all, the column-block switch).
#include "app/uDocuments.h"

#include "editor/uEditFromGlobal.h"
#include "editor/uDocumentProviders.h"
#include "ui/uWindowServices.h"
#include "app/ufrmEnhancedNew.h"
#include "resources/uMessages.h"
#include "ui/uActionList.h"

#include <QTableView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The wait cursor for the length of a command.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TAction &TDocuments::action(const char *name) const
{
    return m_window.Actions()[QLatin1String(name)];
}

void TDocuments::createActions()
{
    TActionList &list = m_window.Actions();
    const QString file = Msg(msg::CategoryFile), edit = Msg(msg::CategoryEdit);
    auto writable = [this](TAction &a) { a.setEnabled(m_active && !m_active->ReadOnly()); };

    list.Add(QStringLiteral("actNew"), Msg(msg::ActNew), file)
        .SetShortcutText(QStringLiteral("Ctrl+N"))
        .OnExecute([this](TAction &) { NewFile(); });
    list.Add(QStringLiteral("actNewWithoutHighlighting"), Msg(msg::ActNewWithoutHighlighting), file)
        .OnExecute([this](TAction &) { NewDocument(QString(), -1); });
    list.Add(QStringLiteral("actEnhancedNew"), Msg(msg::ActEnhancedNew), file)
        .OnExecute([this](TAction &) { EnhancedNewExecute(); });

    TAction &column = list.Add(QStringLiteral("actColumnBlock"), Msg(msg::ActColumnBlock), edit);
    column.SetCheckable(true)
        .OnExecute([this](TAction &) { ColumnBlockExecute(); })
        .OnUpdate([this](TAction &a) { a.setEnabled(m_active != nullptr); });
    column.setShortcuts({QKeySequence(QStringLiteral("Shift+F7")), QKeySequence(QStringLiteral("Ctrl+F8"))});

    TAction &undo = list.Add(QStringLiteral("actUndo"), Msg(msg::ActUndo), edit);
    // The menu shows the first key: the one Linux users press, with the classic one beside it.
    undo.setShortcuts({QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Alt+Backspace"))});
    undo.OnExecute([this](TAction &) {
            TWaitCursor wait;
            if (m_active) m_active->Undo();
        })
        .OnUpdate([this](TAction &a) { a.setEnabled(m_active && !m_active->ReadOnly() && m_active->CanUndo()); });
    list.Add(QStringLiteral("actRedo"), Msg(msg::ActRedo), edit)
        .SetShortcutText(QStringLiteral("Ctrl+Shift+Z"))
        .OnExecute([this](TAction &) {
            TWaitCursor wait;
            if (m_active) m_active->Redo();
        })
        .OnUpdate([this](TAction &a) { a.setEnabled(m_active && !m_active->ReadOnly() && m_active->CanRedo()); });
    list.Add(QStringLiteral("actCut"), Msg(msg::ActCut), edit)
        .SetShortcutText(QStringLiteral("Ctrl+X"))
        .OnExecute([this](TAction &) {
            if (!m_active) return;
            m_active->CutToClipboard();
            handToMultiClipboard();
        })
        .OnUpdate([this, writable](TAction &a) {
            writable(a);
            if (a.isEnabled()) a.setEnabled(m_active->SelAvail());
        });
    list.Add(QStringLiteral("actCopy"), Msg(msg::ActCopy), edit)
        .SetShortcutText(QStringLiteral("Ctrl+C"))
        .OnExecute([this](TAction &) { CopyFromFocus(true); })
        .OnUpdate([this](TAction &a) { a.setEnabled(CopyFromFocus(false)); });
    list.Add(QStringLiteral("actPaste"), Msg(msg::ActPaste), edit)
        .SetShortcutText(QStringLiteral("Ctrl+V"))
        .OnExecute([this](TAction &) {
            if (m_active) m_active->PasteFromClipboard();
        })
        .OnUpdate([this](TAction &a) {
            QWidget *focus = QApplication::focusWidget();
            const QMimeData *data = QApplication::clipboard()->mimeData();
            a.setEnabled(m_active && focus == m_active && !m_active->ReadOnly() && data && data->hasText());
        });
    list.Add(QStringLiteral("actDelete"), Msg(msg::ActDelete), edit)
        .OnExecute([this](TAction &) {
            if (m_active && m_active->SelAvail()) m_active->SetSelTextExternal(QString());
        })
        .OnUpdate([this, writable](TAction &a) {
            writable(a);
            if (a.isEnabled()) a.setEnabled(m_active->SelAvail());
        });
    list.Add(QStringLiteral("actSelectAll"), Msg(msg::ActSelectAll), edit)
        .SetShortcutText(QStringLiteral("Ctrl+A"))
        .OnExecute([this](TAction &) {
            if (!m_active) return;
            SwitchColumnBlockOff();
            m_active->SelectAll();
        })
        .OnUpdate([this](TAction &a) { a.setEnabled(m_active != nullptr); });
}

void TDocuments::buildMenus()
{
    QMenu *file = m_window.Menu(TMainMenu::File);
    QAction *first = file->actions().isEmpty() ? nullptr : file->actions().first();
    file->insertAction(first, &action("actNew"));
    file->insertAction(first, &action("actNewWithoutHighlighting"));
    file->insertAction(first, &action("actEnhancedNew"));
    if (first) file->insertSeparator(first);

    QMenu *edit = m_window.Menu(TMainMenu::Edit);
    for (const char *name : {"actUndo", "actRedo", "", "actCut", "actCopy", "actPaste", "actDelete", "", "actSelectAll",
                             "", "actColumnBlock"}) {
        if (*name)
            edit->addAction(&action(name));
        else
            edit->addSeparator();
    }
}

void TDocuments::ColumnBlockExecute()
{
    if (!m_active) return;
    // The check follows the document's mode: the command flips it.
    const bool toColumn = m_active->SelectionMode() != smColumn;
    setColumnBlockChecked(toColumn);
    const int mode = toColumn ? smColumn : smNormal;
    m_active->SetSelectionMode(mode);
    if (Settings().GlobalBlock) SetSelectionModeOfAll(mode, m_active);
}

void TDocuments::SwitchColumnBlockOff()
{
    if (!m_active || m_active->SelectionMode() != smColumn) return;
    setColumnBlockChecked(false);
    m_active->SetSelectionMode(smNormal);
    if (Settings().GlobalBlock) SetSelectionModeOfAll(smNormal, m_active);
}

void TDocuments::EnhancedNewExecute()
{
    const QStringList names = m_highlighters ? m_highlighters->HighlighterNames() : QStringList();
    TfrmEnhancedNew dialog(names, m_window.Window());
    if (dialog.exec() != QDialog::Accepted) return;
    NewFileWithHighlighter(dialog.HighlighterIndex());
}

void TDocuments::handToMultiClipboard()
{
    const TClipboardViewerSettings &s = EditorSettings().ClipboardViewer;
    if (s.UseThisFeature && !s.AcceptGlobalClipboard) Q_EMIT CopiedToClipboard();
}

bool TDocuments::CopyFromFocus(bool execute)
{
    QWidget *focus = QApplication::focusWidget();
    if (m_active && (focus == m_active || !focus)) {
        if (!m_active->SelAvail()) return false;
        if (execute) {
            m_active->CopyToClipboard();
            handToMultiClipboard();
        }
        return true;
    }
    if (auto *sci = qobject_cast<QsciScintilla *>(focus)) {
        if (!sci->hasSelectedText()) return false;
        if (execute) sci->copy();
        return true;
    }
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        if (!line->hasSelectedText()) return false;
        if (execute) line->copy();
        return true;
    }
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        if (!plain->textCursor().hasSelection()) return false;
        if (execute) plain->copy();
        return true;
    }
    if (auto *rich = qobject_cast<QTextEdit *>(focus)) {
        if (!rich->textCursor().hasSelection()) return false;
        if (execute) rich->copy();
        return true;
    }
    if (auto *view = qobject_cast<QTableView *>(focus)) {
        // A grid: the current cell's (or the selected field's) text.
        const QModelIndex index = view->currentIndex();
        if (!index.isValid()) return false;
        if (execute) QApplication::clipboard()->setText(index.data(Qt::DisplayRole).toString());
        return true;
    }
    return false;
}
