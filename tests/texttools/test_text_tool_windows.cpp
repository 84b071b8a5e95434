// The text tools in the running main window: each opens from its command and works on the
// current document.
#include "app/uDocuments.h"
#include "texttools/ui/uTextToolCommands.h"
#include "core/uAppPaths.h"
#include "resources/uMessages.h"
#include "settings/uIniFile.h"
#include "support/MainWindowFixture.h"
#include "texttools/ui/ufrmASCIITable.h"
#include "texttools/ui/ufrmFileStatistics.h"
#include "texttools/ui/ufrmNumberSystemsConversions.h"
#include "texttools/ui/ufrmTableWizard.h"
#include "ui/uNumEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

class TextToolWindows : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The fixture's main window is already up at this point, so the document collection, the
        // text tool commands and the active editor can be fetched. Every test below works on that
        // one editor.
        Docs = Documents();
        Tools = TextToolCommands();
        Edit = Docs->ActiveEditor();
        // A failed ASSERT in SetUp stops the test before its body runs. The tests would otherwise
        // dereference a null Edit.
        ASSERT_TRUE(Edit);
    }
    // Looks up the window's action by its object name and returns a reference to it. The caller
    // can then call Execute() on it directly, the same way a menu choice would.
    TAction &Action(const char *name) { return Window->Actions()[QLatin1String(name)]; }
    // The document's text with LF breaks.
    QString Text() const { return Edit->Text().replace(QLatin1String("\r\n"), QLatin1String("\n")); }
    // Runs a command whose modal dialog `answer` drives and closes.
    template <typename Dialog>
    void RunDialog(const char *action, const std::function<void(Dialog *)> &answer)
    {
        // The lambda sets this flag, so the test can tell a dialog that never appeared apart from
        // one that appeared and was checked.
        bool answered = false;
        // DialogShown is emitted before the dialog starts its modal loop. The zero-delay timer
        // defers the answer until that loop is running, so accept() or reject() ends the loop
        // instead of being lost before it starts.
        auto c = QObject::connect(Tools, &TTextToolCommands::DialogShown, Tools, [&](QWidget *w) {
            QTimer::singleShot(0, w, [&, w] {
                auto *d = qobject_cast<Dialog *>(w);
                ASSERT_TRUE(d);
                answered = true;
                answer(d);
                // If `answer` left the dialog open, it is closed here. Otherwise Execute() would
                // wait on the modal loop forever.
                if (d->isVisible()) d->reject();
            });
        });
        Action(action).Execute();
        // The lambda captures this call's locals by reference. It must not fire for a dialog
        // opened after RunDialog has returned.
        QObject::disconnect(c);
        EXPECT_TRUE(answered) << action;
    }

    TDocuments *Docs = nullptr;
    TTextToolCommands *Tools = nullptr;
    // Set once in SetUp. All the text checks go through Text(), which reads this editor.
    TEnhancedSynEdit *Edit = nullptr;
};

TEST_F(TextToolWindows, NumberConverterRewritesTheOtherFieldsAsTheUserTypes)
{
    RunDialog<TfrmNumberSystemsConversions>("actNumberSystemConversion", [](TfrmNumberSystemsConversions *d) {
        // No conversion has run yet, so the status label starts blank.
        EXPECT_TRUE(d->lblResult->text().isEmpty());
        // The field may start with a value. Clearing it first makes the typed keys the whole
        // input.
        d->edtHex->clear();
        QTest::keyClicks(d->edtHex, QStringLiteral("ff"));
        // The keys were typed in lower case, but the field shows them in upper case. 0xFF is 255
        // in decimal, 3*64+7*8+7 = 255 gives octal 377, and binary is eight ones.
        EXPECT_EQ(d->edtHex->text(), QStringLiteral("FF"));
        EXPECT_EQ(d->edtDec->text(), QStringLiteral("255"));
        EXPECT_EQ(d->edtOct->text(), QStringLiteral("377"));
        EXPECT_EQ(d->edtBin->text(), QStringLiteral("11111111"));
        EXPECT_EQ(d->lblResult->text(), Msg(msg::NumResultOK));
        // The digit 9 is not binary, so the label switches to the error text. The other fields
        // keep their last good value of 255.
        d->edtBin->setText(QStringLiteral("1019"));
        EXPECT_EQ(d->lblResult->text(), Msg(msg::NumConversionError));
        EXPECT_EQ(d->edtDec->text(), QStringLiteral("255"));
        // 'A' is code 65, which is hex 41 and binary 1000001.
        d->edtAscii->setText(QStringLiteral("A"));
        EXPECT_EQ(d->edtHex->text(), QStringLiteral("41"));
        EXPECT_EQ(d->edtBin->text(), QStringLiteral("1000001"));
        // Zero still converts to hex "0", but the ASCII field is left empty for it.
        d->edtDec->setText(QStringLiteral("0"));
        EXPECT_EQ(d->edtHex->text(), QStringLiteral("0"));
        EXPECT_EQ(d->edtAscii->text(), QString());
        // Accepting closes the dialog here, so RunDialog's fallback reject() is skipped.
        d->accept();
    });
}

