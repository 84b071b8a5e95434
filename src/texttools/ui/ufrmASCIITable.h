#pragma once
// "ASCII Table": a tool window listing the characters of codes 32 to 255 of the program's
// single-byte code page in the editor's font. Enter or a double click types the selected
// character into the active document. The window is kept once made and shown again on later uses.
#include "ui/uAncestor.h"

#include <functional>

class QLabel;
class QTreeWidget;
class QAction;

class TfrmASCIITable : public TfrmAncestor {
    Q_OBJECT
public:
    explicit TfrmASCIITable(QWidget *owner = nullptr);

    // Whether a character can be typed now (an active document that is not read-only), and the
    // typing itself; the main window supplies both.
    std::function<bool()> CanTypeToActiveEdit;
    std::function<void(QChar)> TypeToActiveEdit;

    // The editor's font family for the list and the preview.
    void SetEditorFont(const QString &family);
    // The selected character (null when no row is selected).
    QChar CurrentChar() const;
    // Selects the row of a character; false when the table has none.
    bool SelectChar(QChar c);

    QTreeWidget *lvAscii;
    QLabel *lblChar;
    QAction *actAlwaysOnTop;
    QAction *actCopyCurrentCharToActiveEdit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateActions();
    void CopyCurrentChar();
    void SetAlwaysOnTop(bool onTop);
};
