// The settings dialogs in the running window: the dependent controls, what Apply stores and applies,
// the refused number fields, and the extension settings' working copies.
#include "document/uDocument.h"
#include "app/uDocuments.h"
#include "clipboard/ui/uClipboardCommands.h"
#include "app/uFiles.h"
#include "settings/ui/uSettingsDialogCommands.h"
#include "clipboard/uClipboards.h"
#include "editor/uEnhancedSynEdit.h"
#include "highlighters/udmHighlighters.h"
#include "settings/uSettings.h"
#include "settings/ui/uColorBox.h"
#include "settings/ui/ufrmExtSettings.h"
#include "settings/ui/ufrmSettings.h"
#include "support/MainWindowFixture.h"
#include "support/WhenModal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QFocusEvent>

#include "ui/uNumEdit.h"

namespace {

class SettingsDialogs : public MainWindowFixture {
protected:
    TSettingsDialogCommands &commands() { return *SettingsDialogCommands(); }
    // Runs the settings dialog on `page` and acts on it while it is shown.
    void withSettings(int page, std::function<void(TfrmSettings &)> act)
    {
        // WhenModal runs the callback once the dialog is shown. The callback rejects the dialog if
        // act left it open, so ShowSettings can return. ran, checked after ShowSettings, catches a
        // dialog that never appeared.
        bool ran = false;
        WhenModal<TfrmSettings>([&](TfrmSettings &d) {
            act(d);
            ran = true;
            if (d.isVisible()) d.reject();
        });
        commands().ShowSettings(page);
        EXPECT_TRUE(ran);
    }
    void withExtSettings(std::function<void(TfrmExtSettings &)> act)
    {
        bool ran = false;
        // Same pattern for the extension settings, opened through their menu command.
        WhenModal<TfrmExtSettings>([&](TfrmExtSettings &d) {
            act(d);
            ran = true;
            if (d.isVisible()) d.reject();
        });
        commands().actExtensionsSettingsExecute();
        EXPECT_TRUE(ran);
    }
    // click() rather than setChecked, so the handlers for a user's click run.
    static void click(QButtonGroup *group, int id) { group->button(id)->click(); }
};

} // namespace

TEST_F(SettingsDialogs, MenuHoldsTheCommandsAboveSaveSettingsNow)
{
    QStringList names;
    // Separators are skipped, and the first four commands must appear in exactly this order.
    for (QAction *a : Window->Menu(TMainMenu::Settings)->actions())
        if (!a->isSeparator()) names << a->objectName();
    EXPECT_EQ(names.mid(0, 4),
              (QStringList{"actSettings", "actExtensionsSettings", "actChangeFontDialog", "actSaveSettingsNow"}));
}

TEST_F(SettingsDialogs, OpensOnTheRequestedPageWithApplyDisabled)
{
    // Page −1 opens the default page, the editor. Apply stays disabled until something changes.
    withSettings(-1, [](TfrmSettings &d) {
        EXPECT_EQ(d.CurrentPage(), TfrmSettings::pgEditor);
        EXPECT_FALSE(d.bbtnApply->isEnabled());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Settings"));
    });
    // The first-start news question opens the news page.
    withSettings(0, [](TfrmSettings &d) { EXPECT_EQ(d.CurrentPage(), TfrmSettings::pgNews); });
    // Every tree node shows the page it names.
    withSettings(-1, [](TfrmSettings &d) {
        // Pages are chosen by the text of their tree node.
        d.SetActiveNode(QStringLiteral("Tab key & Limits"));
        EXPECT_EQ(d.CurrentPage(), TfrmSettings::pgTabLimits);
        d.SetActiveNode(QStringLiteral("Database Plug-ins"));
        EXPECT_EQ(d.CurrentPage(), TfrmSettings::pgDBPlugins);
    });
}

