// The check for files changed or deleted by other programs, run when the application becomes
// active or is restored. A question box lets further activations arrive while it is open: they
// only ask for one more pass (the recheck request), never for a nested check.
#include "app/uFiles.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uSafeFile.h"
#include "core/uUtils.h"
#include "app/uDocuments.h"
#include "ui/uWindowServices.h"
#include "editor/uTextLoad.h"
#include "resources/uMessages.h"

#include <QFile>
#include <QLocale>
#include <QWidget>

#include <algorithm>

void TFiles::ApplicationActivated()
{
    LastActivationTime = NowAsDouble();
    Q_EMIT Activated();
    // A minimized window has nobody to ask; a file being read or written is checked after.
    if (m_window.Window()->isMinimized()) return;
    if (m_busy > 0) {
        m_checkWhenDone = true;
        return;
    }
    if (m_window.FileCheckState() == TFileCheckState::CheckingFiles) {
        m_window.SetRecheckRequested(true);
        return;
    }
    if (m_window.FileCheckState() != TFileCheckState::Ready) return;
    m_window.SetFileCheckState(TFileCheckState::CheckingFiles);
    try {
        do {
            m_window.SetRecheckRequested(false);
            checkPass();
        } while (m_window.RecheckRequested());
    } catch (const std::exception &e) {
        // A failed pass must not leave the window stuck in the checking state.
        WriteLog(QStringLiteral("Check for changed files failed: ") + ExceptionMessage(e));
    }
    m_window.SetFileCheckState(TFileCheckState::Ready);
    m_window.SetRecheckRequested(false);
}

void TFiles::checkPass()
{
    QList<QPointer<TDocument>> documents;
    for (int i = 0; i < m_documents.Count(); ++i) documents << m_documents.Document(i);
    QList<QPointer<TDocument>> toClose;
    for (const QPointer<TDocument> &document : std::as_const(documents))
        if (document) checkDocument(document, toClose);
    // The last remembered first.
    for (qsizetype i = toClose.size() - 1; i >= 0; --i)
        if (toClose[i]) CloseFile(toClose[i], false);
}

void TFiles::checkDocument(TDocument *document, QList<QPointer<TDocument>> &toClose)
{
    QPointer<TDocument> guard(document);
    TEnhancedSynEdit *edit = m_documents.EditorOf(document);
    if (!edit || !document || document->Untitled()) return;
    const QString name = document->FileName();
    const int changes = document->WasFileChanged();
    if (changes == fcDeleted) {
        const QString question = Msg(msg::FilePrefix) + name + Msg(msg::WasDeletedSuffix);
        if (Prompter().Confirm(question, mbYesNo) == mrYes) {
            toClose << guard;
        } else if (guard) {
            edit->SetModified(true);
            AfterReloadUpdate(edit);
        }
    } else if (changes != fcNothing) {
        const QString question = Msg(msg::FilePrefix) + name + Msg(msg::WasChangedSuffix1) + Msg(msg::WasChangedSuffix2);
        // No leaves the recorded values as they are, so the question comes again next time.
        if (Prompter().Confirm(question, mbYesNo) == mrYes && guard) ReloadFile(guard, false);
    }
}

namespace {
// The edit control lays out a whole line before it shows any part of it: a line of 1 MB takes
// seconds, one of 150 MB minutes, with the window frozen all the while. Longer lines than this are
// asked about before the file is opened.
constexpr qint64 kLongLine = LongLineLength;

// The length in bytes of the file's longest line (CR and LF end lines); only read for files
// that could hold such a line at all.
qint64 longestLine(const QString &fileName)
{
    QFile f(fileName);
    if (f.size() <= kLongLine || !f.open(QIODevice::ReadOnly)) return 0;
    QByteArray buf(1 << 20, Qt::Uninitialized);
    qint64 longest = 0, current = 0;
    for (;;) {
        const qint64 n = f.read(buf.data(), buf.size());
        if (n <= 0) break;
        const char *p = buf.constData();
        for (qint64 i = 0; i < n; ++i) {
            if (p[i] == '\n' || p[i] == '\r') {
                longest = std::max(longest, current);
                current = 0;
            } else {
                ++current;
            }
        }
    }
    return std::max(longest, current);
}
} // namespace

bool TFiles::CheckOpenable(const QString &fileName) const
{
    try {
        CheckRegularFile(fileName);
    } catch (const std::exception &e) {
        showError(ExceptionMessage(e));
        return false;
    }
    RemoveStaleTemporaries(fileName);
    if (const qint64 longest = longestLine(fileName); longest > kLongLine) {
        const QString question = FormatMsg(msg::AskOpenLongLine, {fileName, QLocale().toString(longest)});
        if (Prompter().Confirm(question, mbYesNo) != mrYes) return false;
    }
    return true;
}
