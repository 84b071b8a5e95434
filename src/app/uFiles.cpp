#include "app/uFiles.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uSafeFile.h"
#include "core/uSameFile.h"
#include "core/uUtils.h"
#include "app/uDocuments.h"
#include "encoding/ui/uEncodingCommands.h"
#include "ui/uWindowServices.h"
#include "editor/uTextLoad.h"
#include "encoding/uFileText.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"
#include "ui/uActionList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QFileInfo>
#include <QTabWidget>
#include <QWindowStateChangeEvent>

namespace {
// Files larger than this show the wait window while they load.
constexpr qint64 kShowLoadWaitFrom = 16 << 20;

class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A name as documents keep it: absolute, without "." and ".." parts.
QString fullName(const QString &fileName)
{
    if (fileName.isEmpty()) return fileName;
    return Dos83ToWindowsPath(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()));
}

// The user would not save what the encoding cannot hold.
struct TSaveDeclined {};

} // namespace

class TFilesBusy {
public:
    explicit TFilesBusy(TFiles *files) : m_files(files) { ++m_files->m_busy; }
    ~TFilesBusy()
    {
        if (--m_files->m_busy == 0 && m_files->m_checkWhenDone) {
            m_files->m_checkWhenDone = false;
            QMetaObject::invokeMethod(m_files, [f = m_files] { f->ApplicationActivated(); }, Qt::QueuedConnection);
        }
    }

private:
    TFiles *m_files;
};

TFiles::TFiles(TWindowServices &window, TDocuments &documents, QObject *parent)
    : QObject(parent), m_window(window), m_documents(documents)
{
    setObjectName(QStringLiteral("Files"));
    createActions();
    buildMenus();
    UpdateOpenSaveDialogFilters();
    // The check for files changed outside runs when the application becomes active and when the
    // window is restored.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) ApplicationActivated();
    });
    window.Window()->installEventFilter(this);
    // Closing from the tab row asks about unsaved changes like every other close.
    connect(&documents, &TDocuments::CloseRequested, this, [this](TDocument *document) { CloseFile(document, true); });
}

TFiles::~TFiles() = default;

void TFiles::SetHighlighterProvider(THighlighterProvider *provider)
{
    m_highlighters = provider;
    UpdateOpenSaveDialogFilters();
}

bool TFiles::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *window = m_window.Window();
    if (watched == window && event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !window->isMinimized())
            QMetaObject::invokeMethod(this, [this] { ApplicationActivated(); }, Qt::QueuedConnection);
    }
    return false;
}

TEnhancedSynEdit *TFiles::active() const
{
    return m_documents.ActiveEditor();
}

TDocument &TFiles::documentOf(TEnhancedSynEdit *edit) const
{
    TDocument *document = m_documents.DocumentOf(edit);
    Q_ASSERT(document);
    return *document;
}

QString TFiles::ActiveFileName() const
{
    const TDocument *document = m_documents.ActiveDocument();
    return document ? document->FileName() : QString();
}

QString TFiles::captionOf(TEnhancedSynEdit *edit) const
{
    const TDocument &document = documentOf(edit);
    if (!document.Untitled()) return document.FileName();
    return m_documents.Caption(m_documents.DocumentOf(edit));
}

void TFiles::showError(const QString &message) const
{
    Prompter().ShowMessage(Msg(msg::ErrorOccursPrefix) + message + Msg(msg::ErrorOccursSuffix));
}

// ---------------------------------------------------------------------------------------------
// Opening

TDocument *TFiles::IsOpened(const QString &fileName) const
{
    const QString name = Dos83ToWindowsPath(fileName);
    for (int i = 0; i < m_documents.Count(); ++i) {
        TDocument *document = m_documents.Document(i);
        if (document && !document->Untitled() && SameFile(document->FileName(), name)) return document;
    }
    return nullptr;
}

bool TFiles::OpenOrSwitchFile(const QString &fileName)
{
    const QString full = fullName(fileName);
    if (TDocument *document = IsOpened(full)) {
        m_documents.Activate(document);
        return true;
    }
    if (!CheckOpenable(full)) return false;
    TDocument *document = m_documents.NewDocument(full, -1);
    return OpenFile(full, m_documents.EditorOf(document), false);
}

