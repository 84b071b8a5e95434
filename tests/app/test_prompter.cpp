// The silent prompter: what a question gets when nobody is there to answer it (tavlen-script
// --editor, and every program or test before a prompter is installed).
#include "core/uPrompter.h"

#include <gtest/gtest.h>

namespace {

TEST(SilentPrompter, AQuestionGetsTheAnswerThatChangesNothing)
{
    struct Case {
        const char *Name;
        TMsgDlgButtons Buttons;
        int Answer;
    };
    const Case cases[] = {
        // "Save the changes?": No would drop them, Cancel keeps them and stops what asked.
        {"Yes/No/Cancel", mbYesNoCancel, mrCancel},
        {"Yes/No", mbYesNo, mrNo},
        {"OK/Cancel", mbOKCancel, mrCancel},
        {"Retry/Cancel", mbRetry | mbCancel, mrCancel},
        {"Abort/Retry/Ignore", mbAbort | mbRetry | mbIgnore, mrAbort},
        {"OK", mbOK, mrOk},
        {"a message without buttons", 0, mrOk},
        // Never a button the box does not offer.
        {"Retry/Ignore", mbRetry | mbIgnore, mrNone},
        {"Yes/Yes to all", mbYes | mbYesToAll, mrNone},
    };
    TSilentPrompter prompter;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SilentAnswer(c.Buttons), c.Answer);
        EXPECT_EQ(prompter.MessageDlg(QStringLiteral("Question?"), TMsgDlgType::Confirmation, c.Buttons), c.Answer);
    }
}

TEST(SilentPrompter, InputBoxesAndFileDialogsAreCancelledAndLeaveTheValue)
{
    TSilentPrompter prompter;
    QString value = QStringLiteral("kept");
    EXPECT_FALSE(prompter.InputQuery(QStringLiteral("Name"), QStringLiteral("Name?"), value));
    EXPECT_EQ(value, QStringLiteral("kept"));
    EXPECT_EQ(prompter.InputBox(QStringLiteral("Name"), QStringLiteral("Name?"), QStringLiteral("default")),
              QStringLiteral("default"));
    TFileDialogOptions options;
    options.FileName = QStringLiteral("a.txt");
    EXPECT_TRUE(prompter.OpenFiles(options).isEmpty());
    EXPECT_TRUE(prompter.SaveFile(options).isEmpty());
    EXPECT_TRUE(prompter.SelectDirectory(QStringLiteral("Folder"), QStringLiteral("/tmp")).isEmpty());
    quint32 rgb = 0x123456;
    EXPECT_FALSE(prompter.ChooseColor(QStringLiteral("Colour"), rgb));
    EXPECT_EQ(rgb, 0x123456u);
}

// A program that installed no prompter asks nobody.
TEST(SilentPrompter, IsThePrompterUntilAnotherIsInstalled)
{
    std::unique_ptr<TPrompter> installed = InstallPrompter(nullptr);
    EXPECT_EQ(Prompter().Confirm(QStringLiteral("Save the changes?")), mrCancel);
    InstallPrompter(std::move(installed));
}

} // namespace
