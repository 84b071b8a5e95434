// Search and replace in the main window: the commands with their state, the question before each
// replacement, select-and-search, the matching bracket, and the dialogs end to end.
#include "app/uDocuments.h"
#include "search/ui/uSearchCommands.h"
#include "editor/uEnhancedSynEdit.h"
#include "resources/uMessages.h"
#include "search/ui/dlgConfirmReplace.h"
#include "search/ui/dlgSearchText.h"
#include "settings/uSettings.h"
#include "settings/uStringSaving.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` on the first modal dialog of type T that appears (checked as the event loop runs).
template <class T>
void WhenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    auto deadline = std::make_shared<QElapsedTimer>();
    deadline->start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, deadline] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        } else if (deadline->elapsed() > 30000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog appeared";
        }
    });
    timer->start(5);
}

} // namespace

class SearchCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        m_settings = Settings();
        MainWindowFixture::SetUp();
        Search = MainWindowFixture::SearchCommands();
        Edit = Documents()->ActiveEditor();
        ASSERT_NE(Edit, nullptr);
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        Settings() = m_settings;
        StringLists() = TStringLists::Defaults();
    }
    TAction &Action(const char *name) { return Window->Actions()[QLatin1String(name)]; }
    // The dialog answered with a search text and options.
    void AnswerDialog(const QString &text, std::function<void(TSearchDialogValues &)> options = {})
    {
        Search->AskSearch = [this, text, options](TSearchDialogValues &v, bool) {
            Shown = v;
            v.SearchText = text;
            AddToHistory(v.SearchHistory, text, MaxHistoryLines);
            if (options) options(v);
            return true;
        };
    }
    // A key pressed in the edit control of the active window.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(Window.get());
        Edit->setFocus();
        Window->Actions().UpdateAll();
        QTest::keyClick(Edit, key, modifiers);
    }
    QStringList NotFoundMessages() { return Prompts->Messages().filter(Msg(msg::TextNotFound)); }

    TSearchCommands *Search = nullptr;
    TEnhancedSynEdit *Edit = nullptr;
    TSearchDialogValues Shown;

private:
    TSettings m_settings;
};

TEST_F(SearchCommands, FirstSearchCoversTheWholeTextAndSearchAgainGoesOnFromTheCaret)
{
    Edit->Lines().SetText(QStringLiteral("foo one\nfoo two\nfoo three"));
    Edit->SetCaretXY({1, 3});
    AnswerDialog(QStringLiteral("foo"));
    Action("actFind").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{1, 1}));
    EXPECT_EQ(Edit->SelText(), QStringLiteral("foo"));
    Action("actFindAgain").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{1, 2}));
    // Previous searches backwards from the caret, whatever the dialog's direction.
    Action("actFindAgainForward").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{1, 1}));
    // From the cursor: the first search starts at the caret.
    Edit->SetCaretXY({2, 2});
    AnswerDialog(QStringLiteral("foo"), [](TSearchDialogValues &v) { v.FromCursor = true; });
    Action("actFind").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{1, 3}));
    // Backwards with the whole scope: the last one.
    AnswerDialog(QStringLiteral("foo"), [](TSearchDialogValues &v) {
        v.Backwards = true;
        v.FromCursor = false;
    });
    Action("actFind").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{1, 3}));
    EXPECT_TRUE(NotFoundMessages().isEmpty());
}

TEST_F(SearchCommands, NotFoundSaysSoAndCollapsesTheSelection)
{
    Edit->Lines().SetText(QStringLiteral("alpha beta\ngamma"));
    AnswerDialog(QStringLiteral("delta"));
    Action("actFind").Execute();
    EXPECT_EQ(NotFoundMessages().size(), 1);
    EXPECT_FALSE(Edit->SelAvail());
    // A search text with a line break is refused at once.
    Prompts->Clear();
    AnswerDialog(QStringLiteral("beta\ngamma"));
    Action("actFind").Execute();
    EXPECT_EQ(NotFoundMessages().size(), 1);
    // An empty search text closes the dialog without searching and leaves Search again disabled.
    Prompts->Clear();
    Search->State().SearchText.clear();
    AnswerDialog(QString());
    Action("actFind").Execute();
    EXPECT_TRUE(Prompts->Messages().isEmpty());
    Action("actFindAgain").Update();
    EXPECT_FALSE(Action("actFindAgain").isEnabled());
}

