// The dialogs of the text tools: their choices, the text history and the inputs dialog's size.
#include "ui/uNumEdit.h"
#include "support/ScriptedPrompter.h"
#include "texttools/ui/ufrmCharToBeginOfLine.h"
#include "texttools/ui/ufrmDeleteSpaces.h"
#include "texttools/ui/ufrmInputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

TEST(SpacesDialog, OKNeedsAtLeastOnePlace)
{
    TfrmDeleteSpaces dlg;
    // The window and group titles are checked as exact strings.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Space's deletion"));
    EXPECT_EQ(dlg.gbWhereDelete->title(), QStringLiteral("Where delete"));
    // No place is ticked at the start, so OK begins disabled.
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    // Each box on its own is enough to enable OK, and unticking it disables OK again.
    for (QCheckBox *cb : {dlg.cbBeginOfLines, dlg.cbEndOfLines, dlg.cbInsideLines}) {
        cb->setChecked(true);
        EXPECT_TRUE(dlg.btnOK->isEnabled()) << cb->text().toStdString();
        cb->setChecked(false);
        EXPECT_FALSE(dlg.btnOK->isEnabled());
    }
    TSpaceDeletion o;
    o.EndOfLines = true;
    // Setting the options in code updates OK as well, not only clicks on the boxes.
    dlg.SetOptions(o);
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    // The options read back are exactly the ones set: end of lines only.
    const TSpaceDeletion back = dlg.Options();
    EXPECT_TRUE(back.EndOfLines && !back.BeginOfLines && !back.InsideLines);
}

TEST(PrefixDialog, StartsWithTheDocumentedChoices)
{
    QStringList history{"one", "two"};
    TfrmCharToBeginOfLine dlg(history);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Insert on begin of line"));
    // The combo box lists each history entry, so there are two items here.
    EXPECT_EQ(dlg.cbText->count(), 2);
    const TLinePrefixOptions o = dlg.Options();
    EXPECT_EQ(o.Kind, TPrefixKind::Text);
    EXPECT_EQ(o.StartValue, 1);
    EXPECT_TRUE(o.SpaceAfterNumber);
    EXPECT_FALSE(o.LeadingZeros);
    EXPECT_FALSE(o.AlignToRight);
    EXPECT_EQ(o.IndentChar, TIndentChar::Bullet);
    EXPECT_TRUE(o.SpaceAfterChar);
    EXPECT_EQ(dlg.rbIndent[int(TIndentChar::Bullet)]->text(), QStringLiteral("\u2022 (bullet)"));
    // Only the chosen kind's controls are active.
    EXPECT_TRUE(dlg.cbText->isEnabled());
    EXPECT_FALSE(dlg.edtStartValue->isEnabled());
    EXPECT_FALSE(dlg.gbTypeOfIndent->isEnabled());
    // Choosing Numbers disables the text box and enables the start value field.
    dlg.rbNumbers->setChecked(true);
    EXPECT_FALSE(dlg.cbText->isEnabled());
    EXPECT_TRUE(dlg.edtStartValue->isEnabled());
}

TEST(PrefixDialog, OKPutsTheTextFirstInTheHistory)
{
    QStringList history{"one", "two", "three"};
    {
        TfrmCharToBeginOfLine dlg(history);
        // "two" is already in the history. OK moves it to the front and does not add a second
        // copy.
        dlg.cbText->setEditText(QStringLiteral("two"));
        dlg.accept();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(history, QStringList({"two", "one", "three"}));
    {
        TfrmCharToBeginOfLine dlg(history);
        dlg.cbText->setEditText(QStringLiteral("new"));
        // Cancel leaves the history untouched, so "new" is never added.
        dlg.reject();
    }
    EXPECT_EQ(history, QStringList({"two", "one", "three"}));
    {
        // Numbers leave the history alone.
        TfrmCharToBeginOfLine dlg(history);
        dlg.cbText->setEditText(QStringLiteral("new"));
        // With Numbers chosen, the typed text is not added to the history even when the dialog is
        // accepted.
        dlg.rbNumbers->setChecked(true);
        dlg.accept();
        EXPECT_EQ(dlg.Options().Kind, TPrefixKind::Numbers);
    }
    EXPECT_EQ(history, QStringList({"two", "one", "three"}));
}

TEST(PrefixDialog, NumbersWithoutAStartValueAreRefused)
{
    // The scope records the messages the dialog shows, so the test can count them without a real
    // prompt appearing.
    TPrompterScope prompts;
    QStringList history;
    TfrmCharToBeginOfLine dlg(history);
    dlg.rbNumbers->setChecked(true);
    dlg.edtStartValue->setText(QString());
    // An empty start value makes accept() refuse, with exactly one message, and the dialog stays
    // open.
    dlg.accept();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(prompts->Messages().size(), 1);
    // An indent char does not need one.
    dlg.rbIndentChar->setChecked(true);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(InputsDialog, SetCountShowsTheFieldsAndFitsTheWindow)
{
    TfrmInputs dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Template's Inputs"));
    // The fields are numbered from 1, so Input(10) is the child named edtInput10.
    EXPECT_EQ(dlg.findChild<QLineEdit *>(QStringLiteral("edtInput10")), dlg.Input(10));
    int fullWidth = 0;
    // The order matters. The counts of 10 and 6 come first and set fullWidth, which the smaller
    // counts then compare against. 0 is raised to 1 and 11 is lowered to 10.
    for (int n : {10, 6, 5, 3, 1, 0, 11}) {
        dlg.SetCount(n);
        const int count = std::clamp(n, 1, 10);
        EXPECT_EQ(dlg.Count(), count);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(dlg.Input(i)->isHidden(), i > count) << n << ' ' << i;
            EXPECT_EQ(dlg.InputLabel(i)->isHidden(), i > count);
        }
        // For more than five fields, field 5 still counts as the lowest one, and the window must
        // reach field 10's right edge.
        QLineEdit *last = dlg.Input(std::min(count, 5));
        if (count <= 5) {
            const QLineEdit *first = dlg.Input(1);
            // For up to five fields, the window is one field wide plus equal margins and one
            // pixel. Its height is the last field's bottom plus the button height plus 12.
            EXPECT_EQ(dlg.width(), 2 * first->x() + first->width() + 1) << n;
            EXPECT_EQ(dlg.height(), last->y() + last->height() + dlg.btnOK->height() + 12) << n;
            EXPECT_LT(dlg.width(), fullWidth);
        } else {
            fullWidth = dlg.width();
            EXPECT_GE(dlg.width(), dlg.Input(10)->geometry().right());
        }
        // The buttons sit below the last field, inside the window.
        for (QPushButton *b : {dlg.btnOK, dlg.btnCancel}) {
            EXPECT_GT(b->y(), last->geometry().bottom());
            EXPECT_LE(b->geometry().bottom(), dlg.height());
            EXPECT_GE(b->x(), 0);
            EXPECT_LE(b->geometry().right(), dlg.width());
        }
        // Cancel lies to the right of OK, without overlapping it.
        EXPECT_GT(dlg.btnCancel->x(), dlg.btnOK->geometry().right());
    }
    dlg.SetInputCaption(2, QStringLiteral("Name:"));
    dlg.Input(2)->setText(QStringLiteral("value"));
    EXPECT_EQ(dlg.InputLabel(2)->text(), QStringLiteral("Name:"));
    EXPECT_EQ(dlg.Value(2), QStringLiteral("value"));
}
