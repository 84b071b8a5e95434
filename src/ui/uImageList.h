#pragma once
// An ordered list of equally sized images, addressed by index (menus, tool bars and tabs show
// images by their index in a list).
#include <QIcon>
#include <QPixmap>
#include <QVector>

class TImageList {
public:
    explicit TImageList(int width = 16, int height = 16) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }
    int Add(const QPixmap &image);
    void Replace(int index, const QPixmap &image);
    void Delete(int index);
    void Clear() { m_images.clear(); }
    QPixmap Image(int index) const;
    QIcon Icon(int index) const { return QIcon(Image(index)); }

private:
    QPixmap scaled(const QPixmap &image) const;
    int m_width, m_height;
    QVector<QPixmap> m_images;
};

// A transparent image of a list's logical size, with as many pixels as the sharpest screen shows
// (QT_SCALE_FACTOR, high-density monitors), so that what is drawn into it stays crisp there.
// Painters draw into it in logical coordinates.
QPixmap NewImage(int width = 16, int height = 16);

// The main image list of the window: tool bar, menu, tab and marker images at fixed indexes.
// Index 22 is the modified marker of the status bar, 33/34/35 the saved, modified and read-only
// badges of the tab icons.
namespace mainimages {
inline constexpr int Modified = 22;
inline constexpr int TabSaved = 33;
inline constexpr int TabModified = 34;
inline constexpr int TabReadOnly = 35;
inline constexpr int Count = 40;
}
TImageList BuildMainImageList();

// Draws Overlay[overlayIndex] over Base[baseIndex] into Dest (appended when destIndex is -1,
// else replacing that icon). Returns the new icon's index, or -1 when an image is missing.
int AddOverlayIconFromList(const TImageList &base, const TImageList &overlay, TImageList &dest,
                           int baseIndex, int overlayIndex, int destIndex);

