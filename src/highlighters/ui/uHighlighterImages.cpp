/*
 * Draws the highlighter icons at run time. Each icon is a 16 by 16 page with a folded corner, and
 * each language's icon carries its short label in white on a coloured band across the page. The
 * list's order is the icon index that the menus and tabs use.
 */
#include "highlighters/ui/uHighlighterImages.h"

#include <QFont>
#include <QPainter>

TImageList BuildHighlighterImageList()
{
    struct Look {
        const char *label;
        QRgb colour;
    };
    // There is one entry per image, in icon-index order. The first entry has an empty label, so it
    // becomes the plain page with grey lines.
    static const Look looks[HighlighterImageCount] = {
        {"", 0x808080},     {"T", 0x808080},    {"Pas", 0xC02020}, {"C", 0x2050C0},   {"Asm", 0x606060},
        {"J", 0xB06000},    {"Pl", 0x3060A0},   {"JS", 0xC0A000},  {"VBS", 0x4040A0}, {"SQL", 0x008080},
        {"HTM", 0xE05020},  {"CSS", 0x2080E0},  {"BAT", 0x404040}, {"INI", 0x707000}, {"ISS", 0x5050B0},
        {"TeX", 0x008000},  {"XML", 0xA04000},  {"VB", 0x3030C0},  {"PHP", 0x6060A0}, {"C#", 0x6A1B9A},
        {"Py", 0x306090},   {"IDL", 0x806040},  {"For", 0x405080}, {"Fox", 0xA05020}, {"Prg", 0x408040},
        {"AWK", 0x705090},
    };
    TImageList list(16, 16);
    for (const Look &l : looks) {
        QPixmap p = NewImage(16, 16); // drawn for the sharpest screen
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        // A page with a folded corner.
        g.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        g.setBrush(Qt::white);
        // Half-pixel coordinates put the one-pixel outline on pixel centres, so antialiasing keeps
        // it sharp.
        const QPointF page[] = {{2.5, 0.5}, {10.5, 0.5}, {13.5, 3.5}, {13.5, 15.5}, {2.5, 15.5}};
        g.drawPolygon(page, 5);
        if (*l.label) {
            g.setPen(Qt::NoPen);
            g.setBrush(QColor(l.colour));
            g.drawRect(QRectF(0, 6, 16, 7));
            QFont f;
            f.setPixelSize(7);
            f.setBold(true);
            g.setFont(f);
            g.setPen(Qt::white);
            g.drawText(QRectF(0, 6, 16, 7), Qt::AlignCenter, QString::fromLatin1(l.label));
        } else {
            g.setPen(QColor(0xA0, 0xA0, 0xA0));
            // With y at 4, 7, 10 and 13, this draws four grey text lines.
            for (int y = 4; y < 14; y += 3) g.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
        }
        // Painting ends before the pixmap is handed to the list.
        g.end();
        list.Add(p);
    }
    return list;
}