bool TFiles::OpenFile(const QString &fileName, TEnhancedSynEdit *edit, bool fromReload)
{
    TDocument &document = documentOf(edit);
    try {
        TFilesBusy busy(this);
        TWaitCursor wait;
        const QString full = fullName(fileName);
        // One pass from the file's bytes into the editor's own buffer, piece by piece.
        const int mode = m_window.EncodingMode();
        const bool knownMode = mode >= 0 && mode < EncodingModeCount;
        const int loadMode = knownMode ? mode : int(emNone);
        TLoadedFile loaded;
        {
            const bool converting = loadMode >= emLatin2 && loadMode <= emISO8859_2;
            // A code-page file is converted while it loads; any other file is only read.
            const bool show = converting || QFileInfo(full).size() > kShowLoadWaitFrom;
            TConvertingWait waitWindow = converting ? TConvertingWait(show, m_window.Window())
                                                    : TConvertingWait(show, m_window.Window(), Msg(msg::LoadingCaption),
                                                                      FormatMsg(msg::LoadingLabel, {QFileInfo(full).fileName()}));
            // The windows keep painting while a large file loads; the user waits for it meanwhile.
            QElapsedTimer painted;
            painted.start();
            loaded = edit->LoadFromFile(full, loadMode, loadMode == emUTF8, LongLineLength, [&painted](qint64, qint64) {
                if (painted.elapsed() < 100) return;
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                painted.restart();
            });
        }
        const int fileMode = loaded.Mode;
        const TFileText &text = loaded.Format;
        document.TakeLoadedFormat(text);
        document.SetLinesBroken(loaded.BrokeLines);
        if (!knownMode) Prompter().ShowMessage(Msg(msg::FileWasNotConverted));
        edit->SetModified(false);
        Q_EMIT RecentFileUsed(full);
        document.SetFileName(full);
        document.RecordFileState();
        edit->SetReadOnly(document.FileReadOnly() || loaded.BrokeLines);
        m_documents.UpdateTabIcon(&document);
        if (!fromReload && projectOpen()) m_documents.NotifyDocumentsChanged();
        takeFileEncoding(document, knownMode ? fileMode : -1, mode, fromReload);
        // Bytes the mode cannot decode are kept; the user hears of them once, when the file opens.
        if (text.HasInvalidBytes && !fromReload)
            Prompter().ShowMessage(FormatMsg(msg::InvalidBytesKept, {full, EncodingModeName(knownMode ? mode : 0)}));
        if (loaded.BrokeLines && !fromReload)
            Prompter().ShowMessage(FormatMsg(msg::LongLinesBroken, {full, QLocale().toString(qint64(LongLineLength))}));
        return true;
    } catch (const std::exception &e) {
        const QString message = ExceptionMessage(e);
        m_documents.Close(&document);
        showError(message);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

void TFiles::writeDocument(TEnhancedSynEdit *edit, const QString &fileName)
{
    TFilesBusy busy(this);
    TDocument &document = documentOf(edit);
    const int mode = saveModeOf(document);
    if (mode < 0 || mode >= EncodingModeCount) throw ETavlenError(Msg(msg::FileWasNotSaved));
    // The text shows long lines broken: written, it would break them in the file too.
    if (document.Format().LinesBroken) throw ETavlenError(FormatMsg(msg::CannotSaveBrokenLines, {document.FileName()}));
    TFileText text = document.FileTextForSave(mode);
    text.LineBreakStyle = edit->Lines().LineBreakStyle();
    // The text is encoded straight from the edit control's buffer (no copy of a large document);
    // the bytes may still point into it, so nothing may change the text until they are written.
    auto encode = [&](TUnencodable *unencodable) {
        const QByteArrayView view = edit->Utf8TextView();
        text.Text = QByteArray::fromRawData(view.data(), view.size());
        return EncodeFileText(text, mode, unencodable);
    };
    if (mode == emUTF8) {
        // UTF-8 holds every character: the text goes to the file straight from the control's
        // buffer, with the mark and the final break written beside it, not joined to it in a copy.
        const QByteArrayView view = edit->Utf8TextView();
        text.Text = QByteArray::fromRawData(view.data(), view.size());
        TSafeFileWriter writer(fileName);
        writer.Open();
        EncodeFileTextPieces(text, mode, [&writer](QByteArrayView piece) { writer.Write(piece); });
        writer.Commit();
        text.Text = QByteArray();
        document.TakeSavedFormat(text);
        return;
    }
    QByteArray bytes;
    {
        TConvertingWait converting(mode >= emLatin2 && mode <= emISO8859_2, m_window.Window());
        TUnencodable unencodable;
        bytes = encode(&unencodable);
        if (unencodable.Any()) {
            bytes = QByteArray();
            converting.Close();
            const QString question =
                FormatMsg(msg::AskSaveUnencodable, {saveEncodingName(document), unencodable.Count,
                                                    UnencodableDescription(unencodable), ReplacementOf(mode)});
            if (Prompter().Confirm(question, mbYesNo) != mrYes) throw TSaveDeclined();
            // Encoded again after the question: events ran while it was open.
            bytes = encode(nullptr);
        }
    }
    WriteFileBytes(fileName, bytes);
    bytes = QByteArray();
    text.Text = QByteArray();
    document.TakeSavedFormat(text);
}

QString TFiles::askSaveName(TEnhancedSynEdit *edit, TDocument &document)
{
    TFileDialogOptions options;
    const QString shown = captionOf(edit);
    options.Caption =
        Msg(msg::SaveFileTitlePrefix) + QLatin1Char('"') + shown + QLatin1Char('"') + Msg(msg::SaveFileTitleSuffix);
    options.FileName = shown;
    options.InitialDir = m_openDir;
    options.Filter = m_filter;
    const int highlighter = m_highlighters ? m_highlighters->HighlighterIndexOf(document) : -1;
    options.FilterIndex = highlighter >= 0 && highlighter < m_entries.size() ? highlighter + 1
                                                                             : GetDefaultFilter(QStringLiteral("*.*"));
    const QString chosen = Prompter().SaveFile(options);
    if (chosen.isEmpty()) return {};
    m_openDir.clear();
    QString name = fullName(chosen);
    // A name without an extension takes the first one of the chosen filter entry.
    const int entry = options.FilterIndex;
    if (QFileInfo(name).suffix().isEmpty() && QFileInfo(name).fileName().lastIndexOf(QLatin1Char('.')) < 0 &&
        entry >= 1 && entry <= m_entries.size() && !m_entries[entry - 1].Masks.isEmpty()) {
        const QString mask = m_entries[entry - 1].Masks.first();
        const qsizetype dot = mask.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && !mask.mid(dot + 1).contains(QLatin1Char('*'))) name += mask.mid(dot);
    }
    return name;
}

void TFiles::takeNewName(TDocument &document, const QString &oldName, const QString &name)
{
    if (name == oldName) return;
    document.SetFileName(name);
    Q_EMIT FileRenamed(oldName, name);
}

bool TFiles::SaveFile(bool showDialog, TEnhancedSynEdit *edit)
{
    if (!edit) return false;
    TDocument &document = documentOf(edit);
    const QString oldName = document.FileName();
    QString name = oldName;
    // A document without a name always goes through the dialog.
    if (showDialog || oldName.isEmpty()) {
        name = askSaveName(edit, document);
        if (name.isEmpty()) return false;
    }
    // The document takes the new name only when the file was written.
    try {
        TWaitCursor wait;
        writeDocument(edit, name);
    } catch (const TSaveDeclined &) {
        return false;
    } catch (const std::exception &e) {
        showError(ExceptionMessage(e));
        return false;
    }
    takeNewName(document, oldName, name);
    WriteLog(QStringLiteral("File ") + name + QStringLiteral(" saved."));
    edit->SetModified(false);
    if (!SameFile(name, oldName)) Q_EMIT RecentFileUsed(name);
    try {
        document.RecordFileState();
    } catch (const std::exception &e) {
        // The file was written; without its new state the next check for outside changes
        // asks once more, which is harmless.
        WriteLog(QStringLiteral("State of saved file ") + name + QStringLiteral(" not read: ") + ExceptionMessage(e));
    }
    m_documents.UpdateTabIcon(m_documents.DocumentOf(edit));
    return true;
}

void TFiles::closeOtherDocumentsOf(TEnhancedSynEdit *edit, const QString &fileName)
{
    // Another document of the very same file would hold text the file no longer has: it is
    // closed without asking. A document of a file whose name differs only in case is another
    // file and stays.
    for (int i = 0; i < m_documents.Count(); ++i) {
        TEnhancedSynEdit *other = m_documents.Editor(i);
        TDocument *document = m_documents.Document(i);
        if (other && other != edit && document && SameFile(document->FileName(), fileName)) {
            CloseFile(document, false);
            break;
        }
    }
}

bool TFiles::SaveFileAs(TEnhancedSynEdit *edit)
{
    if (!SaveFile(true, edit)) return false;
    TDocument &document = documentOf(edit);
    const QString name = document.FileName();
    closeOtherDocumentsOf(edit, name);
    m_documents.Activate(&document);
    if (m_highlighters) m_highlighters->ChooseHighlighterForFile(document, edit, name);
    AfterReloadUpdate(edit);
    return true;
}

bool TFiles::IfModifiedAskAndSaveFile(TEnhancedSynEdit *edit, bool force)
{
    if (!edit) return true;
    const bool untitled = documentOf(edit).Untitled();
    if (force) return untitled ? SaveFileAs(edit) : SaveFile(true, edit);
    if (!edit->Modified()) return true;
    const QString question = Msg(msg::FilePrefix) + QLatin1Char('"') + captionOf(edit) + QLatin1Char('"') +
                             Msg(msg::NotSavedSuffix) + Msg(msg::WantSaveNow);
    switch (Prompter().Confirm(question, mbYesNoCancel)) {
    case mrYes: return untitled ? SaveFileAs(edit) : SaveFile(false, edit);
    case mrNo: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Closing

bool TFiles::CloseFile(TDocument *document, bool ask)
{
    TEnhancedSynEdit *edit = m_documents.EditorOf(document);
    if (!edit) return false;
    if (ask && !IfModifiedAskAndSaveFile(edit, false)) return false;
    m_documents.Close(document);
    if (TEnhancedSynEdit *current = active()) current->setFocus();
    if (projectOpen()) m_documents.NotifyDocumentsChanged();
    return true;
}

bool TFiles::SaveAll(bool ask, bool allTitled, int projectSaveMode, bool forceUntitled)
{
    TDocuments &docs = m_documents;
    auto refreshIcons = [&docs] {
        for (int i = 0; i < docs.Count(); ++i) docs.UpdateTabIcon(docs.Document(i));
    };
    QList<QPointer<TEnhancedSynEdit>> titled, untitled;
    for (int i = 0; i < docs.Count(); ++i) {
        TEnhancedSynEdit *edit = docs.Editor(i);
        if (!edit) continue;
        (documentOf(edit).Untitled() ? untitled : titled) << edit;
    }
    // Titled documents first: saved as they are, or asked about when the caller asks; a read-only
    // file is left alone.
    for (const QPointer<TEnhancedSynEdit> &edit : std::as_const(titled)) {
        if (!edit || (!allTitled && !edit->Modified())) continue;
        bool ok;
        if (ask)
            ok = IfModifiedAskAndSaveFile(edit, false);
        else
            ok = documentOf(edit).FileReadOnly() ? true : SaveFile(false, edit);
        if (!ok) {
            refreshIcons();
            return false;
        }
    }
    // Untitled documents need a name: asked about, or the dialog right away when forced.
    for (const QPointer<TEnhancedSynEdit> &edit : std::as_const(untitled)) {
        if (!edit) continue;
        if (!IfModifiedAskAndSaveFile(edit, forceUntitled)) {
            refreshIcons();
            return false;
        }
    }
    const bool result = projectOpen() ? m_projects->Save(projectSaveMode) : true;
    refreshIcons();
    return result;
}

bool TFiles::CloseAll()
{
    if (!SaveAll(true, true, 4, false)) return false;
    if (projectOpen() && !m_projects->Close()) return false;
    // The titled documents are the ones to open at the next start.
    QStringList last;
    for (int i = 0; i < m_documents.Count(); ++i)
        if (const TDocument *document = m_documents.Document(i); document && !document->Untitled())
            last << document->FileName();
    m_window.SetLastFiles(last);
    while (TDocument *document = m_documents.CurrentTabDocument()) CloseFile(document, false);
    if (m_projects) m_projects->DestroyAll();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reloading and the state of the file

bool TFiles::ReloadFile(TDocument *document, bool ask)
{
    TEnhancedSynEdit *edit = m_documents.EditorOf(document);
    if (!edit) return false;
    const QString name = documentOf(edit).FileName();
    if (ask && Prompter().Confirm(Msg(msg::ReloadPrefix) + name + Msg(msg::ReloadSuffix), mbYesNoCancel) != mrYes)
        return false;
    if (name.isEmpty() || !QFileInfo::exists(name)) {
        Prompter().ShowMessage(Msg(msg::FileNotExistsPrefix) + name + Msg(msg::FileNotExistsSuffix));
        edit->SetModified(true);
        return false;
    }
    // The caret and the view stay where they were, as far as the new text reaches.
    const TBufferCoord caret = edit->CaretXY();
    const int topLine = edit->TopLine();
    if (!OpenFile(name, edit, true)) return false;
    const int lines = std::max(1, edit->Lines().Count());
    edit->SetCaretXY({caret.Char, std::min(caret.Line, lines)});
    edit->SetTopLine(std::min(topLine, lines));
    AfterReloadUpdate(edit);
    return true;
}

void TFiles::AfterReloadUpdate(TEnhancedSynEdit *edit)
{
    TDocument &document = documentOf(edit);
    const QString name = document.FileName();
    if (!name.isEmpty() && QFileInfo::exists(name)) {
        document.RecordFileState();
        if (document.FileReadOnly() || document.Format().LinesBroken) {
            edit->SetReadOnly(true);
            edit->SetModified(false);
        } else {
            edit->SetReadOnly(false);
        }
    } else {
        document.ClearFileState();
        edit->SetReadOnly(false);
        edit->SetModified(true);
    }
    m_documents.UpdateTabIcon(&document);
    if (edit == active()) m_documents.WriteModifiedMarker();
}

// ---------------------------------------------------------------------------------------------
// Dialog filters

void TFiles::UpdateOpenSaveDialogFilters()
{
    m_entries = m_highlighters ? m_highlighters->FilterEntries() : QList<TDialogFilterEntry>();
    QStringList parts;
    for (const TDialogFilterEntry &e : std::as_const(m_entries)) parts << e.Filter;
    parts << Msg(msg::AllFilesFilter);
    m_filter = parts.join(QLatin1Char('|'));
}

int TFiles::GetDefaultFilter(const QString &extension) const
{
    QString ext = extension.toUpper();
    if (ext.startsWith(QLatin1Char('*'))) ext.remove(0, 1);
    if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.'))) ext.prepend(QLatin1Char('.'));
    if (ext.isEmpty() || ext == QLatin1String(".")) return FilterEntryCount();
    for (int i = 0; i < m_entries.size(); ++i)
        for (const QString &mask : m_entries[i].Masks) {
            const QString m = mask.toUpper();
            const qsizetype at = m.indexOf(ext);
            if (at >= 0 && at + ext.size() == m.size()) return i + 1;
        }
    return FilterEntryCount();
}

// ---------------------------------------------------------------------------------------------
// The per-document encoding: in the UTF-8 mode a file that is not UTF-8 is read and written as
// Windows-1250; every other document follows the window's mode.

void TFiles::takeFileEncoding(TDocument &document, int usedMode, int windowMode, bool fromReload)
{
    const bool own = usedMode >= 0 && usedMode != windowMode;
    document.SetOwnEncoding(own ? usedMode : -1);
    // Told when the file opens; a reload of the same document says nothing new.
    if (own && !fromReload) Prompter().ShowMessage(FormatMsg(msg::OpenedAsWindows1250, {document.FileName()}));
}

int TFiles::saveModeOf(const TDocument &document) const
{
    return document.EncodingModeFor(m_window.EncodingMode());
}

QString TFiles::saveEncodingName(const TDocument &document) const
{
    const int mode = saveModeOf(document);
    return document.OwnEncoding() >= 0 ? EncodingShortName(mode) : EncodingModeName(mode);
}
