#pragma once
// The program's entry point: logging switch, single instance, splash, main window, message loop.
#include <QStringList>

int TavlenMain(int argc, char **argv);
