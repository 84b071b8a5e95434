/*
 * Holds images at one logical size in indexed lists, builds the main window's list and composes
 * overlay icons. Add and Replace pass every image through scaled, so stored images fit the list's
 * logical width and height at their own device pixel ratio. NewImage makes transparent canvases at
 * the application's pixel ratio, and blank, badge and modifiedMarker paint into them in logical
 * 16x16 coordinates. BuildMainImageList appends the stock style icons first, then fills up to
 * mainimages::Count, choosing each drawn image by the count the list has reached.
 * AddOverlayIconFromList paints one list's image over a copy of another's and appends it to a
 * third list or replaces an entry there.
 */
#include "ui/uImageList.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QtMath>

#include <algorithm>

int TImageList::Add(const QPixmap &image)
{
    m_images.push_back(scaled(image));
    // The new image is always last, so its index is Count() - 1; the first Add returns 0.
    return Count() - 1;
}

void TImageList::Replace(int index, const QPixmap &image)
{
    // An index out of range is ignored without a signal to the caller.
    if (index >= 0 && index < Count()) m_images[index] = scaled(image);
}

void TImageList::Delete(int index)
{
    if (index >= 0 && index < Count()) m_images.removeAt(index);
}

QPixmap TImageList::Image(int index) const
{
    // Out of range gives a null pixmap, so Icon then returns an icon built from a null pixmap.
    if (index < 0 || index >= Count()) return {};
    return m_images[index];
}

QPixmap TImageList::scaled(const QPixmap &image) const
{
    // Sizes compare in logical pixels: an image drawn for a dense screen has more pixels.
    if (image.isNull() || image.deviceIndependentSize().toSize() == QSize(m_width, m_height)) return image;
    // The target pixel size is the logical size times the ratio: at ratio 2 a 16x16 list asks for
    // 32x32 pixels. KeepAspectRatio can leave one side smaller, so 64x32 pixels become 32x16,
    // which is 16x8 logical.
    const qreal ratio = image.devicePixelRatio();
    QPixmap p = image.scaled(qRound(m_width * ratio), qRound(m_height * ratio), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    // scaled() returns a pixmap at ratio 1, so the ratio is set again to keep the logical size.
    p.setDevicePixelRatio(ratio);
    return p;
}

QPixmap NewImage(int width, int height)
{
    // The ratio is held between 1 and 4, and is 1 before the application object exists. qCeil
    // rounds partial pixels up: at 1.25 a width of 10 gets 13 pixels.
    const qreal ratio = std::clamp(qApp ? qApp->devicePixelRatio() : 1.0, 1.0, 4.0);
    QPixmap p(qCeil(width * ratio), qCeil(height * ratio));
    p.setDevicePixelRatio(ratio);
    p.fill(Qt::transparent);
    return p;
}

namespace {

QPixmap blank()
{
    return NewImage(16, 16);
}

// A small badge in the lower right corner, drawn over a highlighter icon for the tab icons.
QPixmap badge(const QColor &fill, const QColor &mark, bool lock)
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(fill);
    if (lock) {
        // Half-pixel coordinates put the 1-pixel pen lines on whole pixels under antialiasing. The
        // rectangle is the lock's body.
        g.drawRect(QRectF(8.5, 10.5, 6, 5));
        g.setBrush(Qt::NoBrush);
        // Angles count in sixteenths of a degree, so 0 to 180*16 draws the upper half of the
        // ellipse.
        g.drawArc(QRectF(9.5, 6.5, 4, 6), 0, 180 * 16);
    } else {
        g.drawEllipse(QRectF(9.5, 9.5, 6, 6));
        g.setPen(QPen(mark, 1.5));
        g.drawPoint(QPointF(12.5, 12.5));
    }
    return p;
}

QPixmap modifiedMarker()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x20, 0x20, 0x80), 1));
    g.setBrush(QColor(0xf0, 0xd0, 0x40));
    // A pencil over a page.
    g.drawRect(QRectF(2.5, 1.5, 9, 13));
    g.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2.5));
    g.drawLine(QPointF(6, 12), QPointF(14, 4));
    return p;
}

} // namespace

TImageList BuildMainImageList()
{
    TImageList list;
    QStyle *style = QApplication::style();
    const QStyle::StandardPixmap stock[] = {
        QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
        QStyle::SP_DialogCloseButton, QStyle::SP_DirIcon, QStyle::SP_ArrowBack, QStyle::SP_ArrowForward,
        QStyle::SP_BrowserReload, QStyle::SP_MediaPlay, QStyle::SP_MediaStop, QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileDialogContentsView, QStyle::SP_DialogHelpButton, QStyle::SP_MessageBoxInformation,
        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_TrashIcon,
        QStyle::SP_ComputerIcon, QStyle::SP_DriveHDIcon, QStyle::SP_FileLinkIcon, QStyle::SP_DirOpenIcon,
        QStyle::SP_DirHomeIcon,
    };
    // Without a style each slot still gets a blank image, so the indexes stay in place.
    for (auto sp : stock) list.Add(style ? style->standardIcon(sp).pixmap(16, 16) : blank());
    // The 22 stock entries fill indexes 0 to 21, so the loop starts at Modified (22). Each case
    // matches only when Count() reaches that index, so the stock table's length fixes where the
    // marker lands.
    while (list.Count() < mainimages::Count) {
        switch (list.Count()) {
        case mainimages::Modified: list.Add(modifiedMarker()); break;
        case mainimages::TabSaved: list.Add(badge(QColor(0x40, 0xb0, 0x40), Qt::white, false)); break;
        case mainimages::TabModified: list.Add(badge(QColor(0xe0, 0x40, 0x30), Qt::white, false)); break;
        case mainimages::TabReadOnly: list.Add(badge(QColor(0xa0, 0xa0, 0xa0), Qt::black, true)); break;
        // Indexes with no drawn image get the file icon.
        default: list.Add(style ? style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16) : blank()); break;
        }
    }
    return list;
}

// Returns -1 for a base or overlay index out of range, for a null base image, and for a destIndex
// that is neither -1 nor a valid index in dest.
int AddOverlayIconFromList(const TImageList &base, const TImageList &overlay, TImageList &dest,
                           int baseIndex, int overlayIndex, int destIndex)
{
    if (baseIndex < 0 || baseIndex >= base.Count() || overlayIndex < 0 || overlayIndex >= overlay.Count())
        return -1;
    // Painting into a copy leaves the base list's stored image unchanged.
    QPixmap result = base.Image(baseIndex).copy();
    if (result.isNull()) return -1;
    {
        // The block ends the painter before result is stored, so painting is finished first.
        QPainter p(&result);
        // The overlay is drawn at its own size from the top left corner, in logical coordinates.
        p.drawPixmap(0, 0, overlay.Image(overlayIndex));
    }
    if (destIndex == -1) return dest.Add(result);
    if (destIndex < 0 || destIndex >= dest.Count()) return -1;
    dest.Replace(destIndex, result);
    return destIndex;
}
