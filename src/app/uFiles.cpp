#include "app/uFiles.h"

#include "core/uErrors.h"
#include "core/uLog.h"
#include "core/uPrompter.h"
#include "core/uSafeFile.h"
#include "core/uUtils.h"
#include "app/uDocuments.h"
#include "app/uEncodingCommands.h"
#include "app/uMain.h"
#include "app/ufrmFileProperties.h"
#include "encoding/uFileText.h"
#include "resources/uMessages.h"
#include "settings/uSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>
#include <QWindowStateChangeEvent>

namespace {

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

bool sameFile(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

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

// ---------------------------------------------------------------------------------------------
// The document format

TDocumentFormat &TDocumentFormat::Of(TEnhancedSynEdit *edit)
{
    auto *format = edit->findChild<TDocumentFormat *>(QString(), Qt::FindDirectChildrenOnly);
    if (!format) format = new TDocumentFormat(edit);
    return *format;
}

// ---------------------------------------------------------------------------------------------

TFiles::TFiles(TfrmTavlen *window) : QObject(window), m_window(window)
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
    window->installEventFilter(this);
}

TFiles::~TFiles() = default;

bool TFiles::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !m_window->isMinimized())
            QMetaObject::invokeMethod(this, [this] { ApplicationActivated(); }, Qt::QueuedConnection);
    }
    return false;
}

TEnhancedSynEdit *TFiles::active() const
{
    return m_window->Documents->ActiveEditor();
}

QString TFiles::ActiveFileName() const
{
    TEnhancedSynEdit *edit = active();
    return edit ? edit->Tag()->FileName : QString();
}

QString TFiles::captionOf(TEnhancedSynEdit *edit) const
{
    if (!edit->Tag()->FileName.isEmpty()) return edit->Tag()->FileName;
    QWidget *sheet = m_window->Documents->SheetOf(edit);
    const int index = m_window->pcMain->indexOf(sheet);
    return index >= 0 ? m_window->pcMain->tabText(index) : QString();
}

void TFiles::showError(const QString &message) const
{
    Prompter().ShowMessage(Msg(msg::ErrorOccursPrefix) + message + Msg(msg::ErrorOccursSuffix));
}

void TFiles::recordFileInformation(TEnhancedSynEdit *edit, const QString &fileName)
{
    TSearchRec rec;
    GetFileInformation(fileName, rec);
    TDocumentFormat &format = TDocumentFormat::Of(edit);
    format.FileTime = rec.Time;
    format.FileSize = rec.Size;
    format.ReadOnly = rec.ReadOnly;
    TFileRecord *record = edit->Tag();
    record->FileTime = std::int32_t(QFileInfo(fileName).lastModified().toSecsSinceEpoch());
    record->FileSize = std::int32_t(std::min<qint64>(rec.Size, std::numeric_limits<std::int32_t>::max()));
    record->FileAttr = rec.ReadOnly ? 1 : 0;
}

void TFiles::clearFileInformation(TEnhancedSynEdit *edit)
{
    TDocumentFormat &format = TDocumentFormat::Of(edit);
    format.FileTime = 0;
    format.FileSize = 0;
    format.ReadOnly = false;
    TFileRecord *record = edit->Tag();
    record->FileTime = record->FileSize = record->FileAttr = 0;
}

// ---------------------------------------------------------------------------------------------
// Opening

QWidget *TFiles::IsOpened(const QString &fileName) const
{
    const QString name = Dos83ToWindowsPath(fileName);
    for (int i = 0; i < m_window->Documents->Count(); ++i) {
        TEnhancedSynEdit *edit = m_window->Documents->Editor(i);
        if (edit && !edit->Tag()->FileName.isEmpty() && sameFile(edit->Tag()->FileName, name))
            return m_window->Documents->Sheet(i);
    }
    return nullptr;
}

bool TFiles::OpenOrSwitchFile(const QString &fileName)
{
    const QString full = fullName(fileName);
    if (QWidget *sheet = IsOpened(full)) {
        m_window->pcMain->setCurrentWidget(sheet);
        m_window->Documents->pcMainChange();
        return true;
    }
    QWidget *sheet = m_window->Documents->NewTabSheet(full, -1);
    return OpenFile(full, TDocuments::EditorOf(sheet), false);
}

