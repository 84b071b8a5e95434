#include "clipboard/uClipboards.h"

#include <algorithm>

TClipboards::TClipboards(int maxStringsCount, bool allowDuplicities)
    : m_max(std::max(1, maxStringsCount)), m_allowDuplicities(allowDuplicities)
{
}

void TClipboards::SetMaxStringsCount(int count)
{
    m_max = std::max(1, count);
    while (m_slots.size() > m_max) m_slots.removeLast();
}

bool TClipboards::AddString(const QString &text)
{
    // An empty slot would hide the texts after it from the numbered commands.
    if (text.isEmpty()) return false;
    if (!m_allowDuplicities && !m_slots.isEmpty() && m_slots.first() == text) return false;
    m_slots.prepend(text);
    while (m_slots.size() > m_max) m_slots.removeLast();
    return true;
}

QString TClipboards::GetClipboardString(int index) const
{
    return index >= 0 && index < m_slots.size() ? m_slots[index] : QString();
}

void TClipboards::RemoveString(int index)
{
    if (index >= 0 && index < m_slots.size()) m_slots.removeAt(index);
}

QString TClipboards::Caption(const QString &text, int maxLength)
{
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), maxLength + 1));
    for (qsizetype i = 0; i < text.size() && out.size() <= maxLength; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += QChar(0x21B5);
        } else if (c == u'\n') {
            out += QChar(0x21B5);
        } else if (c == u'\t') {
            out += QChar(0x2192);
        } else {
            out += c;
        }
    }
    if (out.size() > maxLength) out = out.left(maxLength) + QChar(0x2026);
    return out;
}
