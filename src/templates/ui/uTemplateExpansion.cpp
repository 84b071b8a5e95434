/*
 * ProcessTemplate drives the command in order. TemplateWordOf takes the word before the caret,
 * GetTemplate chooses a template from a popup at the caret, and AskTemplateInputs collects the
 * inputs. ProcessVariables then fills in the text, and ExecuteCompletion puts it in place of the
 * word. Every prompt comes before the first edit, and all edits run inside one undo block and one
 * update bracket.
 */
#include "templates/ui/uTemplateExpansion.h"

#include "core/uPrompter.h"
#include "core/uUtils.h"
#include "editor/uEnhancedSynEdit.h"
#include "highlighters/uSynHighlighter.h"
#include "resources/uMessages.h"
#include "templates/uTemplateCompletion.h"
#include "templates/uTemplateVariables.h"
#include "templates/uXMLTemplates.h"
#include "templates/ui/ufrmTemplates.h"
#include "texttools/ui/ufrmInputs.h"

#include <QLabel>
#include <QLineEdit>

QString TemplateWordOf(const TEnhancedSynEdit &edit)
{
    // With a selection there is no word: the selection itself is replaced instead.
    if (edit.SelAvail()) return {};
    const TBufferCoord caret = edit.CaretXY();
    // Line is 1-based, and a caret outside the buffer yields no word.
    if (caret.Line < 1 || caret.Line > edit.Lines().Count()) return {};
    const TSynCustomHighlighter *h = edit.Highlighter();
    const TWordChars &extra = edit.ExtraWordChars;
    TCharTest commandWordChar, identChar;
    // With a highlighter, command words use its identifier characters plus ExtraWordChars; without
    // one, they use ASCII letters plus the extras, and identifiers are '_' or any letter or digit.
    if (h) {
        commandWordChar = [h, &extra](QChar c) { return extra.Contains(c) || h->IsIdentChar(c); };
        identChar = [h](QChar c) { return h->IsIdentChar(c); };
    } else {
        commandWordChar = [&extra](QChar c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || extra.Contains(c);
        };
        identChar = [](QChar c) { return c == u'_' || c.isLetterOrNumber(); };
    }
    return TemplateWordAt(edit.Lines().Get(caret.Line - 1), caret.Char, commandWordChar, identChar);
}

bool AskTemplateInputs(const TTemplate &t, TTemplateValues &values, QWidget *parent)
{
    // Matched ignoring case; "%INPUT1%" does not count here because a digit follows "%input".
    // Cancelling this box returns before the numbered dialog opens.
    if (t.Text.contains(QLatin1String("%input%"), Qt::CaseInsensitive)) {
        QString value;
        if (!Prompter().InputQuery(Msg(msg::TemplatesInputCaption) + t.Name, t.InputDesc, value)) return false;
        values.Input = value;
    }
    QVector<int> used;
    for (int n = 1; n <= TemplateInputCount; ++n)
        if (t.Text.contains(QStringLiteral("%input%1%").arg(n), Qt::CaseInsensitive)) used << n;
    if (used.isEmpty()) return true;
    TfrmInputs dlg(parent);
    dlg.SetCount(int(used.size()));
    dlg.setWindowTitle(dlg.windowTitle() + QStringLiteral(": ") + t.Name);
    // The dialog's fields are packed: for a text using %input2% and %input5%, used is [2,5], field
    // 1 is labelled InputDescs[1] and field 2 InputDescs[4], and the answers go back to Inputs[1]
    // and Inputs[4].
    for (int field = 1; field <= used.size(); ++field)
        dlg.SetInputCaption(field, t.InputDescs[size_t(used[field - 1] - 1)]);
    if (dlg.exec() != QDialog::Accepted) return false;
    for (int field = 1; field <= used.size(); ++field) values.Inputs[size_t(used[field - 1] - 1)] = dlg.Value(field);
    return true;
}

void ExecuteCompletion(const QString &word, const QString &text, TEnhancedSynEdit &edit)
{
    const TBufferCoord caret = edit.CaretXY();
    // The column where the word starts, kept at least 1; for example, caret column 8 with the word
    // "for" gives start 5.
    const int start = std::max(1, caret.Char - int(word.size()));
    const QString line = caret.Line <= edit.Lines().Count() ? edit.Lines().Get(caret.Line - 1) : QString();
    // A caret beyond the line's end inserts after spaces up to it: the indentation counts them.
    const QString before = line.left(start - 1).leftJustified(start - 1, u' ');
    const TCompletion c = PrepareCompletion(text, start, caret.Line, before);
    // When PrepareCompletion declines, nothing is inserted.
    if (!c.Insert) return;
    edit.ReplaceRange({start, caret.Line}, caret, c.Text);
    if (c.HasCaret) edit.SetCaretXY({c.CaretColumn, c.CaretLine});
}

void ProcessTemplate(TEnhancedSynEdit &edit, const TTemplateSet &set, const QString &fileName,
                     const QStringList &variables, QWidget *parent)
{
    QString word = TemplateWordOf(edit);
    const QPoint pos = edit.viewport()->mapToGlobal(QPoint(edit.CaretXPix(), edit.CaretYPix()));
    // A negative index means no template was chosen.
    const int chosen = GetTemplate(set, pos, word, parent);
    if (chosen < 0) return;
    const TTemplate &t = set.Templates[chosen];
    if (t.Text.isEmpty()) return;

    TTemplateValues values;
    // The inputs are asked before anything is changed, so a cancel leaves the document untouched.
    if (!AskTemplateInputs(t, values, parent)) return;
    values.FileName = fileName;
    // The selected text is read here, before the selection is deleted inside the undo block.
    values.Block = edit.SelAvail() ? edit.SelText() : QString();
    values.Variables = variables;
    values.Now = QDateTime::currentDateTime();
    values.Locale = DateTimeLocale();
    values.Guid = GetGUID();
    const QString text = ProcessVariables(t.Text, values);

    edit.BeginUndoBlock();
    edit.BeginUpdate();
    if (edit.SelAvail()) edit.SetSelTextExternal(QString());
    ExecuteCompletion(word, text, edit);
    edit.EndUpdate();
    edit.EndUndoBlock();
    edit.EnsureCursorPosVisible();
}
