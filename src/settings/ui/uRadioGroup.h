#pragma once
// A titled group of radio buttons whose ids are their positions, as both settings dialogs use them.
#include <QButtonGroup>

#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QLayout;
class QWidget;

// Adds the group to `layout`, its buttons laid out in `columns` columns (filled column by column).
// The box and its grid are handed out for callers that add more controls to them.
QButtonGroup *AddRadioGroup(const char *title, std::initializer_list<const char *> captions, QWidget *parent,
                            QLayout *layout, int columns = 1, QGroupBox **boxOut = nullptr,
                            QGridLayout **gridOut = nullptr);
// Checks the button with the id (none for an id out of range).
void CheckRadio(QButtonGroup *group, int id);