TEST_F(TextToolWindows, FileStatisticsOfTheSelection)
{
    Edit->SetText(QStringLiteral("a <b>c</b>\nsecond line"));
    Edit->SetBlockBegin({1, 1});
    // The first line "a <b>c</b>" has ten characters, so column 11 ends the block after the first
    // line's last character.
    Edit->SetBlockEnd({11, 1});
    RunDialog<TfrmFileStatistics>("actFileStatistics", [](TfrmFileStatistics *d) {
        // The counts may still be running when the dialog shows. In that case the test waits up to
        // ten seconds for CountShown before reading any row.
        if (d->Counting()) {
            QSignalSpy shown(d, &TfrmFileStatistics::CountShown);
            ASSERT_TRUE(shown.wait(10000));
        }
        // Entries 0 and 1 are placeholders that keep the list index equal to the row number. The
        // loop checks rows 2 to 7 only.
        const QStringList expected{QString(), QString(), QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("5"),
                                   QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("3")};
        // The row number is streamed into the message, so a failure names the row that differs.
        for (int r = 2; r < 8; ++r) EXPECT_EQ(d->Value(r), expected[r]) << r;
        d->accept();
    });
}

TEST_F(TextToolWindows, AsciiTableTypesTheChosenCharacterAsOneUndoStep)
{
    Edit->SetText(QStringLiteral("xy"));
    // The caret sits between 'x' and 'y', which is where the chosen character will be inserted.
    Edit->SetCaretXY({2, 1});
    // The table is not modal, so it is driven here directly rather than through RunDialog.
    // Execute() returns with the window still shown.
    Action("actAsciiTable").Execute();
    TfrmASCIITable *table = Tools->AsciiTable();
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(table->actAlwaysOnTop->isChecked());
    EXPECT_EQ(table->lvAscii->topLevelItemCount(), 224);
    // Typing into the list uses the item view's keyboard search, which moves the current item to
    // the row starting with "A". Column 2 of that row holds the hex code.
    QTest::keyClicks(table->lvAscii, QStringLiteral("A"));
    EXPECT_EQ(table->CurrentChar(), QLatin1Char('A'));
    EXPECT_EQ(table->lvAscii->currentItem()->text(2), QStringLiteral("0x41"));
    EXPECT_EQ(table->lblChar->text(), QStringLiteral("A"));
    QTest::keyClick(table->lvAscii, Qt::Key_Return);
    // Enter inserts the current character at the caret, giving "xAy". The trailing "\n" is part of
    // what the editor's text returns.
    EXPECT_EQ(Text(), QStringLiteral("xAy\n"));
    // A single Undo removes the whole insertion.
    Edit->Undo();
    EXPECT_EQ(Text(), QStringLiteral("xy\n"));

    // A read-only document gets nothing, neither by Enter nor by a double click.
    Edit->SetReadOnly(true);
    QTest::keyClick(table->lvAscii, Qt::Key_Return);
    QTest::mouseDClick(table->lvAscii->viewport(), Qt::LeftButton, {},
                       table->lvAscii->visualItemRect(table->lvAscii->currentItem()).center());
    EXPECT_EQ(Text(), QStringLiteral("xy\n"));
    // The copy action tracks the document's read-only state, so neither Enter nor the double click
    // can insert anything.
    EXPECT_FALSE(table->actCopyCurrentCharToActiveEdit->isEnabled());

    // Escape hides it; the next use shows the same window again.
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_FALSE(table->isVisible());
    Action("actAsciiTable").Execute();
    // The pointer is unchanged, so the window was kept rather than rebuilt when it was hidden.
    EXPECT_EQ(Tools->AsciiTable(), table);
    EXPECT_TRUE(table->isVisible());
}