bool TFiles::OpenFile(const QString &fileName, TEnhancedSynEdit *edit, bool fromReload)
{
    TDocuments *docs = m_window->Documents;
    QWidget *sheet = docs->SheetOf(edit);
    try {
        TFilesBusy busy(this);
        TWaitCursor wait;
        // 1.
        const QString full = fullName(fileName);
        // 2. One pass from the file's bytes to the editor's text.
        const int mode = m_window->EncodingMode;
        const bool knownMode = mode >= 0 && mode < EncodingModeCount;
        TFileText text;
        {
            QByteArray bytes = ReadFileBytes(full);
            TConvertingWait converting(knownMode && mode >= emLatin2 && mode <= emISO8859_2, m_window);
            text = DecodeFileText(std::move(bytes), knownMode ? mode : int(emNone));
        }
        edit->LoadUtf8Text(text.Text, text.LineBreakStyle);
        text.Text = QByteArray();
        TDocumentFormat &format = TDocumentFormat::Of(edit);
        format.FromFile = true;
        format.FinalLineBreak = text.FinalLineBreak;
        format.HadBom = text.HadBom;
        format.Tail = text.Tail;
        if (!knownMode) Prompter().ShowMessage(Msg(msg::FileWasNotConverted));
        // 3.
        edit->SetModified(false);
        if (AddToRecentFiles) AddToRecentFiles(full);
        edit->Tag()->FileName = full;
        if (sheet) {
            sheet->setProperty("FileName", full);
            const int index = m_window->pcMain->indexOf(sheet);
            if (index >= 0) m_window->pcMain->setTabText(index, QFileInfo(full).fileName());
        }
        // 4.
        recordFileInformation(edit, full);
        edit->SetReadOnly(format.ReadOnly);
        if (sheet) docs->UpdateTabIcon(sheet);
        // 5.
        if (edit == active()) docs->WriteFileNameToStatusBar();
        if (!fromReload && projectOpen() && docs->MarkProjectModified) docs->MarkProjectModified();
        // Bytes the mode cannot decode are kept; the user hears of them once, when the file opens.
        if (text.HasInvalidBytes && !fromReload)
            Prompter().ShowMessage(FormatMsg(msg::InvalidBytesKept, {full, EncodingModeName(knownMode ? mode : 0)}));
        return true;
    } catch (const std::exception &e) {
        const QString message = ExceptionMessage(e);
        if (sheet) docs->CloseSheet(sheet);
        showError(message);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

void TFiles::writeDocument(TEnhancedSynEdit *edit, const QString &fileName)
{
    TFilesBusy busy(this);
    const int mode = m_window->EncodingMode;
    if (mode < 0 || mode >= EncodingModeCount) throw ETavlenError(Msg(msg::FileWasNotSaved));
    TDocumentFormat &format = TDocumentFormat::Of(edit);
    TFileText text = format.FromFile ? TFileText() : NewFileText(mode);
    if (format.FromFile) {
        text.FinalLineBreak = format.FinalLineBreak;
        text.HadBom = format.HadBom;
        text.Tail = format.Tail;
    }
    text.LineBreakStyle = edit->Lines().LineBreakStyle();
    // The text is encoded straight from the edit control's buffer (no copy of a large document);
    // the bytes may still point into it, so nothing may change the text until they are written.
    auto encode = [&](TUnencodable *unencodable) {
        const QByteArrayView view = edit->Utf8TextView();
        text.Text = QByteArray::fromRawData(view.data(), view.size());
        return EncodeFileText(text, mode, unencodable);
    };
    QByteArray bytes;
    {
        TConvertingWait converting(mode >= emLatin2 && mode <= emISO8859_2, m_window);
        TUnencodable unencodable;
        bytes = encode(&unencodable);
        if (unencodable.Any()) {
            bytes = QByteArray();
            converting.Close();
            const QString question =
                FormatMsg(msg::AskSaveUnencodable, {EncodingModeName(mode), unencodable.Count,
                                                    UnencodableDescription(unencodable), ReplacementOf(mode)});
            if (Prompter().Confirm(question, mbYesNo) != mrYes) throw TSaveDeclined();
            // Encoded again after the question: events ran while it was open.
            bytes = encode(nullptr);
        }
    }
    WriteFileBytes(fileName, bytes);
    bytes = QByteArray();
    text.Text = QByteArray();
    format.FromFile = true;
    format.FinalLineBreak = text.FinalLineBreak;
    format.HadBom = text.HadBom;
    format.Tail = text.Tail;
}

bool TFiles::SaveFile(bool showDialog, TEnhancedSynEdit *edit)
{
    if (!edit) return false;
    TDocuments *docs = m_window->Documents;
    QWidget *sheet = docs->SheetOf(edit);
    // 1.
    const QString oldName = edit->Tag()->FileName;
    QString name = oldName;
    // 2. A document without a name always goes through the dialog.
    if (showDialog || oldName.isEmpty()) {
        TFileDialogOptions options;
        const QString shown = captionOf(edit);
        options.Caption = Msg(msg::SaveFileTitlePrefix) + QLatin1Char('"') + shown + QLatin1Char('"') +
                          Msg(msg::SaveFileTitleSuffix);
        options.FileName = shown;
        options.InitialDir = m_openDir;
        options.Filter = m_filter;
        const int highlighter = HighlighterIndexOf ? HighlighterIndexOf(edit) : -1;
        options.FilterIndex = highlighter >= 0 && highlighter < m_entries.size() ? highlighter + 1
                                                                                 : GetDefaultFilter(QStringLiteral("*.*"));
        const QString chosen = Prompter().SaveFile(options);
        if (chosen.isEmpty()) return false;
        m_openDir.clear();
        name = fullName(chosen);
        const int entry = options.FilterIndex;
        if (QFileInfo(name).suffix().isEmpty() && QFileInfo(name).fileName().lastIndexOf(QLatin1Char('.')) < 0 &&
            entry >= 1 && entry <= m_entries.size() && !m_entries[entry - 1].Masks.isEmpty()) {
            const QString mask = m_entries[entry - 1].Masks.first();
            const qsizetype dot = mask.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0 && !mask.mid(dot + 1).contains(QLatin1Char('*'))) name += mask.mid(dot);
        }
    }
    // 3. The document takes the new name only when the file was written.
    try {
        TWaitCursor wait;
        writeDocument(edit, name);
    } catch (const TSaveDeclined &) {
        return false;
    } catch (const std::exception &e) {
        showError(ExceptionMessage(e));
        return false;
    }
    if (name != oldName) {
        edit->Tag()->FileName = name;
        if (sheet) {
            sheet->setProperty("FileName", name);
            const int index = m_window->pcMain->indexOf(sheet);
            if (index >= 0) m_window->pcMain->setTabText(index, QFileInfo(name).fileName());
        }
        if (RenameInProject) RenameInProject(oldName, name);
    }
    // 4.
    WriteLog(QStringLiteral("File ") + name + QStringLiteral(" saved."));
    edit->SetModified(false);
    if (name.compare(oldName, Qt::CaseInsensitive) != 0 && AddToRecentFiles) AddToRecentFiles(name);
    if (edit == active()) docs->WriteFileNameToStatusBar();
    try {
        recordFileInformation(edit, name);
    } catch (...) {
    }
    if (sheet) docs->UpdateTabIcon(sheet);
    return true;
}

bool TFiles::SaveFileAs(TEnhancedSynEdit *edit)
{
    TDocuments *docs = m_window->Documents;
    // 1.
    if (!SaveFile(true, edit)) return false;
    QWidget *sheet = docs->SheetOf(edit);
    const QString name = edit->Tag()->FileName;
    // 2. (SaveFile renamed the tab.)
    // 3. Another document of the same file is closed without asking.
    for (int i = 0; i < docs->Count(); ++i) {
        TEnhancedSynEdit *other = docs->Editor(i);
        if (other && other != edit && sameFile(other->Tag()->FileName, name)) {
            CloseFile(docs->Sheet(i), false);
            break;
        }
    }
    // 4.
    m_window->pcMain->setCurrentWidget(sheet);
    docs->pcMainChange();
    if (ChooseHighlighterForFile) ChooseHighlighterForFile(edit, name);
    AfterReloadUpdate(edit);
    return true;
}

bool TFiles::IfModifiedAskAndSaveFile(TEnhancedSynEdit *edit, bool force)
{
    if (!edit) return true;
    const bool untitled = edit->Tag()->FileName.isEmpty();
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

bool TFiles::CloseFile(QWidget *sheet, bool ask)
{
    TDocuments *docs = m_window->Documents;
    TEnhancedSynEdit *edit = TDocuments::EditorOf(sheet);
    if (!edit) return false;
    // 1.
    if (ask && !IfModifiedAskAndSaveFile(edit, false)) return false;
    // 2. to 4.
    docs->CloseSheet(sheet);
    if (TEnhancedSynEdit *current = active()) current->setFocus();
    if (projectOpen() && docs->MarkProjectModified) docs->MarkProjectModified();
    return true;
}

bool TFiles::SaveAll(bool ask, bool allTitled, int projectSaveMode, bool forceUntitled)
{
    TDocuments *docs = m_window->Documents;
    auto refreshIcons = [docs] {
        for (int i = 0; i < docs->Count(); ++i) docs->UpdateTabIcon(docs->Sheet(i));
    };
    QList<QPointer<TEnhancedSynEdit>> titled, untitled;
    for (int i = 0; i < docs->Count(); ++i) {
        TEnhancedSynEdit *edit = docs->Editor(i);
        if (!edit) continue;
        (edit->Tag()->FileName.isEmpty() ? untitled : titled) << edit;
    }
    // 1.
    for (const QPointer<TEnhancedSynEdit> &edit : std::as_const(titled)) {
        if (!edit || (!allTitled && !edit->Modified())) continue;
        bool ok;
        if (ask)
            ok = IfModifiedAskAndSaveFile(edit, false);
        else
            ok = (edit->Tag()->FileAttr & 1) ? true : SaveFile(false, edit);
        if (!ok) {
            refreshIcons();
            return false;
        }
    }
    // 2.
    for (const QPointer<TEnhancedSynEdit> &edit : std::as_const(untitled)) {
        if (!edit) continue;
        if (!IfModifiedAskAndSaveFile(edit, forceUntitled)) {
            refreshIcons();
            return false;
        }
    }
    // 3.
    const bool result = projectOpen() && SaveProject ? SaveProject(projectSaveMode) : true;
    refreshIcons();
    return result;
}

bool TFiles::CloseAll()
{
    TDocuments *docs = m_window->Documents;
    // 1.
    if (!SaveAll(true, true, 4, false)) return false;
    // 2.
    if (projectOpen() && CloseProject && !CloseProject()) return false;
    // 3.
    QStringList last;
    for (int i = 0; i < docs->Count(); ++i)
        if (TEnhancedSynEdit *edit = docs->Editor(i); edit && !edit->Tag()->FileName.isEmpty())
            last << edit->Tag()->FileName;
    m_window->LastFiles = last;
    // 4.
    while (QWidget *sheet = m_window->pcMain->currentWidget()) CloseFile(sheet, false);
    if (DestroyProjects) DestroyProjects();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reloading and the state of the file

bool TFiles::ReloadFile(QWidget *sheet, bool ask)
{
    TEnhancedSynEdit *edit = TDocuments::EditorOf(sheet);
    if (!edit) return false;
    const QString name = edit->Tag()->FileName;
    // 1.
    if (ask && Prompter().Confirm(Msg(msg::ReloadPrefix) + name + Msg(msg::ReloadSuffix), mbYesNoCancel) != mrYes)
        return false;
    // 3.
    if (name.isEmpty() || !QFileInfo::exists(name)) {
        Prompter().ShowMessage(Msg(msg::FileNotExistsPrefix) + name + Msg(msg::FileNotExistsSuffix));
        edit->SetModified(true);
        return false;
    }
    // 2.
    const TBufferCoord caret = edit->CaretXY();
    const int topLine = edit->TopLine();
    if (!OpenFile(name, edit, true)) return false;
    const int lines = std::max(1, edit->Lines().Count());
    edit->SetCaretXY({caret.Char, std::min(caret.Line, lines)});
    edit->SetTopLine(std::min(topLine, lines));
    AfterReloadUpdate(edit);
    return true;
}

int TFiles::WasFileChanged(const TFileRecord &record)
{
    if (record.FileName.isEmpty()) return fcNothing;
    TSearchRec rec;
    try {
        GetFileInformation(record.FileName, rec);
    } catch (...) {
        return fcDeleted;
    }
    int result = fcNothing;
    if (record.Editor) {
        const TDocumentFormat &format = TDocumentFormat::Of(record.Editor);
        if (rec.ReadOnly != format.ReadOnly) result |= fcAttributes;
        if (rec.Size != format.FileSize) result |= fcSize;
        if (rec.Time != format.FileTime) result |= fcTime;
    } else {
        if ((rec.ReadOnly ? 1 : 0) != (record.FileAttr & 1)) result |= fcAttributes;
        if (rec.Size != record.FileSize) result |= fcSize;
        if (QFileInfo(record.FileName).lastModified().toSecsSinceEpoch() != record.FileTime) result |= fcTime;
    }
    return result;
}

void TFiles::AfterReloadUpdate(TEnhancedSynEdit *edit)
{
    const QString name = edit->Tag()->FileName;
    if (!name.isEmpty() && QFileInfo::exists(name)) {
        recordFileInformation(edit, name);
        if (TDocumentFormat::Of(edit).ReadOnly) {
            edit->SetReadOnly(true);
            edit->SetModified(false);
        } else {
            edit->SetReadOnly(false);
        }
    } else {
        clearFileInformation(edit);
        edit->SetReadOnly(false);
        edit->SetModified(true);
    }
    if (QWidget *sheet = m_window->Documents->SheetOf(edit)) m_window->Documents->UpdateTabIcon(sheet);
    if (edit == active()) m_window->Documents->WriteModifiedMarker();
}

// ---------------------------------------------------------------------------------------------
// Dialog filters

void TFiles::UpdateOpenSaveDialogFilters()
{
    m_entries = HighlighterFilterEntries ? HighlighterFilterEntries() : QList<TDialogFilterEntry>();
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