TEST_F(SettingsDialogs, DependentControlsFollowTheirSwitches)
{
    withSettings(-1, [](TfrmSettings &d) {
        // "Buttons" puts the tabs at the top and locks the position; "Tabs" frees it again.
        click(d.rgPosition, 1);
        // Position 1 was chosen first, so the reset to 0 by "Buttons" can be seen.
        click(d.rgTabStyle, 1);
        EXPECT_EQ(d.rgPosition->checkedId(), 0);
        EXPECT_FALSE(d.gbPosition->isEnabled());
        EXPECT_TRUE(d.cbMultiline->isEnabled());
        click(d.rgTabStyle, 0);
        EXPECT_TRUE(d.gbPosition->isEnabled());
        // "Right" needs several rows; without them the tabs go back to the top.
        d.cbMultiline->setChecked(false);
        click(d.rgPosition, 3);
        EXPECT_TRUE(d.cbMultiline->isChecked());
        EXPECT_TRUE(d.cbRaggedRight->isEnabled());
        d.cbMultiline->click();
        EXPECT_EQ(d.rgPosition->checkedId(), 0);
        EXPECT_FALSE(d.cbRaggedRight->isEnabled());
        // Proxy fields live only with "Use proxy", and look greyed without it.
        if (d.cbUseProxy->isChecked()) d.cbUseProxy->click();
        // The box was switched off above if it was on, so all four fields must be disabled
        // whatever the stored settings held.
        for (QLineEdit *e : {d.edtProxyServer, d.edtProxyPort, d.edtProxyUsername, d.edtProxyPassword})
            EXPECT_FALSE(e->isEnabled());
        EXPECT_EQ(d.edtProxyPassword->echoMode(), QLineEdit::Password);
        d.cbUseProxy->click();
        EXPECT_TRUE(d.edtProxyServer->isEnabled());
        // The clipboard's options only with the feature.
        if (d.cbUseClipboardViewer->isChecked()) d.cbUseClipboardViewer->click();
        EXPECT_FALSE(d.seMaxRecords->isEnabled());
        EXPECT_FALSE(d.cbAllowDuplicities->isEnabled());
        d.cbUseClipboardViewer->click();
        EXPECT_TRUE(d.seMaxRecords->isEnabled());
        // The changes above have enabled Apply.
        EXPECT_TRUE(d.bbtnApply->isEnabled());
    });
}

TEST_F(SettingsDialogs, ApplyStoresTheValuesAndTheDocumentsTakeThem)
{
    // A document and the clipboards exist, so the applied values can be checked on an editor and
    // on the clipboard list.
    Documents()->NewFile();
    ClipboardCommands()->CreateClipboards();
    withSettings(-1, [](TfrmSettings &d) {
        d.edtTabSize->setText(QStringLiteral("7"));
        d.edtCharsPerLine->setText(QStringLiteral("100"));
        click(d.rgInsertCaret, 3);
        d.cbDefaultHighlighter->setCurrentIndex(0); // "No highlighter"
        d.seMaxRecords->setValue(7);
        click(d.rgTabStyle, 1);
        // A fresh settings file: new documents get LF and no UTF-8 mark.
        EXPECT_EQ(d.rgLineEndFormat->checkedId(), 1);
        EXPECT_FALSE(d.cbNewUtf8Bom->isChecked());
        EXPECT_FALSE(d.cbNewUtf8Bom->text().isEmpty());
        click(d.rgLineEndFormat, 0);
        d.cbNewUtf8Bom->click();
        // Apply stores and applies at once, then disables itself again. withSettings then rejects
        // the dialog, which must not undo what Apply stored.
        d.bbtnApply->click();
        EXPECT_FALSE(d.bbtnApply->isEnabled());
    });
    // Besides the stored values, the open editor and the clipboards must show them applied. Tab
    // style 1, the buttons chosen above, shows as documentMode on the document tabs.
    const TSettings &s = Settings();
    EXPECT_EQ(s.Editor.TabWidth, 7);
    EXPECT_EQ(s.Editor.RightEdge, 100);
    EXPECT_EQ(s.Editor.InsertCaret, 3);
    EXPECT_EQ(s.DefaultID, NoHighlighterID);
    EXPECT_EQ(s.Editor.ClipboardViewer.MaxRecord, 7);
    EXPECT_EQ(s.Editor.FilePageControl.Style, 1);
    EXPECT_EQ(s.DefaultLineEndFormat, 0);
    EXPECT_TRUE(s.NewUtf8FilesWithBom);
    EXPECT_EQ(Documents()->Editor(0)->TabWidth(), 7);
    EXPECT_EQ(ClipboardCommands()->Clipboards()->MaxStringsCount(), 7);
    EXPECT_TRUE(DocumentTabs()->documentMode());
}

// One refused input: the instance's name, the number field's object name and the text typed into
// it.
struct BadNumber {
    const char *Name;
    const char *Field; // object name of the number field
    const char *Text;
};

