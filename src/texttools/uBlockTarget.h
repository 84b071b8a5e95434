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
};
