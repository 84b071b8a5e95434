#include "app/uDocuments.h"

#include "core/uLog.h"
#include "core/uUtils.h"
#include "editor/uEditFromGlobal.h"
#include "editor/uEditorEnvironment.h"
#include "editor/uDocumentProviders.h"
#include "ui/uWindowServices.h"
#include "resources/uMessages.h"
#include "ui/uActionList.h"
#include "ui/uImageList.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TDocumentSheet::TDocumentSheet() : m_document(new TDocument(this)), m_editor(new TEnhancedSynEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_editor);
}

TDocuments::TDocuments(TWindowServices &window, QTabWidget *tabs, TEditorEnvironment &environment, QObject *parent)
    : TDocumentAccess(parent), m_window(window), m_environment(environment)
{
    setObjectName(QStringLiteral("Documents"));
    QTabWidget *pc = tabs;
    m_tabs = pc;
    // Tabs are reordered by the program's own drag and drop.
    pc->setMovable(false);
    pc->tabBar()->installEventFilter(this);
    pc->installEventFilter(this);
    pc->hide();
    connect(pc, &QTabWidget::currentChanged, this, [this](int) {
        if (m_changing) return;
        pcMainChange();
        if (m_active && m_window.Window()->isActiveWindow()) m_active->setFocus();
    });
    environment.SetCommandHandler(this, [this](TEnhancedSynEdit &edit, bool after, bool &handled, int &command,
                                               QChar &ch, void *data) {
        SynEditCommandHandler(edit, after, handled, command, ch, data);
    });
    createActions();
    buildMenus();
}

TDocuments::~TDocuments()
{
    // The edit controls may outlive this object and the environment while the window is destroyed;
    // their signals and the hooks this object gave them go with it.
    for (int i = 0; m_tabs && i < m_tabs->count(); ++i)
        if (TEnhancedSynEdit *e = Editor(i)) e->SetEnvironment(nullptr);
}

TDocumentSheet *TDocuments::sheetAt(int index) const
{
    return m_tabs ? qobject_cast<TDocumentSheet *>(m_tabs->widget(index)) : nullptr;
}

TDocumentSheet *TDocuments::sheetOf(const TDocument *document)
{
    return document ? qobject_cast<TDocumentSheet *>(document->parent()) : nullptr;
}

int TDocuments::Count() const
{
    return m_tabs ? m_tabs->count() : 0;
}

TDocument *TDocuments::Document(int index) const
{
    TDocumentSheet *sheet = sheetAt(index);
    return sheet ? sheet->Document() : nullptr;
}

TEnhancedSynEdit *TDocuments::Editor(int index) const
{
    TDocumentSheet *sheet = sheetAt(index);
    return sheet ? sheet->Editor() : nullptr;
}

int TDocuments::IndexOf(const TDocument *document) const
{
    TDocumentSheet *sheet = sheetOf(document);
    return sheet && m_tabs ? m_tabs->indexOf(sheet) : -1;
}

TEnhancedSynEdit *TDocuments::EditorOf(const TDocument *document) const
{
    TDocumentSheet *sheet = sheetOf(document);
    return sheet ? sheet->Editor() : nullptr;
}

TDocument *TDocuments::DocumentOf(const TEnhancedSynEdit *edit) const
{
    auto *sheet = edit ? qobject_cast<TDocumentSheet *>(edit->parentWidget()) : nullptr;
    return sheet ? sheet->Document() : nullptr;
}

QString TDocuments::Caption(const TDocument *document) const
{
    const int index = IndexOf(document);
    return index >= 0 ? m_tabs->tabText(index) : QString();
}

TDocument *TDocuments::CurrentTabDocument() const
{
    auto *sheet = m_tabs ? qobject_cast<TDocumentSheet *>(m_tabs->currentWidget()) : nullptr;
    return sheet ? sheet->Document() : nullptr;
}

void TDocuments::Activate(TDocument *document)
{
    if (TDocumentSheet *sheet = sheetOf(document); sheet && m_tabs->indexOf(sheet) >= 0) {
        m_tabs->setCurrentWidget(sheet);
        pcMainChange();
    }
}

// ---------------------------------------------------------------------------------------------
// Creating documents

TEnhancedSynEdit *TDocuments::createEditor(TDocumentSheet *sheet)
{
    TEnhancedSynEdit *edit = sheet->Editor();
    edit->SetEnvironment(&m_environment);
    edit->SetReadOnly(false);
    // The window's actions own these keys.
    for (int command : {eccmd::ecBlockIndent, eccmd::ecBlockUnindent, eccmd::ecNormalSelect, eccmd::ecColumnSelect,
                        eccmd::ecLineSelect, eccmd::ecContextHelp}) {
        const int i = edit->Keystrokes().FindCommand(command);
        if (i >= 0) edit->Keystrokes()[i].ShortCut = QKeySequence();
    }
    for (const TAction *a : m_window.Actions().Actions())
        for (const QKeySequence &key : a->shortcuts()) edit->FreeKey(key);
    edit->ExtraWordChars = TWordChars::CzechLetters();
    SetEditFromGlobal(edit);
    return edit;
}