class RefusedNumbers : public SettingsDialogs, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(RefusedNumbers, ShowTheConversionErrorKeepTheDialogAndChangeNothing)
{
    const TSettings before = Settings();
    bool stillOpen = false;
    withSettings(-1, [&](TfrmSettings &d) {
        // Changes before and after the bad field: none of them may be stored.
        click(d.rgInsertCaret, 2);
        d.cbGutterVisible->setChecked(!d.cbGutterVisible->isChecked());
        d.cbDefaultAllFiles->setChecked(!d.cbDefaultAllFiles->isChecked());
        d.findChild<TNumEdit *>(QLatin1String(GetParam().Field))->setText(QLatin1String(GetParam().Text));
        // OK must refuse the input, so the dialog stays visible, and withSettings rejects it
        // afterwards.
        d.bbtnOk->click();
        stillOpen = d.isVisible();
    });
    EXPECT_TRUE(stillOpen);
    // Exactly one message, starting with the typed text in single quotes.
    ASSERT_EQ(Prompts->Messages().size(), 1);
    EXPECT_TRUE(Prompts->Messages()[0].startsWith(QStringLiteral("'") + QLatin1String(GetParam().Text) +
                                                  QStringLiteral("' is not a valid integer value")))
        << Prompts->Messages()[0].toStdString();
    const TSettings &s = Settings();
    EXPECT_EQ(s.Editor.InsertCaret, before.Editor.InsertCaret);
    EXPECT_EQ(s.Editor.Gutter.Visible, before.Editor.Gutter.Visible);
    EXPECT_EQ(s.System.DefaultAllFiles, before.System.DefaultAllFiles);
    EXPECT_EQ(s.Editor.TabWidth, before.Editor.TabWidth);
}

// Refused inputs: hexadecimal "FF" for the tab size, 0 and 81, an empty field, 0 characters per
// line and a letter for the digit count. The last argument names each instance after Name.
INSTANTIATE_TEST_SUITE_P(Fields, RefusedNumbers,
                         ::testing::Values(BadNumber{"TabSizeHex", "edtTabSize", "FF"},
                                           BadNumber{"TabSizeZero", "edtTabSize", "0"},
                                           BadNumber{"TabSizeTooBig", "edtTabSize", "81"},
                                           BadNumber{"TabSizeEmpty", "edtTabSize", ""},
                                           BadNumber{"CharsPerLineZero", "edtCharsPerLine", "0"},
                                           BadNumber{"DigitsLetters", "edtDigitCount", "A"}),
                         [](const ::testing::TestParamInfo<BadNumber> &test) { return std::string(test.param.Name); });

TEST_F(SettingsDialogs, ColourBoxesOfferNamesSystemColoursNoneAndACustomColour)
{
    withSettings(-1, [this](TfrmSettings &d) {
        TColorBox *box = d.ccbDefaultBack;
        EXPECT_GE(box->findText(QStringLiteral("Red")), 0);
        EXPECT_GE(box->findText(QStringLiteral("Window")), 0);
        EXPECT_GE(box->findText(QStringLiteral("None")), 0);
        // A custom colour: the chooser's 0xRRGGBB is kept as 0x00BBGGRR.
        Prompts->Answer(0x123456u);
        box->setCurrentIndex(box->findText(QStringLiteral("Custom...")));
        // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick
        // would; the chooser then gets the reply set on Prompts just before.
        Q_EMIT box->activated(box->currentIndex());
        EXPECT_EQ(box->Selected(), 0x563412);
        // Cancelling the chooser keeps the colour.
        Prompts->Answer(QVariant());
        box->setCurrentIndex(box->findText(QStringLiteral("Custom...")));
        Q_EMIT box->activated(box->currentIndex());
        EXPECT_EQ(box->Selected(), 0x563412);
        // OK stores the chosen colour as the editor's default background.
        d.bbtnOk->click();
    });
    EXPECT_EQ(EditorSettings().DefaultBack, 0x563412);
}

