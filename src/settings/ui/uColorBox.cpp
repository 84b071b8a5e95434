#include "settings/ui/uColorBox.h"

#include "core/uPrompter.h"
#include "editor/uEditFromGlobal.h"
#include "resources/uMessages.h"
#include "resources/messages/msgDesktop.h"
#include "resources/messages/msgHelp.h"
#include "resources/messages/msgSettingsDialogs.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct TNamedColor {
    const char *Name;
    TColor Value;
};

constexpr unsigned sys(unsigned index) { return 0x80000000u + index; }

// Standard and extended colours, then the system colours, in the order the choosers list them.
const TNamedColor NamedColors[] = {
    {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000}, {"Purple", 0x800080}, {"Teal", 0x808000}, {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF}, {"Lime", 0x00FF00}, {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000}, {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
    {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xF0CAA6}, {"Cream", 0xF0FBFF}, {"Medium Gray", 0xA4A0A0},
    {"Scroll Bar", int(sys(0))}, {"Background", int(sys(1))}, {"Active Caption", int(sys(2))},
    {"Inactive Caption", int(sys(3))}, {"Menu", int(sys(4))}, {"Window", int(sys(5))},
    {"Window Frame", int(sys(6))}, {"Menu Text", int(sys(7))}, {"Window Text", int(sys(8))},
    {"Caption Text", int(sys(9))}, {"Active Border", int(sys(10))}, {"Inactive Border", int(sys(11))},
    {"Application Workspace", int(sys(12))}, {"Highlight", int(sys(13))}, {"Highlight Text", int(sys(14))},
    {"Button Face", int(sys(15))}, {"Button Shadow", int(sys(16))}, {"Gray Text", int(sys(17))},
    {"Button Text", int(sys(18))}, {"Inactive Caption Text", int(sys(19))}, {"Button Highlight", int(sys(20))},
    {"3D Dark Shadow", int(sys(21))}, {"3D Light", int(sys(22))}, {"Info Text", int(sys(23))},
    {"Info Background", int(sys(24))},
};

QIcon swatch(TColor color)
{
    QPixmap pm(16, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor c = ColorFromTColor(color);
    p.setPen(Qt::black);
    if (c.isValid()) p.setBrush(c);
    p.drawRect(0, 0, 15, 11);
    if (!c.isValid()) p.drawLine(0, 11, 15, 0);
    return QIcon(pm);
}

} // namespace

TColorBox::TColorBox(QWidget *parent) : QComboBox(parent)
{
    for (const TNamedColor &n : NamedColors) addItem(swatch(n.Value), QLatin1String(n.Name), n.Value);
    addItem(swatch(clNone), Msg(msg::ColorNone), clNone);
    addItem(Msg(msg::ColorCustom), QVariant());
    m_customIndex = count() - 1;
    connect(this, &QComboBox::activated, this, &TColorBox::activatedAt);
}

int TColorBox::indexOf(TColor color) const
{
    for (int i = 0; i < count(); ++i)
        if (i != m_customIndex && itemData(i).isValid() && itemData(i).toInt() == color) return i;
    return -1;
}

TColor TColorBox::Selected() const
{
    const QVariant v = currentData();
    return v.isValid() ? v.toInt() : clNone;
}

void TColorBox::SetSelected(TColor color)
{
    int i = indexOf(color);
    if (i < 0) {
        // A colour without a name gets its own entry before "Custom...".
        insertItem(m_customIndex, swatch(color), ColorName(color), color);
        i = m_customIndex++;
    }
    const QSignalBlocker block(this);
    setCurrentIndex(i);
    m_lastIndex = i;
}

QString TColorBox::ColorName(TColor color)
{
    if (color == clNone) return Msg(msg::ColorNone);
    for (const TNamedColor &n : NamedColors)
        if (n.Value == color) return QLatin1String(n.Name);
    return QStringLiteral("$%1").arg(unsigned(color), 8, 16, QLatin1Char('0')).toUpper();
}

void TColorBox::activatedAt(int index)
{
    if (index == m_customIndex) {
        // The chooser works in 0xRRGGBB; the settings keep 0x00BBGGRR.
        const QColor now = ColorFromTColor(Selected());
        quint32 rgb = now.isValid() ? (now.rgb() & 0xFFFFFFu) : 0;
        const QSignalBlocker block(this);
        if (!Prompter().ChooseColor(Msg(msg::ColorCustomCaption), rgb)) {
            setCurrentIndex(m_lastIndex);
            return;
        }
        const TColor chosen = TColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        SetSelected(chosen);
        Q_EMIT ColorChanged(chosen);
        return;
    }
    if (index == m_lastIndex) return;
    m_lastIndex = index;
    Q_EMIT ColorChanged(Selected());
}
