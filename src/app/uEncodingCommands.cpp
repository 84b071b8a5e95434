#include "app/uEncodingCommands.h"

#include "ui/uActionList.h"
#include "core/uPrompter.h"
#include "ui/ufrmSortWait.h"
#include "app/uDocuments.h"
#include "app/uMain.h"
#include "encoding/uCzech.h"
#include "encoding/uFileText.h"
#include "resources/uMessages.h"

#include <QApplication>
#include <QMenu>

TConvertingWait::TConvertingWait(bool show, QWidget *window)
{
    if (!show) return;
    m_window = window;
    m_wait = std::make_unique<TfrmSortWait>(window);
    m_wait->setWindowTitle(Msg(msg::ConvertingCaption));
    m_wait->SetLabel(Msg(msg::ConvertingLabel));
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

TEncodingCommands::TEncodingCommands(TfrmTavlen *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("EncodingCommands"));
    TActionList &list = *window->ActionList;
    const QString special = Msg(msg::CategorySpecial);
    auto *convertMenu = new QMenu(Msg(msg::MenuConvertText), window->miSpecial);
    convertMenu->setObjectName(QStringLiteral("miConvertText"));
    auto *modeMenu = new QMenu(Msg(msg::MenuLoadedFiles), window->miSpecial);
    modeMenu->setObjectName(QStringLiteral("miLoadedFiles"));
    for (const TConvertCommand &c : ConvertCommands) {
        TAction &a = list.Add(QLatin1String(c.ActionName), Msg(c.Caption), special);
        a.Tag = c.Tag;
        a.OnExecute([this](TAction &act) { actConvertExecute(act); }).OnUpdate([window](TAction &act) {
            TEnhancedSynEdit *edit = window->Documents->ActiveEditor();
            act.setEnabled(edit && !edit->ReadOnly());
        });
        convertMenu->addAction(&a);
    }
    for (const TEncodingModeCommand &c : EncodingModeCommands) {
        TAction &a = list.Add(QLatin1String(c.ActionName), Msg(c.Caption), special);
        a.Tag = c.Mode;
        a.SetCheckable(true).OnExecute([this](TAction &act) { actWhatWithLoadedFilesExecute(act); });
        modeMenu->addAction(&a);
    }
    for (QMenu *menu : {convertMenu, modeMenu}) {
        connect(menu, &QMenu::aboutToShow, window->ActionList, &TActionList::UpdateAll);
        window->miSpecial->addMenu(menu);
    }
}

void TEncodingCommands::actConvertExecute(TAction &action)
{
    TEnhancedSynEdit *edit = m_window->Documents->ActiveEditor();
    if (!edit || edit->ReadOnly()) return;
    // 1.
    if (m_window->EncodingMode != 0 && Prompter().Confirm(Msg(msg::AskConvertWithCodePage), mbYesNoCancel) != mrYes)
        return;
    // 2.
    if (!edit->SelAvail()) {
        if (Prompter().Confirm(Msg(msg::AskConvertWholeText), mbYesNoCancel) != mrYes) return;
        if (TAction *column = m_window->ActionList->Find(QStringLiteral("actColumnBlock")); column && column->isChecked())
            column->Execute();
        edit->SelectAll();
    }
    // 3.
    int source = 0, target = 0;
    if (!DecodeConvertTag(action.Tag, &source, &target)) return;
    // 4.
    TConvertingWait wait(true, m_window);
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
    // 1.
    if (mode == m_window->EncodingMode) {
        UpdateModeChecks();
        return;
    }
    // 2. Every mode reads and writes files without loss now: no question about lossy encodings.
    // 3.
    m_window->PendingEncodingMode = mode;
    // 4.
    if (m_window->Documents->Count() > 0) {
        UpdateModeChecks();
        Prompter().ShowMessage(Msg(msg::EncodingAfterRestart));
        return;
    }
    // 5.
    m_window->EncodingMode = mode;
    UpdateModeChecks();
}

void TEncodingCommands::UpdateModeChecks()
{
    for (const TEncodingModeCommand &c : EncodingModeCommands)
        if (TAction *a = m_window->ActionList->Find(QLatin1String(c.ActionName)))
            a->setChecked(c.Mode == m_window->EncodingMode);
}

void TEncodingCommands::CheckEncodingMode()
{
    UpdateModeChecks();
    if (m_window->EncodingMode < 0 || m_window->EncodingMode >= EncodingModeCount)
        Prompter().ShowMessage(Msg(msg::BadEncodingMode));
}
