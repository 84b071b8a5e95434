#pragma once
// The "Help" button of a dialog: it opens one topic of the program's help.
#include <QString>

class QPushButton;
class QWidget;

// Adds a "Help" button right after `after` in that button's row; it opens `topic`.
QPushButton *AddHelpButton(QWidget *after, const QString &topic);
// Makes an existing button open `topic`.
void ConnectHelpButton(QPushButton *button, const QString &topic);
