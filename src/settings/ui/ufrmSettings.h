#pragma once
// The settings dialog: a tree of pages on the left, the page on the right, OK, Cancel, Apply and
// Help. It edits the settings in memory; the caller applies them to the open documents and windows.
#include "ui/uAncestor.h"

#include <QList>
#include <QPair>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TColorBox;
class TNumEdit;

// What the dialog needs of the program around it.
struct TSettingsDialogHooks {
    // The languages of the default-highlighter list: name and ID, in registry order.
    QList<QPair<QString, quint16>> Languages;
    // Runs after the values were stored: the open documents and windows take them.
    std::function<void()> Applied;
    // The two registration buttons of the System page (after the user agreed).
    std::function<void()> RegisterContextMenu;
    std::function<void()> RegisterProjectExtension;
    // Opens a help topic.
    std::function<void(const QString &topic)> Help;
};

class TfrmSettings : public TfrmAncestor {
    Q_OBJECT
public:
    // Page numbers the tree nodes carry.
    enum TPage { pgCursor = 0, pgTabLimits = 1, pgHighlighterClipboard = 2, pgColors = 3, pgSystem = 4,
                 pgDBPlugins = 5, pgNews = 6, pgGutterPages = 7, pgOther = 8, pgEditor = 9, pgFormat = 10 };

    explicit TfrmSettings(TSettingsDialogHooks hooks, QWidget *parent = nullptr);

    // Selects the first tree node with exactly this text.
    void SetActiveNode(const QString &text);
    int CurrentPage() const;
    // Loads every control from the settings and brings the dependent controls up to date.
    void ReadValues();
    // Checks every number field, then stores the controls into the settings and runs the
    // Applied hook. A field that does not hold a number in its range is reported and nothing is
    // stored; returns false then.
    bool Apply();

    QPushButton *bbtnApply = nullptr, *bbtnOk = nullptr, *bbtnCancel = nullptr, *bbtnHelp = nullptr;
    QTreeWidget *tvPages = nullptr;
    QStackedWidget *pcSettings = nullptr;
    // Cursor
    QButtonGroup *rgInsertCaret = nullptr, *rgOverwriteCaret = nullptr;
    QCheckBox *cbFindTextAtCursor = nullptr;
    // Tab key and limits
    QCheckBox *cbSmartTabs = nullptr;
    TNumEdit *edtTabSize = nullptr, *edtCharsPerLine = nullptr;
    QSpinBox *seMaxUndo = nullptr, *seMaxLeftChar = nullptr;
    // Highlighter and clipboard
    QComboBox *cbDefaultHighlighter = nullptr;
    QCheckBox *cbUseClipboardViewer = nullptr, *cbAcceptGlobalClipboard = nullptr, *cbAllowDuplicities = nullptr;
    QLabel *lblMaxRecords = nullptr;
    QSpinBox *seMaxRecords = nullptr;
    // Colours
    TColorBox *ccbDefaultFore = nullptr, *ccbDefaultBack = nullptr, *ccbSelectedFore = nullptr,
              *ccbSelectedBack = nullptr, *ccbGutterColor = nullptr, *ccbRightEdgeColor = nullptr;
    // System
    QCheckBox *cbOneInstance = nullptr, *cbBeepWhenDone = nullptr, *cbInsertIntoLastRecentlyUsed = nullptr;
    QPushButton *btnRegister = nullptr, *btnRegisterProjectExtension = nullptr;
    // Database plug-ins
    QCheckBox *cbLoadPluginsAutomatically = nullptr, *cbShowToolBar = nullptr, *cbAutoCallUnExpand = nullptr;
    QLineEdit *edtDBSeparator = nullptr, *edtSGSeparator = nullptr, *edtDateTimeFormat = nullptr;
    QCheckBox *cbDBSeparatorEOF = nullptr, *cbSGSeparatorEOF = nullptr;
    // News
    QComboBox *cbNewsLanguage = nullptr;
    QButtonGroup *rgInterval = nullptr, *rgWhenCheck = nullptr;
    QLabel *lblLastSeenValue = nullptr;
    QCheckBox *cbUseProxy = nullptr;
    QLineEdit *edtProxyServer = nullptr, *edtProxyPort = nullptr, *edtProxyUsername = nullptr,
              *edtProxyPassword = nullptr;
    // Gutter and file pages
    QCheckBox *cbGutterVisible = nullptr, *cbGutterAutosize = nullptr, *cbLeadingZeros = nullptr,
              *cbShowLineNumbers = nullptr, *cbZeroStart = nullptr;
    TNumEdit *edtDigitCount = nullptr;
    QButtonGroup *rgTabStyle = nullptr, *rgPosition = nullptr;
    QGroupBox *gbPosition = nullptr;
    QCheckBox *cbMultiline = nullptr, *cbRaggedRight = nullptr;
    // Other
    QCheckBox *cbShowWritedText = nullptr, *cbGlobalBlock = nullptr, *cbEnhancedHomeKey = nullptr,
              *cbAutosizeMaxLeftChar = nullptr, *cbDefaultAllFiles = nullptr, *cbAutoIndent = nullptr,
              *cbDragDrop = nullptr, *cbHalfPageScroll = nullptr, *cbLoadLastOpened = nullptr,
              *cbFullPathInReopen = nullptr;
    // Format
    QButtonGroup *rgLineEndFormat = nullptr;
    QCheckBox *cbNewUtf8Bom = nullptr;

protected:
    void accept() override;

private:
    void FormCreate();
    QWidget *addPage(int number, const char *title, const char *text = nullptr);
    void tvPagesChange(QTreeWidgetItem *node);
    void cbUseProxyClick();
    void cbUseClipboardViewerClick();
    void rgTabStyleClick();
    void rgPositionClick();
    void cbMultilineClick();
    void btnRegisterClick();
    void btnRegisterProjectExtensionClick();
    void changed();
    void watch(QWidget *root);

    TSettingsDialogHooks m_hooks;
    bool m_loading = false;
};
