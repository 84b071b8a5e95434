#pragma once
// The page setup ("Page Setup"): a page of margins in a chosen unit and the print options, and a
// page of header and footer, each with three rich-text edits (left, centre, right) whose lines
// become the items, frame choices, colours, and a tool bar inserting the macros and setting the
// font of the current line.
#include "settings/uPrintSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;

class TPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPageSetupDlg(QWidget *parent = nullptr);

    // Fills the dialog from the settings.
    void Fill(const TPrintSettings &settings);
    // Writes the dialog into the settings. A margin that is not a number shows "Invalid number!",
    // focuses its edit and returns false (the settings unchanged).
    bool Apply(TPrintSettings &settings);

    // The margin edits in the order left, right, top, bottom, gutter, header, footer, internal
    // margin, left indent, right indent.
    QLineEdit *MarginEdit(int index) const { return m_margins[index]; }
    QComboBox *Units() const { return m_units; }
    // The header (0) or footer (1) edit of an alignment (0 left, 1 right, 2 centre).
    QTextEdit *ItemEdit(int part, int alignment) const { return m_items[part][alignment]; }
    // Inserts a macro at the caret of the focused (or last focused) item edit.
    void InsertMacro(const QString &macro);

    void accept() override;

private:
    struct TPartControls {
        QCheckBox *Mirror, *Line, *Box, *Shadow;
        int LineColor, ShadowColor;
    };
    QWidget *BuildMarginsPage();
    QWidget *BuildHeaderFooterPage();
    void UnitChanged(int unit);
    void FillPart(int part, const THeaderFooter &hf);
    void ApplyPart(int part, THeaderFooter &hf) const;

    TPrintSettings m_edited;
    QComboBox *m_units = nullptr;
    int m_unit = 0;
    QLineEdit *m_margins[10] = {};
    QCheckBox *m_mirrorMargins = nullptr, *m_lineNumbers = nullptr, *m_numbersInMargin = nullptr,
              *m_syntax = nullptr, *m_colors = nullptr, *m_wrap = nullptr;
    QTextEdit *m_items[2][3] = {};
    QTextEdit *m_lastItemEdit = nullptr;
    TPartControls m_parts[2] = {};
};
