#include "app/uDocumentBlockTarget.h"

#include "app/uDocuments.h"

TEnhancedSynEdit *TDocumentBlockTarget::editor() const
{
    return m_documents.ActiveEditor();
}

int TDocumentBlockTarget::LineCount() const
{
    const TEnhancedSynEdit *e = editor();
    return e ? std::max(1, e->Lines().Count()) : 1;
}

QString TDocumentBlockTarget::Line(int line) const
{
    const TEnhancedSynEdit *e = editor();
    if (!e || line < 1 || line > e->Lines().Count()) return {};
    return e->Lines().Get(line - 1);
}

bool TDocumentBlockTarget::HasDocument() const
{
    return editor() != nullptr;
}

bool TDocumentBlockTarget::ReadOnly() const
{
    return editor() && editor()->ReadOnly();
}

TBlockSelection TDocumentBlockTarget::Selection() const
{
    TEnhancedSynEdit *e = editor();
    if (!e) return TBlockSelection::Caret({1, 1});
    if (!e->SelAvail()) return TBlockSelection::Caret(e->CaretXY());
    TBlockSelection sel;
    sel.Begin = e->BlockBegin();
    sel.End = e->BlockEnd();
    sel.Mode = e->SelectionIsColumn()            ? TSelectionMode::Column
               : e->SelectionMode() == smLine ? TSelectionMode::Line
                                                : TSelectionMode::Normal;
    return sel;
}

int TDocumentBlockTarget::TabWidth() const
{
    return editor() ? editor()->TabWidth() : 2;
}

QString TDocumentBlockTarget::LineBreak() const
{
    return QString::fromLatin1(TLines::LineBreak(editor() ? editor()->Lines().LineBreakStyle() : lbsWindows));
}

void TDocumentBlockTarget::SwitchColumnBlockOff()
{
    m_documents.SwitchColumnBlockOff();
}

template <class Replace>
void TDocumentBlockTarget::apply(const TBlockEdit &edit, Replace replace)
{
    TEnhancedSynEdit *e = editor();
    if (!e) return;
    e->BeginUpdate();
    try {
        replace(*e);
        if (edit.Selection.IsEmpty()) {
            e->SetCaretXY(edit.Selection.End);
        } else {
            e->SetBlockBegin(edit.Selection.Begin);
            e->SetBlockEnd(edit.Selection.End);
        }
        e->EnsureCursorPosVisible();
    } catch (...) {
        e->EndUpdate();
        throw;
    }
    e->EndUpdate();
}

void TDocumentBlockTarget::ApplyEdit(const TBlockEdit &edit)
{
    apply(edit, [&](TEnhancedSynEdit &e) { e.ReplaceRange(edit.From, edit.To, edit.Text); });
}

QByteArray TDocumentBlockTarget::Utf8Between(TBufferCoord from, TBufferCoord to) const
{
    const TEnhancedSynEdit *e = editor();
    return e ? e->Utf8Range(from, to) : QByteArray();
}

void TDocumentBlockTarget::ApplyUtf8Edit(TBlockEdit edit, QByteArrayView text)
{
    apply(edit, [&](TEnhancedSynEdit &e) { e.ReplaceRangeUtf8(edit.From, edit.To, text); });
}
