/*
 * Implements TPrompter with modal Qt dialogs whose parent is the active window. MessageDlg turns
 * button flags into Qt standard buttons through a table and maps the pressed one back to a result
 * code. The open and save dialogs convert the filter with FilterToQt. They pick the starting
 * filter by FilterIndex, counted from 1, and write the chosen one back through QtFilterIndex, but
 * only when the user accepts. The colour and font dialogs take their starting value from the
 * reference argument and write it back only when the user accepts.
 */
#include "ui/uQtPrompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
QWidget *parentWindow()
{
    // Null when no window of the application is active; the dialogs then have no parent.
    return QApplication::activeWindow();
}
} // namespace

void TQtPrompter::ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parentWindow());
    box.exec();
}

int TQtPrompter::MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title = QApplication::applicationDisplayName();
    switch (type) {
    case TMsgDlgType::Warning: icon = QMessageBox::Warning; title = QStringLiteral("Warning"); break;
    case TMsgDlgType::Error: icon = QMessageBox::Critical; title = QStringLiteral("Error"); break;
    case TMsgDlgType::Information: icon = QMessageBox::Information; title = QStringLiteral("Information"); break;
    case TMsgDlgType::Confirmation: icon = QMessageBox::Question; title = QStringLiteral("Confirm"); break;
    case TMsgDlgType::Custom: break;
    }
    // Custom keeps no icon and the application's display name as the title.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parentWindow());
    // Each row pairs a requested flag, the Qt button shown for it and the result code returned.
    struct Map { TMsgDlgButton b; QMessageBox::StandardButton q; int r; };
    const Map map[] = {
        {mbYes, QMessageBox::Yes, mrYes}, {mbNo, QMessageBox::No, mrNo}, {mbOK, QMessageBox::Ok, mrOk},
        {mbCancel, QMessageBox::Cancel, mrCancel}, {mbAbort, QMessageBox::Abort, mrAbort},
        {mbRetry, QMessageBox::Retry, mrRetry}, {mbIgnore, QMessageBox::Ignore, mrIgnore},
        {mbAll, QMessageBox::YesToAll, mrAll}, {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
        {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    };
    for (const Map &m : map)
        if (buttons & m.b) box.addButton(m.q);
    // With no buttons requested an Ok button is shown, but it matches no row, so the answer comes
    // from SilentAnswer(0).
    if (buttons == 0) box.addButton(QMessageBox::Ok);
    // For standard buttons exec returns the StandardButton value that was pressed.
    const int pressed = box.exec();
    // The first row whose Qt button was pressed and whose flag was requested gives the result.
    for (const Map &m : map)
        if (pressed == m.q && (buttons & m.b)) return m.r;
    // Closed without a button (the window's close box): the answer nobody gave.
    return SilentAnswer(buttons);
}

bool TQtPrompter::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    const QString v = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    // On cancel the caller's value is left as it was.
    if (ok) value = v;
    return ok;
}

QStringList TQtPrompter::OpenFiles(TFileDialogOptions &o)
{
    QFileDialog dlg(parentWindow(), o.Caption, o.InitialDir, FilterToQt(o.Filter));
    dlg.setFileMode(o.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList filters = dlg.nameFilters();
    // FilterIndex counts from 1: 2 selects the second filter, and values out of range keep the
    // dialog's default.
    if (o.FilterIndex >= 1 && o.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[o.FilterIndex - 1]);
    if (!o.FileName.isEmpty()) dlg.selectFile(o.FileName);
    // On cancel an empty list comes back and the options are left unchanged.
    if (dlg.exec() != QDialog::Accepted) return {};
    o.FilterIndex = QtFilterIndex(o.Filter, dlg.selectedNameFilter());
    return dlg.selectedFiles();
}

QString TQtPrompter::SaveFile(TFileDialogOptions &o)
{
    QFileDialog dlg(parentWindow(), o.Caption, o.InitialDir, FilterToQt(o.Filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The suffix is added when the typed name has none.
    if (!o.DefaultExt.isEmpty()) dlg.setDefaultSuffix(o.DefaultExt);
    const QStringList filters = dlg.nameFilters();
    if (o.FilterIndex >= 1 && o.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[o.FilterIndex - 1]);
    if (!o.FileName.isEmpty()) dlg.selectFile(o.FileName);
    // Cancelling, or accepting with nothing selected, returns an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    o.FilterIndex = QtFilterIndex(o.Filter, dlg.selectedNameFilter());
    return dlg.selectedFiles().first();
}

QString TQtPrompter::SelectDirectory(const QString &caption, const QString &initialDir)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, initialDir);
}

bool TQtPrompter::ChooseColor(const QString &caption, quint32 &rgb)
{
    // Only the low 24 bits are passed in and written back; any higher bits of rgb are dropped.
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(rgb & 0xFFFFFFu), parentWindow(), caption);
    // An invalid colour means the dialog was cancelled.
    if (!chosen.isValid())
        return false;
    rgb = chosen.rgb() & 0xFFFFFFu;
    return true;
}

bool TQtPrompter::ChooseFont(const QString &caption, TFontChoice &font)
{
    // A size of 0 or less opens the dialog at 10 points.
    QFont initial(font.Family, font.Size > 0 ? font.Size : 10);
    initial.setBold(font.Bold);
    initial.setItalic(font.Italic);
    initial.setUnderline(font.Underline);
    initial.setStrikeOut(font.StrikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parentWindow(), caption);
    if (!ok)
        return false;
    font.Family = chosen.family();
    // pointSize() is -1 for a font sized in pixels, and then the old size is kept.
    font.Size = chosen.pointSize() > 0 ? chosen.pointSize() : font.Size;
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    font.StrikeOut = chosen.strikeOut();
    return true;
}
