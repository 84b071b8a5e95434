#include "encoding/ui/uEncodingCommands.h"

#include "ui/uActionList.h"
#include "core/uPrompter.h"
#include "ui/ufrmSortWait.h"
#include "document/uDocument.h"
#include "editor/uDocumentAccess.h"
#include "editor/uEnhancedSynEdit.h"
#include "ui/uWindowServices.h"
#include "encoding/uCzech.h"
#include "encoding/uFileText.h"
#include "resources/uMessages.h"

#include "ui/uLookAndFeel.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>

TConvertingWait::TConvertingWait(bool show, QWidget *window)
    : TConvertingWait(show, window, Msg(msg::ConvertingCaption), Msg(msg::ConvertingLabel))
{
}

TConvertingWait::TConvertingWait(bool show, QWidget *window, const QString &caption, const QString &label)
{
    if (!show) return;
    m_window = window;
    m_wait = std::make_unique<TfrmSortWait>(window);
    m_wait->setWindowTitle(caption);
    m_wait->SetLabel(label);
    m_wait->ShowNow();
    if (m_window) m_window->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TConvertingWait::~TConvertingWait()
{
    Close();
}

void TConvertingWait::Close()
{
    if (!m_wait) return;
    QApplication::restoreOverrideCursor();
    if (m_window) m_window->setEnabled(true);
    m_wait.reset();
}

TEncodingCommands::TEncodingCommands(TWindowServices &window, TDocumentAccess &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("EncodingCommands"));
    TActionList &list = window.Actions();
    const QString special = Msg(msg::CategorySpecial);
    QMenu *specialMenu = window.Menu(TMainMenu::Special);
    auto *convertMenu = new QMenu(Msg(msg::MenuConvertText), specialMenu);
    convertMenu->setObjectName(QStringLiteral("miConvertText"));
    auto *modeMenu = m_modeMenu = new QMenu(Msg(msg::MenuLoadedFiles), specialMenu);
    modeMenu->setObjectName(QStringLiteral("miLoadedFiles"));
    for (const TConvertCommand &c : ConvertCommands) {
        TAction &a = list.Add(QLatin1String(c.ActionName), Msg(c.Caption), special);
        a.Tag = c.Tag;
        a.OnExecute([this](TAction &act) { actConvertExecute(act); }).OnUpdate([this](TAction &act) {
            TEnhancedSynEdit *edit = m_documents.ActiveEditor();
            act.setEnabled(edit && !edit->ReadOnly());
        });
        convertMenu->addAction(&a);
    }
    QList<QAction *> modes;
    for (const TEncodingModeCommand &c : EncodingModeCommands) {
        TAction &a = list.Add(QLatin1String(c.ActionName), Msg(c.Caption), special);
        a.Tag = c.Mode;
        a.SetCheckable(true).OnExecute([this](TAction &act) { actWhatWithLoadedFilesExecute(act); });
        modeMenu->addAction(&a);
        modes << &a;
    }
    // One mode is in force: a radio group (an unknown mode read from the settings checks none).
    MakeRadioGroup(this, modes, true);
    for (QMenu *menu : {convertMenu, modeMenu}) {
        connect(menu, &QMenu::aboutToShow, &list, &TActionList::UpdateAll);
        specialMenu->addMenu(menu);
    }

    m_statusPanel = new QToolButton(window.Window());
    m_statusPanel->setObjectName(QStringLiteral("StatusPanelEncoding"));
    m_statusPanel->setAutoRaise(true);
    m_statusPanel->setPopupMode(QToolButton::InstantPopup);
    m_statusPanel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_statusPanel->setMenu(modeMenu);
    watchDocuments();
    UpdateStatusPanel();
}

void TEncodingCommands::watchDocuments()
{
    connect(&m_documents, &TDocumentAccess::CurrentDocumentChanged, this, &TEncodingCommands::UpdateStatusPanel);
    connect(&m_documents, &TDocumentAccess::NewSynEditCreated, this, [this](TEnhancedSynEdit *edit, const QString &) {
        if (TDocument *document = m_documents.DocumentOf(edit))
            connect(document, &TDocument::OwnEncodingChanged, this, &TEncodingCommands::UpdateStatusPanel);
    });
}

void TEncodingCommands::UpdateStatusPanel()
{
    const TDocument *document = m_documents.ActiveDocument();
    const int mode = document ? document->EncodingModeFor(m_window.EncodingMode()) : m_window.EncodingMode();
    m_statusPanel->setText(EncodingShortName(mode));
    m_statusPanel->setToolTip(document && document->OwnEncoding() >= 0 ? Msg(msg::EncodingOwnTip)
                                                                         : EncodingModeName(mode));
}

void TEncodingCommands::actConvertExecute(TAction &action)
{
    TEnhancedSynEdit *edit = m_documents.ActiveEditor();
    if (!edit || edit->ReadOnly()) return;
    // The tables convert Windows-1250 text: a file read in another mode is asked about.
    const TDocument *document = m_documents.DocumentOf(edit);
    const int mode = document ? document->EncodingModeFor(m_window.EncodingMode()) : m_window.EncodingMode();
    if (mode != 0 && Prompter().Confirm(Msg(msg::AskConvertWithCodePage), mbYesNoCancel) != mrYes)
        return;
    if (!edit->SelAvail()) {
        if (Prompter().Confirm(Msg(msg::AskConvertWholeText), mbYesNoCancel) != mrYes) return;
        if (TAction *column = m_window.Actions().Find(QStringLiteral("actColumnBlock")); column && column->isChecked())
            column->Execute();
        edit->SelectAll();
    }
    int source = 0, target = 0;
    if (!DecodeConvertTag(action.Tag, &source, &target)) return;
    TConvertingWait wait(true, m_window.Window());
    edit->BeginUpdate();
    try {
        const QString converted = Convert(source, target, QStringView(edit->SelText()));
        edit->SetSelTextExternal(converted);
    } catch (...) {
        edit->EndUpdate();
        throw;
    }
    edit->EndUpdate();
}

void TEncodingCommands::actWhatWithLoadedFilesExecute(TAction &action)
{
    const int mode = action.Tag;
    if (mode == m_window.EncodingMode()) {
        UpdateModeChecks();
        return;
    }
    // Every mode reads and writes files without loss: no question about lossy encodings. Open
    // documents keep the mode they were read in, so the new one waits for them to close.
    m_window.SetPendingEncodingMode(mode);
    if (m_documents.Count() > 0) {
        UpdateModeChecks();
        Prompter().ShowMessage(Msg(msg::EncodingAfterRestart));
        return;
    }
    m_window.SetEncodingMode(mode);
    UpdateModeChecks();
    UpdateStatusPanel();
}

void TEncodingCommands::UpdateModeChecks()
{
    for (const TEncodingModeCommand &c : EncodingModeCommands)
        if (TAction *a = m_window.Actions().Find(QLatin1String(c.ActionName)))
            a->setChecked(c.Mode == m_window.EncodingMode());
}

void TEncodingCommands::CheckEncodingMode()
{
    UpdateModeChecks();
    UpdateStatusPanel();
    if (m_window.EncodingMode() < 0 || m_window.EncodingMode() >= EncodingModeCount)
        Prompter().ShowMessage(Msg(msg::BadEncodingMode));
}
