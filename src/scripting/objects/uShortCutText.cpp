/*
 * Parses a shortcut text by first taking off modifier prefixes and then naming a single key with
 * KeyOfName. When the key is not recognised, the result is key 0 with no modifiers at all.
 */
#include "scripting/objects/uShortCutText.h"

namespace {
struct TNamedKey {
    const char *Name;
    Qt::Key Key;
};
// Names are matched ignoring case, and "Enter" maps to Key_Return.
const TNamedKey NamedKeys[] = {
    {"BkSp", Qt::Key_Backspace}, {"Tab", Qt::Key_Tab},   {"Esc", Qt::Key_Escape},   {"Enter", Qt::Key_Return},
    {"Space", Qt::Key_Space},    {"PgUp", Qt::Key_PageUp}, {"PgDn", Qt::Key_PageDown}, {"End", Qt::Key_End},
    {"Home", Qt::Key_Home},      {"Left", Qt::Key_Left}, {"Up", Qt::Key_Up},        {"Right", Qt::Key_Right},
    {"Down", Qt::Key_Down},      {"Ins", Qt::Key_Insert}, {"Del", Qt::Key_Delete},
};

Qt::Key KeyOfName(const QString &name)
{
    if (name.isEmpty()) return Qt::Key(0);
    // Qt's codes for A to Z and for 0 to 9 are each contiguous, so an offset gives the key: "q" is
    // Key_Q. Any other single character gives 0.
    if (name.size() == 1) {
        const QChar c = name[0].toUpper();
        if (c >= u'A' && c <= u'Z') return Qt::Key(Qt::Key_A + (c.unicode() - u'A'));
        if (c >= u'0' && c <= u'9') return Qt::Key(Qt::Key_0 + (c.unicode() - u'0'));
        return Qt::Key(0);
    }
    // For "F1" to "F12", toInt would also take " 5" or "+5", so a blank or '+' after the F is
    // refused. "F10" gives Key_F1+9, while "F13" falls through to the names and gives 0.
    if (name.size() <= 3 && name[0].toUpper() == u'F') {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12 && !name[1].isSpace() && name[1] != u'+') return Qt::Key(Qt::Key_F1 + n - 1);
    }
    for (const TNamedKey &k : NamedKeys)
        if (name.compare(QLatin1String(k.Name), Qt::CaseInsensitive) == 0) return k.Key;
    return Qt::Key(0);
}
} // namespace

QKeyCombination TextToShortCut(const QString &text)
{
    static const struct {
        const char *Prefix;
        Qt::KeyboardModifier Modifier;
    } prefixes[] = {{"Shift+", Qt::ShiftModifier}, {"Ctrl+", Qt::ControlModifier}, {"^", Qt::ControlModifier},
                    {"Alt+", Qt::AltModifier}};
    Qt::KeyboardModifiers modifiers;
    QString rest = text;
    // Repeats until a full pass matches no prefix, so prefixes may come in any order or repeat:
    // "Shift+Ctrl+F5" leaves "F5" with Shift and Control.
    for (bool found = true; found && !rest.isEmpty();) {
        found = false;
        for (const auto &p : prefixes) {
            const QLatin1String prefix(p.Prefix);
            // "^" alone or "Ctrl+" alone is the key text, not a prefix.
            if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
                modifiers |= p.Modifier;
                rest = rest.mid(prefix.size());
                found = true;
                break;
            }
        }
    }
    const Qt::Key key = KeyOfName(rest);
    // "Ctrl+Foo" gives an empty combination; the modifiers are dropped.
    if (key == Qt::Key(0)) return QKeyCombination(Qt::Key(0));
    return QKeyCombination(modifiers, key);
}