TEST_F(TextToolWindows, TableWizardInsertsATextTableOfTheSelectionAsOneUndoStep)
{
    const QString original = QStringLiteral("a;b\n1;22\nrest");
    Edit->SetText(original);
    Edit->SetBlockBegin({1, 1});
    // The second line "1;22" has four characters, so column 5 ends the block after it. The
    // selection covers the first two lines and leaves "rest" out.
    Edit->SetBlockEnd({5, 2});
    RunDialog<TfrmTableWizard>("actTableWizard", [](TfrmTableWizard *w) {
        // A selection exists, so the selected-block source is offered. The to-do list and database
        // sources stay disabled.
        EXPECT_TRUE(w->rgDataSource->Button(int(TDataSource::SelectedBlock))->isEnabled());
        EXPECT_FALSE(w->rgDataSource->Button(int(TDataSource::ToDoList))->isEnabled());
        EXPECT_FALSE(w->rgDataSource->Button(int(TDataSource::DBTable))->isEnabled());
        EXPECT_FALSE(w->btnPrevious->isEnabled());
        w->rgTableType->SetItemIndex(int(TTableType::Text));
        w->rgDataSource->SetItemIndex(int(TDataSource::SelectedBlock));
        w->edtSeparator->setText(QStringLiteral(";"));
        w->NextPage();
        EXPECT_EQ(w->CurrentPage(), TfrmTableWizard::pgText);
        EXPECT_TRUE(w->btnPrevious->isEnabled());
        w->NextPage();
        EXPECT_EQ(w->CurrentPage(), TfrmTableWizard::pgResult);
        // On the last page the Next button reads Finish. Going back one page restores the Next
        // caption.
        EXPECT_EQ(w->btnNext->text(), Msg(msg::TwFinish));
        w->PreviousPage();
        EXPECT_EQ(w->CurrentPage(), TfrmTableWizard::pgText);
        EXPECT_EQ(w->btnNext->text(), Msg(msg::TwNext));
        w->NextPage();
        // Finish on the result page writes the table in place of the selection and closes the
        // wizard.
        w->NextPage(); // Finish
    });
    // Each column is as wide as its widest cell plus one blank on each side. The first column's
    // cells are one character wide, giving 3 dashes. The second column's widest cell is "22",
    // giving 4 dashes, so "b" is padded. A blank line separates the table from "rest".
    EXPECT_EQ(Text(), QStringLiteral("/---+----\\\n| a | b  |\n+---+----+\n| 1 | 22 |\n\\---+----/\n\nrest\n"));
    Edit->Undo();
    // One Undo brings back the original text, so the insertion was a single undo step.
    EXPECT_EQ(Text(), original + QLatin1Char('\n'));
    // The choices are kept for the next use.
    const TIniFile ini(AppPaths().TableWizIni);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Radios"), QStringLiteral("rgTableType"), -1), int(TTableType::Text));
    EXPECT_EQ(ini.ReadString(QStringLiteral("LabeledEdits"), QStringLiteral("edtSeparator"), QString()), QStringLiteral(";"));
    // The test never touches cbTrimData. The stored true is therefore the wizard's own state for
    // that box.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Checks"), QStringLiteral("cbTrimData"), false));
}

TEST_F(TextToolWindows, TableWizardRefusesAMissingFileAndKeptCountsThatDoNotFit)
{
    {
        // The block ends the file object's lifetime before the wizard opens, so the wizard starts
        // from these kept counts and source.
        TIniFile ini(AppPaths().TableWizIni);
        ini.WriteInteger(QStringLiteral("Spins"), QStringLiteral("seHTMLHeadCount"), 50);
        ini.WriteInteger(QStringLiteral("Spins"), QStringLiteral("seHTMLFootCount"), 50);
        ini.WriteInteger(QStringLiteral("Radios"), QStringLiteral("rgDataSource"), int(TDataSource::SelectedBlock));
    }
    Edit->SetText(QStringLiteral("h\nf\nb"));
    RunDialog<TfrmTableWizard>("actTableWizard", [this](TfrmTableWizard *w) {
        // Nothing is selected: the remembered source is not available.
        EXPECT_EQ(w->rgDataSource->ItemIndex(), int(TDataSource::EmptyTable));
        w->rgDataSource->SetItemIndex(int(TDataSource::ExternalFile));
        const QString missing = Dir.File(QStringLiteral("missing.csv"));
        w->edtFileName->setText(missing);
        // A missing file keeps the wizard on its first page and shows a message. QList::value
        // returns an empty string if no message was recorded, so a missing message fails the check
        // instead of crashing.
        w->NextPage();
        EXPECT_EQ(w->CurrentPage(), TfrmTableWizard::pgBegin);
        EXPECT_EQ(Prompts->Messages().value(0), Msg(msg::TwFileNotExistsPrefix) + missing + Msg(msg::TwFileNotExistsSuffix));
        w->edtFileName->clear();
        w->NextPage();
        EXPECT_EQ(Prompts->Messages().value(1), Msg(msg::TwEnterFileName));
        // The whole text is a source that is always available, so the wizard can now move on.
        w->rgDataSource->SetItemIndex(int(TDataSource::WholeText));
        w->NextPage();
        ASSERT_EQ(w->CurrentPage(), TfrmTableWizard::pgHtml1);
        // There are three source lines. The kept counts are cut down to a sum of 2, which leaves
        // one body row.
        EXPECT_EQ(w->seHTMLHeadCount->value() + w->seHTMLFootCount->value(), 2);
        // Raising a count past the source lowers it until one body row remains.
        w->seHTMLFootCount->setValue(2);
        EXPECT_EQ(w->seHTMLHeadCount->value() + w->seHTMLFootCount->value(), 2);
        w->reject();
    });
    // The wizard was rejected, so the document is unchanged.
    EXPECT_EQ(Text(), QStringLiteral("h\nf\nb\n"));
}

