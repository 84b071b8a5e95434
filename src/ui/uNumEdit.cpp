/*
 * Keeps only digits, and the letters A to F in either case while EnableHexa is on. keyPressEvent
 * drops typed characters outside that set. Text that arrives by other routes, such as pasting or
 * setText, is cleaned by applyFilter on textChanged, which then emits Changed. m_filtering stops
 * the textChanged fired by applyFilter's own setText from starting a second pass.
 */
#include "ui/uNumEdit.h"

#include <QKeyEvent>

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textChanged, this, [this] { applyFilter(); });
}

QString TNumEdit::Filter(const QString &text, bool enableHexa)
{
    QString out;
    for (QChar c : text) {
        // The test compares UTF-16 code units, so only ASCII digits and letters pass.
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') ||
            (enableHexa && ((u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f'))))
            out += c;
    }
    return out;
}

void TNumEdit::SetEnableHexa(bool enable)
{
    // Only switching hexa off can make the current text invalid.
    const bool filterNow = m_enableHexa && !enable;
    m_enableHexa = enable;
    if (filterNow) applyFilter();
}

void TNumEdit::applyFilter()
{
    // The nested call from setText returns here, so Changed fires only once, from the outer call.
    if (m_filtering) return;
    const QString filtered = Filter(text(), m_enableHexa);
    if (filtered != text()) {
        m_filtering = true;
        const int pos = cursorPosition();
        setText(filtered);
        // Example: cursor at 5 in "12x45" leaves "1245", and the cursor moves to 4.
        setCursorPosition(std::min(pos, int(filtered.size())));
        m_filtering = false;
    }
    Q_EMIT Changed(text());
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    // Editing and caret keys, and the clipboard shortcuts, pass.
    if ((ctrl && (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X)) || key == Qt::Key_Backspace ||
        key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
        key == Qt::Key_End || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
        key == Qt::Key_Enter || key == Qt::Key_Escape) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString t = event->text();
    // The key's text must pass the filter unchanged. Empty text, as from bare modifier keys, is
    // dropped.
    if (!t.isEmpty() && Filter(t, m_enableHexa) == t) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept(); // dropped
}
