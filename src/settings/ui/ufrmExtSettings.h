#pragma once
// The extension settings dialog: per language its attribute colours and styles, file masks and
// filter name, compile and run commands, the six user commands and the SQL dialect. It edits the
// registry entries' working copies and applies them to the live settings with Apply or OK.
#include "ui/uAncestor.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class TColorBox;
class TMyHighlighter;
class TdmHighlighters;

struct TExtSettingsHooks {
    // Runs after the working copies were applied to the live settings.
    std::function<void()> Applied;
    // Registers the checked masks of one language with the desktop (after the user agreed).
    std::function<void(TMyHighlighter &entry)> RegisterExtensions;
    std::function<void(const QString &topic)> Help;
};

class TfrmExtSettings : public TfrmAncestor {
    Q_OBJECT
public:
    // Shows the language with registry index `language` first.
    TfrmExtSettings(TdmHighlighters &dm, int language, TExtSettingsHooks hooks, QWidget *parent = nullptr);

    TMyHighlighter *SelectedEntry() const;
    void SelectLanguage(int index);
    void SelectAttribute(int index);
    void SelectExtension(int index);
    // Applies every working copy, runs the Applied hook, disables "Apply".
    void Apply();
    // The help topic of the page shown.
    QString HelpTopic() const;

    enum TPage { pgColors, pgExtensions, pgCompile, pgCommands, pgExtended };

    QListWidget *lbLanguages = nullptr;
    QTabWidget *pcExt = nullptr;
    QWidget *tsExtended = nullptr;
    // Colours
    QListWidget *lbAttributes = nullptr;
    TColorBox *ccbForeground = nullptr, *ccbBackground = nullptr;
    QCheckBox *cbBold = nullptr, *cbItalic = nullptr, *cbUnderline = nullptr, *cbSmartHighlighting = nullptr;
    // Extensions
    QLineEdit *edtFilterName = nullptr, *edtCurrentExtension = nullptr;
    QListWidget *lbExtensions = nullptr;
    QPushButton *bbtnNewExtension = nullptr, *bbtnDeleteExtension = nullptr;
    QCheckBox *cbRegisterWithMe = nullptr;
    QPushButton *btnSetAllCurrentToRegister = nullptr, *btnSetAllOfAllToRegister = nullptr;
    // Compile and run
    QLineEdit *edtCompile = nullptr, *edtFileToOpen = nullptr, *edtRun = nullptr, *edtLogFile = nullptr,
              *edtSpecifiedFolder = nullptr;
    QCheckBox *cbOpenAfterCompile = nullptr, *cbAutoload = nullptr;
    QButtonGroup *rgBeforeCompile = nullptr, *rgWorkingDirectory = nullptr;
    // Commands
    QTabWidget *pcCommands = nullptr;
    QCheckBox *cbUseUserDefined[6] = {};
    QLineEdit *edtDescription[6] = {}, *edtCommandLine[6] = {}, *edtCommandLog[6] = {};
    QComboBox *cbAction[6] = {};
    QCheckBox *cbWaitForEnd[6] = {};
    // Extended
    QButtonGroup *rgSQLDialect = nullptr;
    QPushButton *btnRegister = nullptr, *bbtnOk = nullptr, *bbtnCancel = nullptr, *bbtnApply = nullptr,
                *bbtnHelp = nullptr;

protected:
    void accept() override;

private:
    void FormCreate();
    QWidget *buildColors();
    QWidget *buildExtensions();
    QWidget *buildCompile();
    QWidget *buildCommands();
    QWidget *buildExtended();
    void showAttribute();
    void showExtension();
    void colorChange();
    void extensionChange();
    void edtCurrentExtensionExit();
    void bbtnNewExtensionClick();
    void bbtnDeleteExtensionClick();
    void btnSetAllCurrentToRegisterClick();
    void btnSetAllOfAllToRegisterClick();
    void compileChange();
    void commandsChange();
    void rgSQLDialectClick();
    void btnRegisterClick();
    void edited();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TdmHighlighters &m_dm;
    TExtSettingsHooks m_hooks;
    bool m_loading = true;
};
