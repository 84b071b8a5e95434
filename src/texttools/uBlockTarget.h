#pragma once
// What the block operations need of the current document. The main window implements it over the
// active tab's edit control.
#include "texttools/uBlockOperations.h"

class IBlockTarget : public ITextLines {
public:
    // A document is current; the other members are only asked when it is.
    virtual bool HasDocument() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual TBlockSelection Selection() const = 0;
    virtual int TabWidth() const = 0;
    // The document's line break ("\r\n", "\n" or "\r").
    virtual QString LineBreak() const = 0;
    // Leaves column selection, if on, and unchecks the column block command.
    virtual void SwitchColumnBlockOff() = 0;
    // Replaces Edit.From..Edit.To by Edit.Text as one undoable step with painting suspended, then
    // sets Edit.Selection and scrolls the caret into view.
    virtual void ApplyEdit(const TBlockEdit &edit) = 0;
    // The text between two places as UTF-8, and an edit whose new text is UTF-8 in the document's
    // breaks (Edit.Text is not used): a document holds UTF-8, so a large text goes out and back
    // without being turned into UTF-16 and bytes that are not UTF-8 survive.
    virtual QByteArray Utf8Between(TBufferCoord from, TBufferCoord to) const
    {
        return TextBetween(*this, from, to, LineBreak()).toUtf8();
    }
    virtual void ApplyUtf8Edit(TBlockEdit edit, QByteArrayView text)
    {
        edit.Text = QString::fromUtf8(text);
        ApplyEdit(edit);
    }
};
