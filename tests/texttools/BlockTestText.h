#pragma once
// Texts with their selection written inline, so a case of a table reads as what the user sees:
// "[" starts and "]" ends a selection, "|" is a caret without one. Lines are separated by "\n".
#include "texttools/uBlockTarget.h"

#include <QString>

struct TMarkedText {
    TStringLines Lines{QStringList{QString()}};
    TBlockSelection Selection;
};

TMarkedText ParseMarked(const QString &marked, TSelectionMode mode = TSelectionMode::Normal);
// The text with the selection's markers (a column block or a line selection is not marked).
QString Marked(const TStringLines &lines, const TBlockSelection &sel);
// The text of the lines joined by "\n".
QString PlainText(const TStringLines &lines);

// A document for the commands: lines in memory, the selection, and a count of applied edits (each
// one undoable step).
class TFakeBlockTarget : public IBlockTarget {
public:
    explicit TFakeBlockTarget(const QString &marked = QString(), TSelectionMode mode = TSelectionMode::Normal);

    int LineCount() const override { return Text.LineCount(); }
    QString Line(int line) const override { return Text.Line(line); }
    bool HasDocument() const override { return Document; }
    bool ReadOnly() const override { return IsReadOnly; }
    TBlockSelection Selection() const override { return Sel; }
    int TabWidth() const override { return Tabs; }
    QString LineBreak() const override { return Eol; }
    void SwitchColumnBlockOff() override;
    void ApplyEdit(const TBlockEdit &edit) override;

    QString MarkedText() const { return Marked(Text, Sel); }

    TStringLines Text{QStringList{QString()}};
    TBlockSelection Sel;
    bool Document = true;
    bool IsReadOnly = false;
    int Tabs = 2;
    QString Eol = QStringLiteral("\n");
    int Edits = 0;
    int ColumnSwitchOffs = 0;
};