TEST_F(SearchCommands, DialogGetsTheWordOrSingleLineSelectionAndTheHistory)
{
    Edit->Lines().SetText(QStringLiteral("alpha beta\ngamma"));
    StringLists().SearchHistory = {"one", "two", "beta"};
    struct TCase {
        const char *name;
        TBufferCoord from, to;
        const char *expected;
        bool selection;
    } cases[] = {
        {"the word at the caret", {2, 1}, {2, 1}, "alpha", false},
        {"a selection within one line", {3, 1}, {9, 1}, "pha be", true},
        {"the word at the caret with several lines selected", {8, 1}, {3, 2}, "gamma", true},
        {"no word at the caret", {6, 1}, {6, 1}, "alpha", false},
    };
    for (const TCase &c : cases) {
        Edit->SetCaretXY(c.from);
        if (c.to != c.from) Edit->SetBlockEnd(c.to);
        Search->AskSearch = [this](TSearchDialogValues &v, bool) {
            Shown = v;
            return false;
        };
        Action("actFind").Execute();
        EXPECT_EQ(Shown.SearchText, QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(Shown.SelectionAvailable, c.selection) << c.name;
    }
    // Entering the third history entry makes it the first, once.
    AnswerDialog(QStringLiteral("beta"));
    Action("actFind").Execute();
    EXPECT_EQ(StringLists().SearchHistory, (QStringList{"beta", "one", "two"}));
}

TEST_F(SearchCommands, ConfirmYesNoYesToAllReplacesThreeAsOneUndoStep)
{
    const QString text = QStringLiteral("cat a cat b\ncat c cat");
    Edit->Lines().SetText(text);
    const QString before = Edit->Text();
    QVector<int> answers{raReplace, raSkip, raReplaceAll};
    int asked = 0;
    QVector<TBufferCoord> where;
    Search->AskReplace = [&](TEnhancedSynEdit &edit, const QString &search, int line, int column) {
        EXPECT_EQ(search, QStringLiteral("cat"));
        EXPECT_EQ(edit.SelText(), QStringLiteral("cat")) << "the hit is selected while asking";
        where.push_back({column, line});
        return answers[asked++];
    };
    AnswerDialog(QStringLiteral("cat"), [](TSearchDialogValues &v) { v.ReplaceText = QStringLiteral("dog"); });
    Action("actFindAndReplace").Execute();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(where, (QVector<TBufferCoord>{{1, 1}, {7, 1}, {1, 2}}));
    EXPECT_EQ(Edit->Lines()[0], QStringLiteral("dog a cat b"));
    EXPECT_EQ(Edit->Lines()[1], QStringLiteral("dog c dog"));
    Edit->Undo();
    EXPECT_EQ(Edit->Text(), before);

    // No to every hit: nothing replaced, and no "Text not found." either.
    answers = {raSkip, raSkip, raSkip, raSkip};
    asked = 0;
    Prompts->Clear();
    Action("actFindAndReplace").Execute();
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(Edit->Text(), before);
    EXPECT_TRUE(NotFoundMessages().isEmpty());
    // Cancel stops the run; what was replaced stays.
    answers = {raReplace, raCancel};
    asked = 0;
    Action("actFindAndReplace").Execute();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Edit->Lines()[0], QStringLiteral("dog a cat b"));
    // The same text as replacement: never asked, nothing replaced.
    asked = 0;
    AnswerDialog(QStringLiteral("cat"), [](TSearchDialogValues &v) { v.ReplaceText = QStringLiteral("cat"); });
    Action("actFindAndReplace").Execute();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Edit->Lines()[0], QStringLiteral("dog a cat b"));
}

TEST_F(SearchCommands, ReplaceAllKeepsBookmarksAndPutsTheCaretAfterTheLastReplacement)
{
    QStringList lines;
    for (int i = 0; i < 50; ++i) lines << QStringLiteral("line %1 foo and foo").arg(i);
    Edit->Lines().SetText(lines.join(QLatin1Char('\n')));
    Edit->SetBookmark(3, 5, 10);
    Edit->SetBookmark(7, 1, 40);
    Search->AskReplace = [](TEnhancedSynEdit &, const QString &, int, int) { return int(raReplaceAll); };
    AnswerDialog(QStringLiteral("foo"), [](TSearchDialogValues &v) { v.ReplaceText = QStringLiteral("ba"); });
    Action("actFindAndReplace").Execute();
    EXPECT_EQ(Edit->Lines()[49], QStringLiteral("line 49 ba and ba"));
    EXPECT_FALSE(Edit->Text().contains(QStringLiteral("foo")));
    int x = 0, y = 0;
    ASSERT_TRUE(Edit->GetBookmark(3, x, y));
    EXPECT_EQ(y, 10);
    EXPECT_EQ(x, 5);
    ASSERT_TRUE(Edit->GetBookmark(7, x, y));
    EXPECT_EQ(y, 40);
    EXPECT_EQ(Edit->CaretXY(), (TBufferCoord{18, 50}));
    Edit->Undo();
    EXPECT_EQ(Edit->Lines()[0], QStringLiteral("line 0 foo and foo"));
}