void TDocuments::nameTheDocument(TDocumentSheet *sheet, const QString &fileName, int highlighterIndex,
                                 QString &caption)
{
    TDocument *document = sheet->Document();
    TEnhancedSynEdit *edit = sheet->Editor();
    int icon = -1;
    if (!fileName.isEmpty()) {
        const QString full = Dos83ToWindowsPath(fileName);
        document->SetFileName(full);
        caption = QFileInfo(full).fileName();
        if (m_highlighters) icon = m_highlighters->AssignHighlighter(*document, edit, full, -1);
    } else {
        // An untitled document is numbered; its objects carry the number in their names.
        const int number = m_window.TakeUntitledNumber();
        caption = Msg(msg::UntitledCaption) + QString::number(number);
        sheet->setObjectName(QStringLiteral("TTabSheet%1").arg(number));
        edit->setObjectName(QStringLiteral("TSynEdit%1").arg(number));
        // A new document takes the settings of new documents: LF unless the user chose another
        // break, and the UTF-8 mark only when asked for.
        edit->Lines().SetLineBreakStyle(MinMax(Settings().DefaultLineEndFormat, 0, 2));
        document->SetNewFileUtf8Bom(Settings().NewUtf8FilesWithBom);
        if (m_highlighters) icon = m_highlighters->AssignHighlighter(*document, edit, QString(), highlighterIndex);
    }
    edit->SetModified(false);
    document->SetHighlighterIcon(std::max(icon, 0));
}

TDocument *TDocuments::NewDocument(const QString &fileName, int highlighterIndex)
{
    QTabWidget *pc = m_tabs;
    auto *sheet = new TDocumentSheet;
    pc->show();
    try {
        TEnhancedSynEdit *edit = createEditor(sheet);
        QString caption;
        nameTheDocument(sheet, fileName, highlighterIndex, caption);
        attachEditor(edit);
        m_changing = true;
        const int index = pc->addTab(sheet, caption);
        pc->setCurrentIndex(index);
        m_changing = false;
        watchDocument(sheet);
        UpdateTabIcon(sheet->Document());
        edit->setFocus();
        m_active = edit;
        pcMainChange();
        Q_EMIT NewSynEditCreated(edit, sheet->Document()->FileName());
        return sheet->Document();
    } catch (...) {
        m_changing = false;
        const int index = pc->indexOf(sheet);
        if (index >= 0) pc->removeTab(index);
        delete sheet;
        if (pc->count() == 0) pc->hide();
        throw;
    }
}

void TDocuments::watchDocument(TDocumentSheet *sheet)
{
    // The tab and the status bar are views of the document.
    TDocument *document = sheet->Document();
    connect(document, &TDocument::FileNameChanged, sheet, [this, sheet](const QString &fileName) {
        const int index = m_tabs->indexOf(sheet);
        if (index >= 0 && !fileName.isEmpty()) m_tabs->setTabText(index, QFileInfo(fileName).fileName());
        if (sheet->Editor() == m_active) WriteFileNameToStatusBar();
    });
    connect(document, &TDocument::FileStateChanged, sheet, [this, document] { UpdateTabIcon(document); });
    connect(document, &TDocument::HighlighterIconChanged, sheet, [this, document] { UpdateTabIcon(document); });
}

void TDocuments::attachEditor(TEnhancedSynEdit *edit)
{
    connect(edit, &TEnhancedSynEdit::Changed, this, [this] { actWritePosExecute(); });
    connect(edit, &TEnhancedSynEdit::KeyReleased, this,
            [this, edit](int key, Qt::KeyboardModifiers mods) { SynEditKeyUp(*edit, key, mods); });
    connect(edit, &TEnhancedSynEdit::StatusChanged, this, [this, edit](int changes) { SynEditStatusChange(*edit, changes); });
    // The document's context menu offers the window's edit commands.
    edit->SetContextMenuProvider(this, [this](TEnhancedSynEdit &, const QPoint &pos) {
        m_window.Actions().UpdateAll();
        QMenu menu;
        for (const char *name : {"actUndo", "actRedo", "", "actCut", "actCopy", "actPaste", "actDelete", "",
                                 "actSelectAll", "", "actColumnBlock"}) {
            if (*name)
                menu.addAction(&action(name));
            else
                menu.addSeparator();
        }
        Q_EMIT ContextMenuAboutToShow(&menu);
        menu.exec(pos);
    });
}

void TDocuments::NewFile()
{
    NewDocument(QString(), -1);
}

void TDocuments::NewFileWithHighlighter(int index)
{
    NewDocument(QString(), index);
}

// ---------------------------------------------------------------------------------------------
// The current document

void TDocuments::moveRulerOut()
{
    QWidget *ruler = m_window.RulerBar();
    if (!ruler || !ruler->parentWidget()) return;
    ruler->hide();
    ruler->setParent(nullptr);
}

