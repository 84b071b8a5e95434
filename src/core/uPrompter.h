#pragma once
// Every modal message, question, input box and file dialog of the program goes through the one
// installed prompter. The real one shows Qt dialogs; tests install a scripted one.
#include <QString>
#include <QStringList>

#include <memory>

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum TMsgDlgButton : unsigned {
    mbYes = 1 << 0, mbNo = 1 << 1, mbOK = 1 << 2, mbCancel = 1 << 3, mbAbort = 1 << 4,
    mbRetry = 1 << 5, mbIgnore = 1 << 6, mbAll = 1 << 7, mbNoToAll = 1 << 8, mbYesToAll = 1 << 9,
};
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Results of a question, as the dialogs' buttons give them.
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrAll = 8, mrNoToAll = 9, mrYesToAll = 10,
};

struct TFileDialogOptions {
    QString Caption;
    QString InitialDir;
    QString FileName;
    QString Filter;        // "Name (*.a *.b)|*.a;*.b|..." pairs as the program keeps them
    int FilterIndex = 1;   // 1-based, updated with the user's choice
    QString DefaultExt;
    bool MultiSelect = false;
};

// A font as the choosers hand it over (no widgets needed to carry it).
struct TFontChoice {
    QString Family;
    int Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

class TPrompter {
public:
    virtual ~TPrompter() = default;

    // A message with an OK button.
    virtual void ShowMessage(const QString &text) = 0;
    // A question or a message of the given type; returns the button pressed.
    virtual int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // An input box; false when cancelled (Value is then unchanged).
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // File dialogs: empty result when cancelled.
    virtual QStringList OpenFiles(TFileDialogOptions &options) = 0;
    virtual QString SaveFile(TFileDialogOptions &options) = 0;
    virtual QString SelectDirectory(const QString &caption, const QString &initialDir) = 0;
    // Colour and font choosers: false when cancelled (the value is then unchanged). Colours are
    // 0xRRGGBB. A prompter that cannot show them (the console one) answers "cancelled".
    virtual bool ChooseColor(const QString &caption, quint32 &rgb) { (void)caption; (void)rgb; return false; }
    virtual bool ChooseFont(const QString &caption, TFontChoice &font) { (void)caption; (void)font; return false; }

    // Convenience forms.
    void ShowError(const QString &text) { MessageDlg(text, TMsgDlgType::Error, mbOK); }
    int Confirm(const QString &text, TMsgDlgButtons buttons = mbYesNoCancel)
    {
        return MessageDlg(text, TMsgDlgType::Confirmation, buttons);
    }
    QString InputBox(const QString &caption, const QString &prompt, const QString &defaultValue)
    {
        QString v = defaultValue;
        return InputQuery(caption, prompt, v) ? v : defaultValue;
    }
};

// The answer of a question nobody is there to answer: the one that changes nothing, as pressing
// Escape answers in a message box. Cancel first (the operation stops; a document keeps its
// unsaved changes), else Abort, else No (the thing asked about is not done), else OK; mrOk for a
// message without buttons, mrNone when none of these is offered.
int SilentAnswer(TMsgDlgButtons buttons);

// The prompter of a run without a user (tavlen-script --editor, programs and tests that show no
// windows): messages and questions are written to the error stream, every question gets its
// SilentAnswer, input boxes and file dialogs are cancelled. A caller that must go on whatever the
// answer (a run that ends by dropping what was not saved) must not rely on a question for it.
class TSilentPrompter : public TPrompter {
public:
    void ShowMessage(const QString &text) override;
    int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QStringList OpenFiles(TFileDialogOptions &) override { return {}; }
    QString SaveFile(TFileDialogOptions &) override { return {}; }
    QString SelectDirectory(const QString &, const QString &) override { return {}; }
};

// The installed prompter. The program installs the Qt dialogs at start (ui/uQtPrompter.h);
// until a prompter is installed it is a TSilentPrompter.
TPrompter &Prompter();
// Installs a prompter; returns the one it replaces.
std::unique_ptr<TPrompter> InstallPrompter(std::unique_ptr<TPrompter> prompter);

// Converts the program's "Name|*.a;*.b|..." filter into Qt's ";;"-separated form and back.
QString FilterToQt(const QString &filter);
int QtFilterIndex(const QString &filter, const QString &selectedQtFilter);