TEST_F(SearchCommands, SelectAndSearch)
{
    Edit->Lines().SetText(QStringLiteral("word x word y\nwordy word"));
    // Without a selection the word at the caret is selected; the next use finds the next one.
    Edit->SetCaretXY({3, 1});
    Action("actSelectAndSearchForward").Execute();
    EXPECT_EQ(Edit->SelText(), QStringLiteral("word"));
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{1, 1}));
    Action("actSelectAndSearchForward").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{8, 1}));
    Action("actSelectAndSearchForward").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{1, 2})) << "not limited to whole words";
    Action("actSelectAndSearchBackward").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{8, 1}));
    // Past the end of a word, the word before the caret.
    Edit->SetCaretXY({5, 1});
    Action("actSelectAndSearchBackward").Execute();
    EXPECT_EQ(Edit->SelText(), QStringLiteral("word"));

    // A one-character selection moves on; backwards the adjacent hit is found.
    Edit->Lines().SetText(QStringLiteral("aaa"));
    Edit->SetCaretXY({1, 1});
    Edit->SetBlockEnd({2, 1});
    Action("actSelectAndSearchForward").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{2, 1}));
    Action("actSelectAndSearchForward").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{3, 1}));
    Action("actSelectAndSearchBackward").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{2, 1}));
    Edit->Lines().SetText(QStringLiteral("foofoo"));
    Edit->SetCaretXY({4, 1});
    Edit->SetBlockEnd({7, 1});
    Action("actSelectAndSearchBackward").Execute();
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{1, 1}));
    EXPECT_TRUE(NotFoundMessages().isEmpty());
    Action("actSelectAndSearchBackward").Execute();
    EXPECT_EQ(NotFoundMessages().size(), 1);
}

TEST_F(SearchCommands, MatchingBracket)
{
    Edit->Lines().SetText(QStringLiteral("f(a[1], {b}) <x> y"));
    struct TCase {
        int column;
        bool enabled;
        int target;
    } cases[] = {{2, true, 12}, {12, true, 2}, {4, true, 6}, {9, true, 11}, {14, true, 16}, {1, false, 0}, {19, false, 0}};
    for (const auto &c : cases) {
        Edit->SetCaretXY({c.column, 1});
        TAction &a = Action("actFindMatchingBracked");
        a.Update();
        EXPECT_EQ(a.isEnabled(), c.enabled) << c.column;
        if (!c.enabled) continue;
        a.Execute();
        EXPECT_EQ(Edit->CaretX(), c.target) << c.column;
    }
}

TEST_F(SearchCommands, DialogsEndToEnd)
{
    Window->resize(900, 600);
    Window->show();
    QApplication::setActiveWindow(Window.get());
    Edit->Lines().SetText(QStringLiteral("one cat\ntwo cat\nthree cat\nfour cat"));
    Edit->setFocus();
    QApplication::processEvents();
    Window->Actions().UpdateAll();
    // Ctrl+F, type, Enter: found and selected.
    WhenModal<TdlgSearchText>([](TdlgSearchText *dlg) {
        dlg->cbSearchText->lineEdit()->clear();
        QTest::keyClicks(dlg->cbSearchText->lineEdit(), QStringLiteral("cat"));
        QTest::keyClick(dlg->cbSearchText->lineEdit(), Qt::Key_Return);
    });
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{5, 1}));
    EXPECT_EQ(Edit->SelText(), QStringLiteral("cat"));
    // F3 goes on.
    Key(Qt::Key_F3);
    EXPECT_EQ(Edit->BlockBegin(), (TBufferCoord{5, 2}));

    // Ctrl+R with the question: Yes, No, Yes to all over four hits replaces three; one Undo.
    const QString before = Edit->Text();
    WhenModal<TdlgReplaceText>([](TdlgReplaceText *dlg) {
        dlg->cbSearchText->setEditText(QStringLiteral("cat"));
        dlg->cbReplaceText->setEditText(QStringLiteral("dog"));
        // The found hit is selected, so the dialog offers the selection as the scope: the whole text.
        EXPECT_TRUE(dlg->cbSearchSelectedOnly->isChecked());
        dlg->cbSearchSelectedOnly->setChecked(false);
        auto answer = [](auto next) {
            WhenModal<TdlgConfirmReplace>([next](TdlgConfirmReplace *box) {
                EXPECT_EQ(box->lblConfirmation->text(), QStringLiteral("Replace this occurence of \"cat\"?"));
                next(box);
            });
        };
        // Answered with the underlined letters alone, as in a message box.
        answer([answer](TdlgConfirmReplace *box) {
            answer([answer](TdlgConfirmReplace *box2) {
                answer([](TdlgConfirmReplace *box3) { QTest::keyClick(box3, Qt::Key_A); });
                QTest::keyClick(box2, Qt::Key_N);
            });
            QTest::keyClick(box, Qt::Key_Y);
        });
        dlg->btnOK->click();
    });
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Edit->Text(), QStringLiteral("one dog\r\ntwo cat\r\nthree dog\r\nfour dog\r\n"));
    Edit->Undo();
    EXPECT_EQ(Edit->Text(), before);
}
