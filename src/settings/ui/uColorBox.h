#pragma once
// A drop-down of colours as the settings keep them: the standard and extended named colours, the
// desktop's system colours, "None" and a custom colour chosen with the colour chooser.
#include "settings/uSettings.h"

#include <QComboBox>

class TColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorBox(QWidget *parent = nullptr);

    TColor Selected() const;
    // Selects the named entry of the value, or adds the value as a custom colour.
    void SetSelected(TColor color);

    // The readable name of a colour value ("Red", "Window", "None", or "$00BBGGRR").
    static QString ColorName(TColor color);

Q_SIGNALS:
    // The user chose another colour (not emitted by SetSelected).
    void ColorChanged(TColor color);

private:
    void activatedAt(int index);
    int indexOf(TColor color) const;
    int m_customIndex = -1;
    int m_lastIndex = 0;
};
