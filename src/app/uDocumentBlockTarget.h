#pragma once
// The current document as the target of the block operations.
#include "texttools/uBlockTarget.h"

class TDocuments;
class TEnhancedSynEdit;

class TDocumentBlockTarget : public IBlockTarget {
public:
    explicit TDocumentBlockTarget(TDocuments &documents) : m_documents(documents) {}

    // An empty text is one empty line.
    int LineCount() const override;
    QString Line(int line) const override;

    bool HasDocument() const override;
    bool ReadOnly() const override;
    TBlockSelection Selection() const override;
    int TabWidth() const override;
    QString LineBreak() const override;
    void SwitchColumnBlockOff() override;
    void ApplyEdit(const TBlockEdit &edit) override;
    QByteArray Utf8Between(TBufferCoord from, TBufferCoord to) const override;
    void ApplyUtf8Edit(TBlockEdit edit, QByteArrayView text) override;

private:
    TEnhancedSynEdit *editor() const;
    // Runs replace(editor) inside one painting pause, then sets the edit's selection.
    template <class Replace>
    void apply(const TBlockEdit &edit, Replace replace);
    TDocuments &m_documents;
};