TEST_F(SettingsDialogs, ProxyPasswordGoesToTheStoreNotTheSettingsFile)
{
    withSettings(0, [](TfrmSettings &d) {
        // Use proxy is switched on only if it is off, since the password field is disabled without
        // it.
        if (!d.cbUseProxy->isChecked()) d.cbUseProxy->click();
        d.edtProxyPassword->setText(QStringLiteral("s3cret"));
        d.bbtnOk->click();
    });
    // Saving now writes the settings file, whose text must hold neither the password nor its key.
    Window->Actions()[QStringLiteral("actSaveSettingsNow")].Execute();
    EXPECT_FALSE(Dir.Read(QStringLiteral("Settings/Tavlen.ini")).contains("s3cret"));
    EXPECT_FALSE(Dir.Read(QStringLiteral("Settings/Tavlen.ini")).contains("ProxyPassword"));
}

TEST_F(SettingsDialogs, ChangeFontReachesEveryDocument)
{
    Documents()->NewFile();
    // The font dialog's reply is a map with the family and the size.
    Prompts->Answer(QVariantMap{{QStringLiteral("Family"), QStringLiteral("DejaVu Serif")}, {QStringLiteral("Size"), 15}});
    Window->Actions()[QStringLiteral("actChangeFontDialog")].Execute();
    EXPECT_EQ(EditorSettings().FontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(EditorSettings().FontSize, 15);
    // The font reaches the open editor as well as the settings.
    EXPECT_EQ(Documents()->Editor(0)->Font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Documents()->Editor(0)->Font().pointSize(), 15);
    // Cancelling changes nothing.
    Prompts->Answer(QVariant());
    // An empty reply stands for Cancel.
    Window->Actions()[QStringLiteral("actChangeFontDialog")].Execute();
    EXPECT_EQ(EditorSettings().FontSize, 15);
}

// ------------------------------------------------------------------ extension settings

TEST_F(SettingsDialogs, ColourChangeAndCancelChangesNothing)
{
    TdmHighlighters *dm = dmHighlighters();
    const TColor before = dm->Entry(0)->Highlighter()->Attributes()[0].Foreground;
    // A colour sure to differ from the current one.
    const TColor other = before == 0x0000FF ? 0x00FF00 : 0x0000FF;
    withExtSettings([&](TfrmExtSettings &d) {
        d.SelectLanguage(0);
        d.SelectAttribute(0);
        d.ccbForeground->SetSelected(other);
        // ColorChanged is emitted as a user's choice would be; the dialog takes it into its
        // working copy and enables Apply.
        Q_EMIT d.ccbForeground->ColorChanged(other);
        EXPECT_TRUE(d.bbtnApply->isEnabled());
        // Cancel drops the working copy, so the highlighter keeps its colour.
        d.reject();
    });
    EXPECT_EQ(dm->Entry(0)->Highlighter()->Attributes()[0].Foreground, before);
    withExtSettings([&](TfrmExtSettings &d) {
        d.SelectLanguage(0);
        d.SelectAttribute(0);
        // The dialog reopens with the highlighter's colour, not the cancelled one.
        EXPECT_EQ(d.ccbForeground->Selected(), before);
        // With OK it sticks.
        d.ccbForeground->SetSelected(other);
        Q_EMIT d.ccbForeground->ColorChanged(other);
        d.bbtnOk->click();
    });
    EXPECT_EQ(dm->Entry(0)->Highlighter()->Attributes()[0].Foreground, other);
}

TEST_F(SettingsDialogs, NewMaskReachesTheFiltersAndNewFiles)
{
    TdmHighlighters *dm = dmHighlighters();
    // Object Pascal is looked up by name, since its index depends on the highlighter list.
    int pascal = -1;
    for (int i = 0; i < dm->Count(); ++i)
        if (dm->Entry(i)->LanguageName() == QLatin1String("Object Pascal")) pascal = i;
    ASSERT_GE(pascal, 0);
    withExtSettings([&](TfrmExtSettings &d) {
        d.SelectLanguage(pascal);
        d.pcExt->setCurrentIndex(TfrmExtSettings::pgExtensions);
        // A new mask starts as "*.*", and selectAll lets the typed text replace it.
        d.bbtnNewExtension->click();
        EXPECT_EQ(d.edtCurrentExtension->text(), QStringLiteral("*.*"));
        d.edtCurrentExtension->selectAll();
        QTest::keyClicks(d.edtCurrentExtension, QStringLiteral("*.f|o;o"));
        // The filter separators cannot be typed.
        EXPECT_EQ(d.edtCurrentExtension->text(), QStringLiteral("*.foo"));
        d.bbtnOk->click();
    });
    // After OK the mask reaches the file dialog filter, and a file matching it gets the Pascal
    // highlighter.
    EXPECT_TRUE(Files()->DialogFilter().contains(QStringLiteral("*.foo")));
    EXPECT_EQ(dm->GetHighlighterForFile(Dir.File(QStringLiteral("x.foo")), true), dm->Entry(pascal)->Highlighter());
}

TEST_F(SettingsDialogs, MasksKeepAtLeastOneAndAnEmptyMaskBecomesAllFiles)
{
    withExtSettings([&](TfrmExtSettings &d) {
        d.SelectLanguage(0);
        d.pcExt->setCurrentIndex(TfrmExtSettings::pgExtensions);
        // Work is the entry's working copy, which the dialog edits.
        TMyHighlighter *e = d.SelectedEntry();
        while (e->Work.Extensions.size() > 1) d.bbtnDeleteExtension->click();
        // After deleting down to one mask, one more delete is refused with a message, and the last
        // mask is kept.
        d.bbtnDeleteExtension->click();
        EXPECT_EQ(e->Work.Extensions.size(), 1);
        EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("You cannot delete all extensions.")});
        d.edtCurrentExtension->setFocus();
        d.edtCurrentExtension->selectAll();
        QTest::keyClick(d.edtCurrentExtension, Qt::Key_Delete);
        // The field is cleared and two blanks are typed, which leaves a mask with nothing in it.
        QTest::keyClicks(d.edtCurrentExtension, QStringLiteral("  "));
        // Leaving the field (the offscreen dialog never has the focus itself).
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        // On focus-out the blank mask becomes "*.*", both in the field and in the working copy.
        QApplication::sendEvent(d.edtCurrentExtension, &leave);
        EXPECT_EQ(d.edtCurrentExtension->text(), QStringLiteral("*.*"));
        EXPECT_EQ(e->Work.Extensions[0].Mask, QStringLiteral("*.*"));
    });
}

