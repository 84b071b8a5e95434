// The OK and Cancel of the program's dialogs, tried as a user tries them: every visible button has
// its caption, and the real OK button, clicked, closes its dialog accepted (Cancel: rejected).
// One table of dialogs, one test.
#include "projects/ui/ufrmProjectSettings.h"
#include "projects/ui/ufrmProjectsCommands.h"
#include "projects/ui/ufrmToDoList.h"
#include "resources/uMessages.h"
#include "support/WhenModal.h"
#include "tools/ui/uViewDialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct TDialogCase {
    const char *Name;
    std::function<std::unique_ptr<QDialog>()> Make; // the dialog as its command makes it, ready to show
};

const std::vector<TDialogCase> &dialogCases()
{
    static const std::vector<TDialogCase> cases = {
        {"Go to line", [] { return std::make_unique<TfrmGoToLine>(12); }},
        {"Window list",
         [] {
             return std::make_unique<TfrmWindowList>(QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")},
                                                     QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")}, 1);
         }},
        {"Project settings",
         [] { return std::make_unique<TfrmProjectSettings>(QList<THighlighterChoice>{{QStringLiteral("C++"), 1}}); }},
        {"Project's commands", [] { return std::make_unique<TfrmProjectsCommands>(); }},
        {"Command properties", [] { return std::make_unique<TfrmCommandProperties>(); }},
        {"To-do item",
         [] {
             auto dialog = std::make_unique<TfrmToDoItem>();
             // An item without text is refused (the dialog says so and stays open).
             dialog->mmText->setPlainText(QStringLiteral("Write the tests"));
             return dialog;
         }},
    };
    return cases;
}

QString describe(const QAbstractButton *b)
{
    return QString::fromLatin1(b->metaObject()->className()) + u' ' +
           (b->objectName().isEmpty() ? QStringLiteral("(unnamed)") : b->objectName());
}

} // namespace

TEST(DialogButtons, EveryVisibleButtonHasACaptionAndTheRealOkAndCancelCloseTheDialog)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    for (const TDialogCase &c : dialogCases()) {
        for (const bool pressOk : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (pressOk ? ", OK" : ", Cancel"));
            const std::unique_ptr<QDialog> dialog = c.Make();
            bool shown = false;
            WhenModal<QDialog>([&](QDialog &d) {
                shown = true;
                EXPECT_EQ(&d, dialog.get());
                QStringList uncaptioned;
                QList<QPushButton *> oks, cancels;
                for (QAbstractButton *b : d.findChildren<QAbstractButton *>()) {
                    if (!b->isVisible()) continue;
                    if (b->text().trimmed().isEmpty()) uncaptioned << describe(b);
                    auto *push = qobject_cast<QPushButton *>(b);
                    if (push && push->text() == Msg(msg::ButtonOK)) oks << push;
                    if (push && push->text() == Msg(msg::ButtonCancel)) cancels << push;
                }
                EXPECT_TRUE(uncaptioned.isEmpty()) << "buttons without a caption: " << uncaptioned.join(u", ").toStdString();
                if (oks.size() != 1 || cancels.size() != 1) {
                    ADD_FAILURE() << "one OK and one Cancel expected, found " << oks.size() << " and " << cancels.size();
                    d.done(-1);
                    return;
                }
                EXPECT_TRUE(oks[0]->isDefault()) << "Enter presses OK";
                QPushButton *button = pressOk ? oks[0] : cancels[0];
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
                if (d.isVisible()) {
                    ADD_FAILURE() << "the click left the dialog open";
                    d.done(-1);
                }
            });
            const int result = dialog->exec();
            EXPECT_TRUE(shown) << "the dialog never became the modal window";
            EXPECT_EQ(result, pressOk ? int(QDialog::Accepted) : int(QDialog::Rejected));
            EXPECT_FALSE(dialog->isVisible());
        }
    }
}
