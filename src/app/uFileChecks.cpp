// The check for files changed or deleted by other programs, run when the application becomes
// active or is restored. A question box lets further activations arrive while it is open: they
// only ask for one more pass (RecheckRequested), never for a nested check.
#include "app/uFiles.h"

#include "core/uPrompter.h"
#include "core/uUtils.h"
#include "app/uDocuments.h"
#include "app/uMain.h"
#include "resources/uMessages.h"

#include <QFileInfo>
#include <QTabWidget>

void TFiles::ApplicationActivated()
{
    // 1.
    LastActivationTime = NowAsDouble();
    if (Activated) Activated();
    // 2.
    if (m_window->isMinimized()) return;
    if (m_busy > 0) {
        m_checkWhenDone = true;
        return;
    }
    // 3.
    if (m_window->FileCheckState == 3) {
        m_window->RecheckRequested = true;
        return;
    }
    if (m_window->FileCheckState != 1) return;
    // 4.
    m_window->FileCheckState = 3;
    try {
        do {
            m_window->RecheckRequested = false;
            checkPass();
        } while (m_window->RecheckRequested);
    } catch (...) {
    }
    // 5.
    m_window->FileCheckState = 1;
    m_window->RecheckRequested = false;
}

void TFiles::checkPass()
{
    TDocuments *docs = m_window->Documents;
    QList<QPointer<QWidget>> sheets;
    for (int i = 0; i < docs->Count(); ++i) sheets << docs->Sheet(i);
    QList<QPointer<QWidget>> toClose;
    for (const QPointer<QWidget> &sheet : std::as_const(sheets)) {
        TEnhancedSynEdit *edit = sheet ? TDocuments::EditorOf(sheet) : nullptr;
        if (!edit || edit->Tag()->FileName.isEmpty()) continue;
        const QString name = edit->Tag()->FileName;
        const int changes = WasFileChanged(*edit->Tag());
        if (changes == fcDeleted) {
            const QString question = Msg(msg::FilePrefix) + name + Msg(msg::WasDeletedSuffix);
            if (Prompter().Confirm(question, mbYesNo) == mrYes) {
                toClose << sheet;
            } else if (sheet) {
                edit->SetModified(true);
                AfterReloadUpdate(edit);
            }
        } else if (changes != fcNothing) {
            const QString question =
                Msg(msg::FilePrefix) + name + Msg(msg::WasChangedSuffix1) + Msg(msg::WasChangedSuffix2);
            // No leaves the recorded values as they are, so the question comes again next time.
            if (Prompter().Confirm(question, mbYesNo) == mrYes && sheet) ReloadFile(sheet, false);
        }
    }
    // The last remembered first.
    for (qsizetype i = toClose.size() - 1; i >= 0; --i)
        if (toClose[i]) CloseFile(toClose[i], false);
}