void TDocuments::placeRuler(QWidget *sheet)
{
    QWidget *ruler = m_window.RulerBar();
    if (!ruler || ruler->parentWidget() == sheet) return;
    moveRulerOut();
    static_cast<QVBoxLayout *>(sheet->layout())->insertWidget(0, ruler);
    UpdateRulerVisibility();
}

void TDocuments::UpdateRulerVisibility()
{
    QWidget *ruler = m_window.RulerBar();
    if (ruler) ruler->setVisible(EditorSettings().RulerVisible && ruler->parentWidget());
}

void TDocuments::setColumnBlockChecked(bool checked)
{
    action("actColumnBlock").setChecked(checked);
    m_environment.ColumnBlockChecked = checked;
}

void TDocuments::pcMainChange()
{
    Q_EMIT DocumentsChanged();
    QTabWidget *pc = m_tabs;
    auto *sheet = qobject_cast<TDocumentSheet *>(pc->currentWidget());
    m_active = sheet ? sheet->Editor() : nullptr;
    if (sheet) {
        // The ruler sits over the current document only.
        placeRuler(sheet);
        actWritePosExecute();
        WriteFileNameToStatusBar();
        if (m_active) setColumnBlockChecked(m_active->SelectionMode() == smColumn);
        WriteModifiedMarker();
    } else {
        WriteFileNameToStatusBar();
        actWritePosExecute();
        WriteModifiedMarker();
        pc->hide();
    }
    Q_EMIT CurrentDocumentChanged(m_active);
    m_window.Actions().RequestUpdate();
}

void TDocuments::Close(TDocument *document)
{
    QTabWidget *pc = m_tabs;
    TDocumentSheet *sheet = sheetOf(document);
    const int index = sheet ? pc->indexOf(sheet) : -1;
    if (index < 0) return;
    TEnhancedSynEdit *edit = sheet->Editor();
    Q_EMIT SynEditBeforeDelete(edit);
    if (m_window.RulerBar() && m_window.RulerBar()->parentWidget() == sheet) moveRulerOut();
    if (m_active == edit) m_active = nullptr;
    m_changing = true;
    pc->removeTab(index);
    m_changing = false;
    delete sheet;
    pcMainChange();
}

void TDocuments::CloseActive()
{
    if (auto *sheet = qobject_cast<TDocumentSheet *>(m_tabs->currentWidget())) Close(sheet->Document());
}

bool TDocuments::CloseAll()
{
    while (Count() > 0) Close(Document(Count() - 1));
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
    m_window.SetStatusText(0, text);
}

void TDocuments::WriteFileNameToStatusBar()
{
    QString text;
    const TDocument *document = ActiveDocument();
    if (!document)
        text = Msg(msg::NoFileOpen);
    else if (document->Untitled())
        text = Msg(msg::NoFileNameSpecified);
    else
        text = document->FileName();
    m_window.SetStatusText(m_window.StatusPanelCount() - 1, text);
}

void TDocuments::WriteModifiedMarker()
{
    m_window.SetStatusText(1, m_active && m_active->Modified() ? QStringLiteral("*") : QStringLiteral(" "));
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

int TDocuments::TabImageIndex(const TDocument *document) const
{
    TEnhancedSynEdit *edit = EditorOf(document);
    const int n = m_window.TabImages().Count() / 3;
    if (!edit || !document || n == 0) return -1;
    const bool readOnly = edit->ReadOnly() || document->FileReadOnly();
    const int group = readOnly ? 2 : edit->Modified() ? 1 : 0;
    return TabIconIndex(document->HighlighterIcon(), group, n);
}

void TDocuments::UpdateTabIcon(TDocument *document)
{
    const int index = IndexOf(document);
    if (index < 0) return;
    const int image = TabImageIndex(document);
    sheetOf(document)->setProperty("ImageIndex", image);
    m_tabs->setTabIcon(index, image >= 0 ? m_window.TabImages().Icon(image) : QIcon());
}

// ---------------------------------------------------------------------------------------------
// Events of the edit controls

void TDocuments::SynEditStatusChange(TEnhancedSynEdit &edit, int changes)
{
    if (&edit == m_active) actWritePosExecute();
    Q_EMIT StatusChanged(&edit, changes);
    // The column-block check follows the control's own mode changes.
    if ((changes & scSelection) && &edit == m_active) {
        const bool isColumn = edit.SelectionMode() == smColumn;
        if (action("actColumnBlock").isChecked() != isColumn) {
            setColumnBlockChecked(isColumn);
            if (Settings().GlobalBlock) SetSelectionModeOfAll(edit.SelectionMode(), &edit);
        }
    }
    Q_EMIT DocumentsChanged();
    if (changes & scLeftChar) Q_EMIT ScrolledSideways();
    // The modified marker and the tab icon's group.
    if (changes & (scModified | scReadOnly | scAll)) {
        if (&edit == m_active) WriteModifiedMarker();
        UpdateTabIcon(DocumentOf(&edit));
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
    const std::optional<bool> project = m_projects ? m_projects->WordWrap() : std::nullopt;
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
    Q_EMIT EditorFontChanged(font);
}
