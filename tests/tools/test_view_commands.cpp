// The window and view commands: next and previous window, the window list, go to line, the ruler's
// ticks and the special characters.
#include "app/uDocuments.h"
#include "app/uFiles.h"
#include "app/uViewCommands.h"
#include "editor/uEnhancedSynEdit.h"
#include "highlighters/udmHighlighters.h"
#include "settings/uSettings.h"
#include "support/MainWindowFixture.h"
#include "tools/ui/uViewDialogs.h"
#include "ui/uNumEdit.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

class ViewCommands : public MainWindowFixture {
protected:
    void SetUp() override
    {
        FreeHighlighters();
        MainWindowFixture::SetUp();
        Docs = Window->Documents();
        while (Docs->Count() > 0) Docs->CloseSheet(Docs->Sheet(0));
        Prompts->Clear();
    }
    void TearDown() override
    {
        while (Docs->Count() > 0) Docs->CloseSheet(Docs->Sheet(0));
        MainWindowFixture::TearDown();
        Window.reset();
        FreeHighlighters();
    }
    TEnhancedSynEdit *Open(const QString &name, const QByteArray &bytes)
    {
        Dir.Write(name, bytes);
        Window->Files()->OpenOrSwitchFile(Dir.File(name));
        return Docs->ActiveEditor();
    }
    bool Execute(const char *action)
    {
        Window->Actions().UpdateAll();
        return Window->Actions()[QLatin1String(action)].Execute();
    }
    // Answers the next dialog of type T with Answer once it is up.
    template <class T>
    void WhenShown(std::function<void(T &)> answer)
    {
        auto *timer = new QTimer(Window.get());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, answer] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                    timer->stop();
                    timer->deleteLater();
                    answer(*d);
                    return;
                }
        });
        timer->start();
    }
    int Current() const { return Window->DocumentTabs()->currentIndex(); }

    TDocuments *Docs = nullptr;
};

TEST_F(ViewCommands, NextAndPreviousWindowWrap)
{
    Open("a.txt", "a");
    Execute("actNextWindow");
    EXPECT_EQ(Current(), 0);
    Open("b.txt", "b");
    Open("c.txt", "c");
    ASSERT_EQ(Current(), 2);
    Execute("actNextWindow");
    EXPECT_EQ(Current(), 0);
    Execute("actPreviousWindow");
    EXPECT_EQ(Current(), 2);
    Execute("actPreviousWindow");
    EXPECT_EQ(Current(), 1);
}

TEST_F(ViewCommands, WindowListSelectsTheCurrentAndActivatesTheChosen)
{
    Execute("actWindowList");
    EXPECT_EQ(Prompts->Messages(), QStringList{"There is no opened file."});
    Open("a.txt", "a");
    Open("b.txt", "b");
    Open("c.txt", "c");
    Window->DocumentTabs()->setCurrentIndex(1);
    int offered = -1;
    WhenShown<TfrmWindowList>([&](TfrmWindowList &d) {
        offered = d.SelectedIndex();
        EXPECT_EQ(d.lvWindows->topLevelItem(2)->text(1), Dir.File("c.txt"));
        d.accept();
    });
    Execute("actWindowList");
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(Current(), 1);
    WhenShown<TfrmWindowList>([](TfrmWindowList &d) {
        d.lvWindows->setCurrentItem(d.lvWindows->topLevelItem(2));
        d.accept();
    });
    Execute("actWindowList");
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(Docs->ActiveEditor(), Docs->Editor(2));
}

TEST_F(ViewCommands, GoToLineClampsAndRemembers)
{
    TEnhancedSynEdit *edit = Open("lines.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
    const struct {
        const char *Typed;
        int Line;
    } cases[] = {{"1000000000", 12}, {"99999999999999999999", 12}, {"0", 1}, {"7", 7}};
    for (const auto &c : cases) {
        int offered = -1;
        WhenShown<TfrmGoToLine>([&](TfrmGoToLine &d) {
            offered = d.Line();
            d.edtLine->setText(QString::fromLatin1(c.Typed));
            d.accept();
        });
        Execute("actGoToLineNumber");
        EXPECT_EQ(edit->CaretY(), c.Line) << c.Typed;
        EXPECT_EQ(edit->CaretX(), 1);
        EXPECT_EQ(Window->ViewCommands()->LastLine(), c.Line);
        (void)offered;
    }
    // The next dialog offers the last line gone to.
    int offered = -1;
    WhenShown<TfrmGoToLine>([&](TfrmGoToLine &d) {
        offered = d.Line();
        d.reject();
    });
    Execute("actGoToLineNumber");
    EXPECT_EQ(offered, 7);
}

TEST_F(ViewCommands, RulerTicksStandUnderTheirColumns)
{
    EditorSettings().RulerVisible = true;
    TEnhancedSynEdit *edit = Open("wide.txt", QByteArray(300, 'x') + "\n");
    Window->resize(900, 600);
    Window->show();
    QWidget *ruler = Window->RulerBar();
    ASSERT_TRUE(ruler->isVisible());
    auto darkAt = [](const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    for (int firstColumn : {0, 10}) {
        edit->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, firstColumn * edit->CharWidth());
        QApplication::processEvents();
        const QImage img = ruler->grab().toImage();
        const int bottom = img.height() - 1;
        const int x10 = TViewCommands::RulerTickX(edit, ruler, 20);
        const int x11 = TViewCommands::RulerTickX(edit, ruler, 21);
        ASSERT_GT(x10, 0);
        ASSERT_LT(x11, img.width());
        // Column 20: a long tick (5 pixels); column 21: a short one (2 pixels).
        EXPECT_TRUE(darkAt(img, x10, bottom - 4)) << firstColumn;
        EXPECT_TRUE(darkAt(img, x11, bottom - 1)) << firstColumn;
        EXPECT_FALSE(darkAt(img, x11, bottom - 4)) << firstColumn;
        // The text column starts where the editor draws it.
        const long caretPos = edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 0) + 20;
        const int textX = int(edit->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, caretPos));
        EXPECT_NEAR(edit->viewport()->mapToGlobal(QPoint(textX, 0)).x(), ruler->mapToGlobal(QPoint(x10, 0)).x(), 1);
    }
    Execute("actShowHideRuler");
    EXPECT_FALSE(ruler->isVisible());
    EXPECT_FALSE(EditorSettings().RulerVisible);
}

TEST_F(ViewCommands, SpecialCharsInEveryDocument)
{
    EditorSettings().SpecialChars = false;
    TEnhancedSynEdit *a = Open("a.txt", "a b");
    TEnhancedSynEdit *b = Open("b.txt", "c\td");
    Execute("actShowSpecialChars");
    EXPECT_TRUE(EditorSettings().SpecialChars);
    for (TEnhancedSynEdit *e : {a, b}) {
        EXPECT_NE(e->whitespaceVisibility(), QsciScintilla::WsInvisible);
        EXPECT_TRUE(e->eolVisibility());
    }
    Execute("actShowSpecialChars");
    EXPECT_EQ(a->whitespaceVisibility(), QsciScintilla::WsInvisible);
}

} // namespace
