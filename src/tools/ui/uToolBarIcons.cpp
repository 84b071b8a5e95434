/*
 * Draws fallback tool-bar pictures for a named kind of button and returns them as icons.
 * ToolBarGlyph paints on a transparent 32×32 pixmap scaled by two, so every shape is placed on a
 * 16-unit grid. The helpers in the anonymous namespace draw the shapes that several kinds share:
 * page, magnifier, gear, play triangle and down arrow. Each helper takes the painter's current pen
 * and sets only its own brush. A kind not listed gets a null icon.
 */
#include "tools/ui/uToolBarIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyle>

#include <cmath>

namespace {

// A white filled rectangle with the caller's pen. Rectangles start at .5 so that a 1-unit outline
// covers whole grid cells.
void page(QPainter &p, const QRectF &r)
{
    p.setBrush(Qt::white);
    p.drawRect(r);
}

void magnifier(QPainter &p, QPointF centre, qreal radius)
{
    p.setBrush(QColor(0xd8, 0xe8, 0xf8));
    p.drawEllipse(centre, radius, radius);
    // 0.7071 is about 1/√2, so this is the point on the circle at 45° down-right. For radius 4.5
    // at (6.5, 6.5), the handle runs from about (9.68, 9.68) to (12.88, 12.88).
    const qreal d = radius * 0.7071;
    QPen pen = p.pen();
    pen.setWidthF(2.2);
    pen.setCapStyle(Qt::RoundCap);
    // save/restore keeps the wider, round-capped handle pen from leaking into the caller's later
    // strokes.
    p.save();
    p.setPen(pen);
    p.drawLine(centre + QPointF(d, d), centre + QPointF(d + 3.2, d + 3.2));
    p.restore();
}

void gear(QPainter &p, QPointF c, qreal outer)
{
    QPainterPath path;
    const int teeth = 8;
    // Sixteen vertices, 22.5° apart, alternate between the outer radius and 72% of it, giving
    // eight teeth. For outer 7 the inner radius is 5.04 and the hub hole is 2.1.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = M_PI * i / teeth;
        const qreal r = (i % 2 == 0) ? outer : outer * 0.72;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    p.setBrush(QColor(0x90, 0x98, 0xa8));
    p.drawPath(path);
    p.setBrush(Qt::white);
    p.drawEllipse(c, outer * 0.3, outer * 0.3);
}

void play(QPainter &p, const QRectF &r)
{
    p.setBrush(QColor(0x30, 0xa0, 0x40));
    // A triangle from both left corners to the middle of the right edge, pointing right.
    p.drawPolygon(QPolygonF({r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()}));
}

void arrowDown(QPainter &p, QPointF tip)
{
    p.setBrush(QColor(0x30, 0x70, 0xc0));
    // The tip is the lowest point; the base lies 3.5 units above it and is 6 wide.
    p.drawPolygon(QPolygonF({tip, tip + QPointF(-3, -3.5), tip + QPointF(3, -3.5)}));
}

} // namespace

QIcon ToolBarGlyph(const QString &kind)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing on the 16-unit grid with a scale of two yields a pixmap that stays sharp on screens
    // of twice the density.
    p.scale(2, 2); // drawn on a 16-unit grid, sharp on screens of twice the density
    p.setPen(QPen(QColor(0x40, 0x40, 0x48), 1.0));
    if (kind == QLatin1String("save-all")) {
        // Two 11-unit copies of the style's save icon, the second offset by 5 units and drawn over
        // the first.
        const QPixmap save = QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(11, 11);
        p.drawPixmap(QRectF(0, 0, 11, 11), save, save.rect());
        p.drawPixmap(QRectF(5, 5, 11, 11), save, save.rect());
    } else if (kind == QLatin1String("print")) {
        page(p, QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xa8, 0xa8, 0xb0));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        page(p, QRectF(4.5, 10.5, 7, 4));
    } else if (kind == QLatin1String("print-preview")) {
        page(p, QRectF(1.5, 1.5, 9, 12));
        for (qreal y : {4.5, 6.5, 8.5}) p.drawLine(QPointF(3.5, y), QPointF(8.5, y));
        magnifier(p, QPointF(10, 10), 3);
    } else if (kind == QLatin1String("cut")) {
        p.drawLine(QPointF(4, 1.5), QPointF(10.5, 10));
        p.drawLine(QPointF(12, 1.5), QPointF(5.5, 10));
        // The scissor handles are outlines only, drawn with a 1.5 pen that stays set until
        // painting ends.
        p.setBrush(Qt::NoBrush);
        QPen pen = p.pen();
        pen.setWidthF(1.5);
        p.setPen(pen);
        p.drawEllipse(QPointF(4, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    } else if (kind == QLatin1String("copy")) {
        page(p, QRectF(1.5, 1.5, 8, 10));
        page(p, QRectF(6.5, 4.5, 8, 10));
    } else if (kind == QLatin1String("paste")) {
        p.setBrush(QColor(0xc0, 0x90, 0x50));
        p.drawRoundedRect(QRectF(1.5, 2.5, 11, 12.5), 1, 1);
        page(p, QRectF(6.5, 6.5, 8, 9));
        p.setBrush(QColor(0xa8, 0xa8, 0xb0));
        p.drawRect(QRectF(4.5, 1, 5, 3));
    } else if (kind == QLatin1String("news")) {
        page(p, QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(0x30, 0x70, 0xc0));
        p.drawRect(QRectF(3.5, 4.5, 4, 3));
        for (qreal y : {5.0, 7.0}) p.drawLine(QPointF(9, y), QPointF(12.5, y));
        for (qreal y : {9.5, 11.5}) p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
    } else if (kind == QLatin1String("find")) {
        magnifier(p, QPointF(6.5, 6.5), 4.5);
    } else if (kind == QLatin1String("find-replace")) {
        magnifier(p, QPointF(5.5, 5.5), 4);
        p.setBrush(QColor(0xe0, 0x90, 0x30));
        p.drawPolygon(QPolygonF({QPointF(9, 15), QPointF(15, 9), QPointF(15.5, 11), QPointF(11, 15.5)}));
    } else if (kind == QLatin1String("find-again")) {
        magnifier(p, QPointF(6, 6), 4);
        arrowDown(p, QPointF(13, 15));
    } else if (kind == QLatin1String("compile")) {
        gear(p, QPointF(8, 8), 7);
    } else if (kind == QLatin1String("compile-run")) {
        gear(p, QPointF(6, 6), 5.5);
        play(p, QRectF(8, 7, 7, 8.5));
    } else {
        // Returning here destroys the painter, which ends painting on the unused pixmap.
        return {};
    }
    // Painting must end before the pixmap is wrapped in an icon.
    p.end();
    return QIcon(pixmap);
}
