#pragma once
// "Enhanced new": a new document with a chosen highlighter.
#include "ui/uAncestor.h"

#include <QStringList>

class QListWidget;

class TfrmEnhancedNew : public TfrmAncestor {
    Q_OBJECT
public:
    // Names: the highlighters' language names in registry order.
    explicit TfrmEnhancedNew(const QStringList &names, QWidget *parent = nullptr);

    QListWidget *lbHighlighters = nullptr;
    // The chosen row as a highlighter index: -1 for "No highlighter" (the default highlighter).
    int HighlighterIndex() const;
};