TEST_F(SettingsDialogs, SqlDocumentOpensTheSqlLanguageWithItsExtendedPage)
{
    Dir.Write(QStringLiteral("q.sql"), "select 1;\n");
    // Opening q.sql makes its language the current one, so the dialog opens on it.
    ASSERT_TRUE(Window->OpenOrSwitchFile(Dir.File(QStringLiteral("q.sql"))));
    withExtSettings([](TfrmExtSettings &d) {
        EXPECT_TRUE(d.SelectedEntry()->Extended());
        // The extended page is visible only for an extended language; selecting language 0 hides
        // it.
        EXPECT_TRUE(d.pcExt->isTabVisible(TfrmExtSettings::pgExtended));
        d.pcExt->setCurrentIndex(TfrmExtSettings::pgExtended);
        // The help topic follows the page shown.
        EXPECT_EQ(d.HelpTopic(), QStringLiteral("Rozšířené_nastavení.htm"));
        d.SelectLanguage(0);
        EXPECT_FALSE(d.pcExt->isTabVisible(TfrmExtSettings::pgExtended));
    });
}

TEST_F(SettingsDialogs, EnabledUserCommandShowsInTheCompileMenuAfterOk)
{
    Dir.Write(QStringLiteral("a.pas"), "begin end.\n");
    ASSERT_TRUE(Window->OpenOrSwitchFile(Dir.File(QStringLiteral("a.pas"))));
    withExtSettings([](TfrmExtSettings &d) {
        d.pcExt->setCurrentIndex(TfrmExtSettings::pgCommands);
        // setText does not emit textEdited, so the test emits it for slot 1's fields; the dialog
        // then takes the text as a user's edit.
        d.cbUseUserDefined[1]->setChecked(true);
        d.edtDescription[1]->setText(QStringLiteral("Lint it"));
        Q_EMIT d.edtDescription[1]->textEdited(QStringLiteral("Lint it"));
        d.edtCommandLine[1]->setText(QStringLiteral("true"));
        Q_EMIT d.edtCommandLine[1]->textEdited(QStringLiteral("true"));
        d.bbtnOk->click();
    });
    // UpdateAll refreshes which actions are visible before the menu is read.
    Window->Actions().UpdateAll();
    bool shown = false;
    // The user command shows under its description and must be visible.
    for (QAction *a : Window->Menu(TMainMenu::Compile)->actions())
        if (a->text().contains(QStringLiteral("Lint it")) && a->isVisible()) shown = true;
    EXPECT_TRUE(shown);
}