TEST(FileStatisticsDialog, ClosingDuringALongCountStopsItAndLeavesCountingInTheRows)
{
    // 100 << 20 is 104857600 bytes, enough to keep the count running while the dialog is rejected.
    const QByteArray big(100 << 20, 'x');
    auto dlg = std::make_unique<TfrmFileStatistics>();
    // The bytes are passed in directly and the path is never read. Row 1 shows only the path's
    // file name.
    dlg->ShowStatistics(QStringLiteral("/tmp/big.txt"), big);
    EXPECT_EQ(dlg->Value(1), QStringLiteral("big.txt"));
    EXPECT_TRUE(dlg->Counting());
    // The spy must exist before reject(), so that a result queued around the close would still be
    // counted.
    QSignalSpy shown(dlg.get(), &TfrmFileStatistics::CountShown);
    dlg->reject();
    EXPECT_FALSE(dlg->Counting());
    // The rows still running when the dialog closed keep the "counting" text and never receive
    // partial numbers.
    for (int r = 4; r < 8; ++r) EXPECT_EQ(dlg->Value(r), Msg(msg::StatCounting));
    // A result already queued is dropped with the dialog.
    dlg.reset();
    // Any queued result is delivered by this processEvents call. The spy staying at zero shows
    // that destroying the dialog dropped it.
    QApplication::processEvents();
    EXPECT_EQ(shown.count(), 0);
}

TEST_F(TextToolWindows, TableWizardKeepsBlanksQuotesAndBreaksOfItsTexts)
{
    const QString ini = AppPaths().TableWizIni;
    // The summary text holds double quotes, a real line break, a literal backslash-n and a
    // trailing blank. All of them must survive a save and a reload.
    const QString summary = QStringLiteral("two \"lines\"\nwith a \\n inside ");
    {
        TfrmTableWizard w({}, ini);
        // This line edit has no member of its own, so it is found by its object name.
        w.findChild<QLineEdit *>(QStringLiteral("edtTextMiddleMiddle"))->setText(QStringLiteral(" "));
        w.edtHTMLTableCaption->setText(QStringLiteral("  padded  "));
        w.mmSummary->setPlainText(summary);
        w.rgTableType->SetItemIndex(int(TTableType::LaTeX));
    }
    TfrmTableWizard w({}, ini);
    const TTableWizardOptions o = w.Options();
    EXPECT_EQ(o.TextMiddleMiddle, QStringLiteral(" "));
    EXPECT_EQ(o.HTMLCaption, QStringLiteral("  padded  "));
    EXPECT_EQ(o.HTMLSummary, summary);
    EXPECT_EQ(o.Type, TTableType::LaTeX);
    // An HTML result gets the HTML highlighter; the wizard's edit control shows the table.
    w.rgTableType->SetItemIndex(int(TTableType::HTML));
    // The sources are prepared first so the wizard can page through. Four NextPage calls reach the
    // result page.
    w.PrepareSources();
    w.NextPage();
    w.NextPage();
    w.NextPage();
    w.NextPage();
    ASSERT_EQ(w.CurrentPage(), TfrmTableWizard::pgResult);
    EXPECT_TRUE(w.ResultText().contains(QStringLiteral("<CAPTION>  padded  </CAPTION>")));
    // Inside the summary attribute the double quotes are written as &quot;, while the caption
    // keeps its blanks exactly.
    EXPECT_TRUE(w.ResultText().contains(QStringLiteral("summary=\"two &quot;lines&quot;")));
    EXPECT_NE(w.seResult->Highlighter(), nullptr);
}
