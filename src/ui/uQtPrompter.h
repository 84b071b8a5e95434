#pragma once
// The prompter that shows Qt dialogs, parented to the active window.
#include "core/uPrompter.h"

// The Qt dialogs. Parent windows are the active window.
class TQtPrompter : public TPrompter {
public:
    void ShowMessage(const QString &text) override;
    int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QStringList OpenFiles(TFileDialogOptions &options) override;
    QString SaveFile(TFileDialogOptions &options) override;
    QString SelectDirectory(const QString &caption, const QString &initialDir) override;
    bool ChooseColor(const QString &caption, quint32 &rgb) override;
    bool ChooseFont(const QString &caption, TFontChoice &font) override;
};
