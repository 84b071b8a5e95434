#include "support/MainWindowFixture.h"

#include <QApplication>

QStringList MainWindowFixture::InitialSettings() const
{
    // The code page is fixed too: without it the first start takes the test machine's locale.
    return {QStringLiteral("System/AskForProjReg=0"), QStringLiteral("News/FirstTime=0"), QStringLiteral("Czech/CodePage=0")};
}

void MainWindowFixture::SetUp()
{
    const QStringList settings = InitialSettings();
    if (!settings.isEmpty()) Dir.WriteSettings(settings);
    CreateWindow();
}

void MainWindowFixture::CreateWindow()
{
    Window = std::make_unique<TfrmTavlen>(Params());
    if (Activate()) Window->FormActivate();
}

bool MainWindowFixture::CloseWindow()
{
    return Window->close();
}

void MainWindowFixture::TearDown()
{
    Window.reset();
    EXPECT_EQ(Prompts->PendingAnswers(), 0) << "answers queued but never asked for";
}
