// Registration from the settings dialogs and the first-start question, in temporary XDG folders.
#include "settings/ui/uSettingsDialogCommands.h"
#include "desktop/XdgScope.h"
#include "highlighters/udmHighlighters.h"
#include "settings/ui/ufrmExtSettings.h"
#include "settings/ui/ufrmSettings.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingDesktop.h"
#include "support/WhenModal.h"

#include <QFile>
#include <QPushButton>

namespace {

// Returns the file's contents, or an empty array when it cannot be opened.
QByteArray read(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RegistrationCommands : public MainWindowFixture {
protected:
    // The temporary XDG folders and the desktop scope are members, so they exist before SetUp
    // runs. Desk->Refreshes is read as the number of desktop refreshes.
    TXdgScope Xdg;
    TDesktopScope Desk;
    QString desktopFile() const { return Xdg.DataHome() + QStringLiteral("/applications/tavlen.desktop"); }
    QString editFile() const { return Xdg.DataHome() + QStringLiteral("/applications/tavlen-edit.desktop"); }
};

class FirstStartRegistration : public RegistrationCommands {
protected:
    QStringList InitialSettings() const override
    {
        return {QStringLiteral("News/FirstTime=0"), QStringLiteral("Czech/CodePage=0")};
    }
    void SetUp() override
    {
        // The answer is queued before the base SetUp, so the question asked while the window is
        // set up is answered yes.
        Prompts->AnswerQuestion(mrYes);
        RegistrationCommands::SetUp();
    }
};

} // namespace

TEST_F(FirstStartRegistration, YesRegistersTheProjectTypeAndRefreshesTheDesktop)
{
    // The test body does nothing itself; the registration happened entirely during setup.
    EXPECT_TRUE(read(desktopFile()).contains("MimeType=application/x-tavlen-project;"));
    EXPECT_TRUE(QFile::exists(Xdg.DataHome() + QStringLiteral("/mime/packages/application-x-tavlen-project.xml")));
    EXPECT_EQ(Desk->Refreshes, 1);
}

TEST_F(RegistrationCommands, SettingsButtonsAskFirstAndRegisterOnYesOnly)
{
    // WhenModal runs the lambda once the settings dialog is shown. The first click is answered no
    // and must write nothing; the next two clicks are answered yes.
    WhenModal<TfrmSettings>([this](TfrmSettings &d) {
        Prompts->AnswerQuestion(mrNo);
        d.btnRegister->click();
        EXPECT_FALSE(QFile::exists(editFile()));
        Prompts->AnswerQuestion(mrYes);
        d.btnRegister->click();
        Prompts->AnswerQuestion(mrYes);
        d.btnRegisterProjectExtension->click();
        d.reject();
    });
    SettingsDialogCommands()->ShowSettings(-1);
    // Three questions in all, one per click, whatever the answer.
    EXPECT_EQ(Prompts->Questions().size(), 3);
    EXPECT_EQ(Prompts->Questions().value(0),
              QStringLiteral("You are about write information into the registry. Are you sure?"));
    EXPECT_TRUE(read(editFile()).contains("Name=Edit with Tavlen"));
    EXPECT_TRUE(read(desktopFile()).contains("application/x-tavlen-project"));
    EXPECT_TRUE(Prompts->Messages().isEmpty());
}

TEST_F(RegistrationCommands, WildcardMaskIsRefusedAndTheNextStillRegisters)
{
    TdmHighlighters *dm = dmHighlighters();
    WhenModal<TfrmExtSettings>([&](TfrmExtSettings &d) {
        // Every extension is unticked first, so only the two set on the first entry are
        // registered.
        for (const auto &e : dm->List())
            for (TExtensionRecord &x : e->Work.Extensions) x.Register = false;
        TMyHighlighter *e = dm->Entry(0);
        // "*.*" must be refused with exactly one message, while "*.zzqx" still registers.
        e->Work.Extensions = {{QStringLiteral("*.*"), true}, {QStringLiteral("*.zzqx"), true}};
        Prompts->AnswerQuestion(mrYes);
        d.btnRegister->click();
        d.reject();
    });
    SettingsDialogCommands()->actExtensionsSettingsExecute();
    EXPECT_EQ(Prompts->Messages(), QStringList{QStringLiteral("Cannot register extension: *.*")});
    const QByteArray entry = read(desktopFile());
    EXPECT_TRUE(entry.contains("application/x-tavlen-")) << entry.toStdString();
    EXPECT_TRUE(read(Xdg.ConfigHome() + QStringLiteral("/mimeapps.list")).contains("=tavlen.desktop;"));
    // A single refresh follows the button press, even though two masks were tried.
    EXPECT_EQ(Desk->Refreshes, 1);
}
