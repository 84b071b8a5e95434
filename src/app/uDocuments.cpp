#include "app/uDocuments.h"

#include "core/uLog.h"
#include "core/uUtils.h"
#include "editor/uEditFromGlobal.h"
#include "app/uMain.h"
#include "resources/uMessages.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TDocuments::TDocuments(TfrmTavlen *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("Documents"));
    QTabWidget *pc = window->pcMain;
    m_tabs = pc;
    // Tabs are reordered by the program's own drag and drop.
    pc->setMovable(false);
    pc->tabBar()->installEventFilter(this);
    pc->installEventFilter(this);
    pc->hide();
    connect(pc, &QTabWidget::currentChanged, this, [this](int) {
        if (m_changing) return;
        pcMainChange();
        if (m_active && m_window->isActiveWindow()) m_active->setFocus();
    });
    EditorGlobals().CommandHandler = [this](TEnhancedSynEdit &edit, bool after, bool &handled, int &command,
                                            QChar &ch, void *data) {
        SynEditCommandHandler(edit, after, handled, command, ch, data);
    };
    createActions();
    buildMenus();
    // The window's commands keep their keys while an edit control has the focus.
    TEnhancedSynEdit::IsWindowShortcut() = [this](const QKeySequence &key) {
        if (key.isEmpty()) return false;
        for (const TAction *a : m_window->ActionList->Actions())
            if (a->isEnabled() && a->shortcuts().contains(key)) return true;
        return false;
    };
}

TDocuments::~TDocuments()
{
    // The edit controls may outlive this object while the window is destroyed.
    for (int i = 0; m_tabs && i < m_tabs->count(); ++i)
        if (TEnhancedSynEdit *e = Editor(i)) {
            e->OnChange = nullptr;
            e->OnContextPopup = nullptr;
            e->OnKeyUp = nullptr;
            e->OnStatusChange = nullptr;
            e->RemoveCommandHandler(QStringLiteral("frmTavlen"));
        }
    EditorGlobals().CommandHandler = nullptr;
    TEnhancedSynEdit::IsWindowShortcut() = nullptr;
}

QTabWidget *TDocuments::TabControl() const
{
    return m_window->pcMain;
}

int TDocuments::Count() const
{
    return TabControl()->count();
}

QWidget *TDocuments::Sheet(int index) const
{
    return TabControl()->widget(index);
}

