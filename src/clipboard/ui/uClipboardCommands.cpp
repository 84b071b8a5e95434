#include "clipboard/ui/uClipboardCommands.h"

#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "ui/uWindowServices.h"
#include "clipboard/uClipboards.h"
#include "clipboard/ui/ufrmClipboard.h"
#include "core/uLog.h"
#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

namespace {

const TClipboardViewerSettings &viewerSettings()
{
    return EditorSettings().ClipboardViewer;
}

} // namespace

TClipboardCommands::TClipboardCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("ClipboardCommands"));
    createActions();
    // With the system clipboard not collected, what the editor's Copy and Cut put there is.
    connect(&documents, &TDocumentAccess::CopiedToClipboard, this, [this] {
        addFromClipboard();
        refillVisibleViewer();
    });
}

TClipboardCommands::~TClipboardCommands()
{
    delete m_viewer;
}

void TClipboardCommands::createActions()
{
    TActionList &list = m_window.Actions();
    const QString category = Msg(msg::CatMultiClipboard);
    QMenu *submenu = m_window.Menu(TMainMenu::Edit)->addMenu(Msg(msg::MenuMultipleClipboards));
    submenu->setObjectName(QStringLiteral("miMultipleClipboards"));
    connect(submenu, &QMenu::aboutToShow, &list, &TActionList::UpdateAll);
    for (int n = 0; n < 10; ++n) {
        TAction &a = list.Add(QStringLiteral("actInsertTextFromClipoard%1").arg(n),
                              FormatMsg(msg::ActInsertTextFromClipboardN, {n}), category);
        a.Tag = n;
        a.SetShortcutText(QStringLiteral("Shift+Ctrl+Alt+%1").arg(n))
            .OnExecute([this](TAction &act) { InsertText(act.Tag); })
            .OnUpdate([this](TAction &act) {
                act.setEnabled(m_documents.ActiveEditor() && viewerSettings().UseThisFeature && m_clipboards &&
                               act.Tag < m_clipboards->GetActualStringsCount());
            });
        submenu->addAction(&a);
    }
    list.Add(QStringLiteral("actInsertTextFromClipoardx"), Msg(msg::ActInsertTextFromSelectedClipboard), category)
        .SetHint(Msg(msg::ActInsertTextFromSelectedClipboardHint))
        .OnExecute([this](TAction &) { InsertText(selectedRow()); })
        .OnUpdate([this](TAction &a) {
            const int row = selectedRow();
            a.setEnabled(m_documents.ActiveEditor() && viewerSettings().UseThisFeature && m_clipboards && row >= 0 &&
                         row < m_clipboards->GetActualStringsCount());
        });
    list.Add(QStringLiteral("actDeleteTextInClipboardx"), Msg(msg::ActDeleteTextInSelectedClipboard), category)
        .OnExecute([this](TAction &) {
            if (!m_clipboards) return;
            m_clipboards->RemoveString(selectedRow());
            if (m_viewer) m_viewer->Fill(*m_clipboards);
        })
        .OnUpdate([this](TAction &a) { a.setEnabled(viewerSettings().UseThisFeature && selectedRow() >= 0); });
    list.Add(QStringLiteral("actClipboardViewerOnTop"), Msg(msg::ActClipboardViewerOnTop), category)
        .SetCheckable(true)
        .OnExecute([this](TAction &a) {
            if (m_viewer) m_viewer->SetStaysOnTop(a.isChecked());
        });
    list.Add(QStringLiteral("actShowClipboardViewer"), Msg(msg::ActShowClipboardViewer), Msg(msg::CatSpecial))
        .OnExecute([this](TAction &) { ShowClipboardViewer(); });
    m_window.Menu(TMainMenu::Special)->addAction(&list[QStringLiteral("actShowClipboardViewer")]);
}

void TClipboardCommands::CreateClipboards()
{
    const TClipboardViewerSettings &s = viewerSettings();
    m_clipboards = std::make_unique<TClipboards>(s.MaxRecord, s.AllowDuplicities);
    // The clipboard proper only: the mouse selection changes with every selection and is not collected.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TClipboardCommands::ClipboardChanged,
            Qt::UniqueConnection);
}

void TClipboardCommands::ApplySettings()
{
    if (!m_clipboards) return;
    m_clipboards->SetMaxStringsCount(viewerSettings().MaxRecord);
    m_clipboards->SetAllowDuplicities(viewerSettings().AllowDuplicities);
    refillVisibleViewer();
}

void TClipboardCommands::addFromClipboard()
{
    if (!m_clipboards || !viewerSettings().UseThisFeature) return;
    try {
        const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
        if (data && data->hasText()) m_clipboards->AddString(data->text());
    } catch (const std::exception &e) {
        WriteLog(Msg(msg::ClipboardChangedError) + QString::fromUtf8(e.what()));
    }
}

void TClipboardCommands::ClipboardChanged()
{
    const TClipboardViewerSettings &s = viewerSettings();
    if (!s.UseThisFeature || !s.AcceptGlobalClipboard) return;
    addFromClipboard();
    refillVisibleViewer();
}

void TClipboardCommands::refillVisibleViewer()
{
    if (m_viewer && m_viewer->isVisible() && m_clipboards) m_viewer->Fill(*m_clipboards);
}

int TClipboardCommands::selectedRow() const
{
    return m_viewer ? m_viewer->SelectedRow() : -1;
}

void TClipboardCommands::InsertText(int slot)
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit || !m_clipboards || slot < 0 || slot >= m_clipboards->GetActualStringsCount()) return;
    edit->BeginUpdate();
    edit->SetSelTextExternal(m_clipboards->GetClipboardString(slot));
    edit->EndUpdate();
    edit->EnsureCursorPosVisible();
}

void TClipboardCommands::ShowClipboardViewer()
{
    if (!m_viewer) {
        TActionList &list = m_window.Actions();
        m_viewer = new TfrmClipboard(&list[QStringLiteral("actInsertTextFromClipoardx")],
                                     &list[QStringLiteral("actDeleteTextInClipboardx")],
                                     &list[QStringLiteral("actClipboardViewerOnTop")], m_window.Window());
        connect(m_viewer, &TfrmClipboard::RowActivated, this, [this] {
            TAction &insert = m_window.Actions()[QStringLiteral("actInsertTextFromClipoardx")];
            insert.Update();
            if (insert.isEnabled()) insert.Execute();
        });
        if (m_clipboards) m_viewer->Fill(*m_clipboards);
        m_viewer->SetStaysOnTop(m_window.Actions()[QStringLiteral("actClipboardViewerOnTop")].isChecked());
    }
    m_viewer->show();
    m_viewer->raise();
}