TEnhancedSynEdit *TDocuments::EditorOf(QWidget *sheet)
{
    return sheet ? sheet->findChild<TEnhancedSynEdit *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TEnhancedSynEdit *TDocuments::Editor(int index) const
{
    return EditorOf(Sheet(index));
}

QWidget *TDocuments::SheetOf(TEnhancedSynEdit *edit) const
{
    for (int i = 0; i < Count(); ++i)
        if (Editor(i) == edit) return Sheet(i);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Creating documents

QWidget *TDocuments::NewTabSheet(const QString &fileName, int highlighterIndex)
{
    QTabWidget *pc = TabControl();
    // 1.
    auto *sheet = new QWidget;
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pc->show();
    try {
        // 2.
        auto *edit = new TEnhancedSynEdit(sheet);
        layout->addWidget(edit);
        edit->SetReadOnly(false);
        auto record = std::make_unique<TFileRecord>();
        record->FileName = fileName;
        edit->SetTag(std::move(record));
        // 3. The window's actions own these keys.
        for (int command : {eccmd::ecBlockIndent, eccmd::ecBlockUnindent, eccmd::ecNormalSelect,
                            eccmd::ecColumnSelect, eccmd::ecLineSelect, eccmd::ecContextHelp}) {
            const int i = edit->Keystrokes().FindCommand(command);
            if (i >= 0) edit->Keystrokes()[i].ShortCut = QKeySequence();
        }
        for (const TAction *a : m_window->ActionList->Actions())
            for (const QKeySequence &key : a->shortcuts()) edit->FreeKey(key);
        // 4.
        edit->ExtraWordChars = TWordChars::CzechLetters();
        SetEditFromGlobal(edit);
        int icon = -1;
        QString caption;
        if (!fileName.isEmpty()) {
            // 5.
            const QString full = Dos83ToWindowsPath(fileName);
            edit->Tag()->FileName = full;
            caption = QFileInfo(full).fileName();
            sheet->setProperty("FileName", full);
            if (AssignHighlighter) icon = AssignHighlighter(edit, full, -1);
        } else {
            // 6.
            const int number = m_window->UntitledCounter++;
            caption = Msg(msg::UntitledCaption) + QString::number(number);
            sheet->setObjectName(QStringLiteral("TTabSheet%1").arg(number));
            edit->setObjectName(QStringLiteral("TSynEdit%1").arg(number));
            sheet->setProperty("FileName", QString());
            edit->Lines().SetLineBreakStyle(MinMax(Settings().DefaultLineEndFormat, 0, 2));
            if (AssignHighlighter) icon = AssignHighlighter(edit, QString(), highlighterIndex);
        }
        edit->SetModified(false);
        sheet->setProperty("HighlighterIcon", std::max(icon, 0));
        // 7.
        attachEditor(edit);
        m_changing = true;
        const int index = pc->addTab(sheet, caption);
        pc->setCurrentIndex(index);
        m_changing = false;
        UpdateTabIcon(sheet);
        edit->setFocus();
        m_active = edit;
        pcMainChange();
        for (const auto &hook : NewSynEditCreated) hook(edit, edit->Tag()->FileName);
        // 8. (the special-characters option came with the editor settings)
        return sheet;
    } catch (...) {
        m_changing = false;
        const int index = pc->indexOf(sheet);
        if (index >= 0) pc->removeTab(index);
        delete sheet;
        if (pc->count() == 0) pc->hide();
        throw;
    }
}

void TDocuments::attachEditor(TEnhancedSynEdit *edit)
{
    edit->OnChange = [this](TEnhancedSynEdit &) { actWritePosExecute(); };
    edit->OnKeyUp = [this](TEnhancedSynEdit &e, int key, Qt::KeyboardModifiers mods) { SynEditKeyUp(e, key, mods); };
    edit->OnStatusChange = [this](TEnhancedSynEdit &e, int changes) { SynEditStatusChange(e, changes); };
    // The document's context menu offers the window's edit commands.
    edit->OnContextPopup = [this](TEnhancedSynEdit &, const QPoint &pos) {
        m_window->ActionList->UpdateAll();
        QMenu menu;
        for (const char *name : {"actUndo", "actRedo", "", "actCut", "actCopy", "actPaste", "actDelete", "",
                                 "actSelectAll", "", "actColumnBlock"}) {
            if (*name)
                menu.addAction(&action(name));
            else
                menu.addSeparator();
        }
        for (const auto &hook : ContextMenuItems) hook(menu);
        menu.exec(pos);
    };
}

void TDocuments::NewFile()
{
    NewTabSheet(QString(), -1);
}

void TDocuments::NewFileWithHighlighter(int index)
{
    NewTabSheet(QString(), index);
}

// ---------------------------------------------------------------------------------------------
// The current document

void TDocuments::moveRulerOut()
{
    QWidget *ruler = m_window->RullerBar;
    if (!ruler || !ruler->parentWidget()) return;
    const bool hidden = ruler->isHidden();
    ruler->setParent(nullptr);
    ruler->setHidden(hidden);
}

void TDocuments::pcMainChange()
{
    // 1.
    if (MarkProjectModified) MarkProjectModified();
    QTabWidget *pc = TabControl();
    QWidget *sheet = pc->currentWidget();
    if (sheet) {
        // 2.
        if (QWidget *ruler = m_window->RullerBar; ruler && ruler->parentWidget() != sheet) {
            const bool hidden = ruler->isHidden();
            moveRulerOut();
            static_cast<QVBoxLayout *>(sheet->layout())->insertWidget(0, ruler);
            ruler->setHidden(hidden);
        }
        m_active = EditorOf(sheet);
        actWritePosExecute();
        WriteFileNameToStatusBar();
        if (m_active) {
            action("actColumnBlock").setChecked(m_active->SelectionMode() == smColumn);
            EditorGlobals().ColumnBlockChecked = m_active->SelectionMode() == smColumn;
        }
        WriteModifiedMarker();
    } else {
        // 3.
        m_active = nullptr;
        WriteFileNameToStatusBar();
        actWritePosExecute();
        WriteModifiedMarker();
        pc->hide();
    }
    // 4. and the highlighter menu marks.
    for (const auto &hook : CurrentDocumentChanged) hook(m_active);
    m_window->ActionList->RequestUpdate();
}

void TDocuments::CloseSheet(QWidget *sheet)
{
    QTabWidget *pc = TabControl();
    const int index = pc->indexOf(sheet);
    if (index < 0) return;
    TEnhancedSynEdit *edit = EditorOf(sheet);
    for (const auto &hook : SynEditBeforeDelete) hook(edit);
    if (m_window->RullerBar && m_window->RullerBar->parentWidget() == sheet) moveRulerOut();
    if (m_active == edit) m_active = nullptr;
    m_changing = true;
    pc->removeTab(index);
    m_changing = false;
    delete sheet;
    pcMainChange();
}

void TDocuments::CloseActive()
{
    if (QWidget *sheet = TabControl()->currentWidget()) CloseSheet(sheet);
}

bool TDocuments::CloseAll()
{
    while (Count() > 0) CloseSheet(Sheet(Count() - 1));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Status bar

void TDocuments::actWritePosExecute()
{
    QString text;
    if (m_active) {
        const TBufferCoord c = m_active->CaretXY();
        text = QStringLiteral("%1:%2").arg(c.Line).arg(c.Char);
    }
    m_window->SetStatusText(0, text);
}

void TDocuments::WriteFileNameToStatusBar()
{
    QString text;
    if (!m_active)
        text = Msg(msg::NoFileOpen);
    else if (m_active->Tag()->FileName.isEmpty())
        text = Msg(msg::NoFileNameSpecified);
    else
        text = m_active->Tag()->FileName;
    m_window->SetStatusText(m_window->StatusPanelCount() - 1, text);
}

void TDocuments::WriteModifiedMarker()
{
    m_window->SetStatusText(1, m_active && m_active->Modified() ? QStringLiteral("*") : QStringLiteral(" "));
}

void TDocuments::GotoLine(int line)
{
    if (!m_active) return;
    const int y = std::clamp(line, 1, std::max(1, m_active->Lines().Count()));
    m_active->SetCaretXY({1, y});
    m_active->EnsureCursorPosVisible();
    m_active->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Tab icons

int TDocuments::TabIconIndex(int highlighterIcon, int group, int groupSize)
{
    return std::max(highlighterIcon, 0) + group * groupSize;
}

int TDocuments::TabImageIndex(QWidget *sheet) const
{
    TEnhancedSynEdit *edit = EditorOf(sheet);
    const int n = m_window->HighlighterImages.Count() / 3;
    if (!edit || n == 0) return -1;
    const bool readOnly = edit->ReadOnly() || (edit->Tag()->FileAttr & 1);
    const int group = readOnly ? 2 : edit->Modified() ? 1 : 0;
    return TabIconIndex(sheet->property("HighlighterIcon").toInt(), group, n);
}

void TDocuments::UpdateTabIcon(QWidget *sheet)
{
    const int index = TabControl()->indexOf(sheet);
    if (index < 0) return;
    const int image = TabImageIndex(sheet);
    sheet->setProperty("ImageIndex", image);
    TabControl()->setTabIcon(index, image >= 0 ? m_window->HighlighterImages.Icon(image) : QIcon());
}

// ---------------------------------------------------------------------------------------------
// Events of the edit controls

void TDocuments::SynEditStatusChange(TEnhancedSynEdit &edit, int changes)
{
    // 1.
    if (&edit == m_active) actWritePosExecute();
    for (const auto &hook : StatusChanged) hook(edit, changes);
    // 3. The column-block check follows the control's own mode changes.
    if ((changes & scSelection) && &edit == m_active) {
        TAction &column = action("actColumnBlock");
        const bool isColumn = edit.SelectionMode() == smColumn;
        if (column.isChecked() != isColumn) {
            column.setChecked(isColumn);
            EditorGlobals().ColumnBlockChecked = isColumn;
            if (Settings().GlobalBlock) SetSelectionModeOfAll(edit.SelectionMode(), &edit);
        }
    }
    // 4.
    if (MarkProjectModified) MarkProjectModified();
    // 5.
    if ((changes & scLeftChar) && RepaintRuler) RepaintRuler();
    // The modified marker and the tab icon's group.
    if (changes & (scModified | scReadOnly | scAll)) {
        if (&edit == m_active) WriteModifiedMarker();
        if (QWidget *sheet = SheetOf(&edit)) UpdateTabIcon(sheet);
    }
}

void TDocuments::SetSelectionModeOfAll(int mode, TEnhancedSynEdit *except)
{
    for (int i = 0; i < Count(); ++i) {
        TEnhancedSynEdit *e = Editor(i);
        if (e && e != except && e->SelectionMode() != mode) e->SetSelectionMode(mode);
    }
}

void TDocuments::SynEditCommandHandler(TEnhancedSynEdit &edit, bool afterProcessing, bool &handled, int &command,
                                       QChar &, void *)
{
    if (!afterProcessing || command != eccmd::ecChar) return;
    const std::optional<bool> project = ProjectWordWrap ? ProjectWordWrap() : std::nullopt;
    const bool wrap = project ? *project : Settings().SimpleWordWrap;
    if (!wrap) return;
    handled = true;
    const int edge = edit.RightEdge();
    if (edge <= 0) return;
    const QString line = edit.LineText();
    if (line.size() <= edge || edit.CaretX() <= edge) return;
    const int space = WhereCanBreakLine(line, edge);
    if (space < 1) return;
    edit.BeginUndoBlock();
    int moves = 0;
    while (edit.CaretX() > space + 1) {
        edit.ExecuteCommand(eccmd::ecLeft);
        ++moves;
    }
    edit.ExecuteCommand(eccmd::ecLineBreak);
    for (int i = 0; i < moves; ++i) edit.ExecuteCommand(eccmd::ecRight);
    edit.EndUndoBlock();
}

void TDocuments::SynEditKeyUp(TEnhancedSynEdit &edit, int key, Qt::KeyboardModifiers modifiers)
{
    actWritePosExecute();
    const bool ctrlKeypad = (modifiers & Qt::ControlModifier) && (modifiers & Qt::KeypadModifier);
    const int size = EditorSettings().FontSize;
    if (ctrlKeypad && key == Qt::Key_Plus)
        SetEditorFontSize(size + 1);
    else if (ctrlKeypad && key == Qt::Key_Minus && size >= 2)
        SetEditorFontSize(size - 1);
    edit.EnsureCursorPosVisible();
}

void TDocuments::ApplyEditorSettingsToAll()
{
    for (int i = 0; i < Count(); ++i)
        if (TEnhancedSynEdit *e = Editor(i)) SetEditFromGlobal(e);
}

void TDocuments::SetEditorFontSize(int size)
{
    TEditorRecord &s = EditorSettings();
    s.FontSize = std::max(1, size);
    QFont font(s.FontName, s.FontSize);
    font.setStyleHint(QFont::TypeWriter);
    for (int i = 0; i < Count(); ++i) {
        TEnhancedSynEdit *e = Editor(i);
        if (!e) continue;
        e->SetFont(font);
        TSynGutter g = e->Gutter();
        g.Font = font;
        e->SetGutter(g);
    }
    if (EditorFontChanged) EditorFontChanged(font);
}
