// Ui code must not include the application.
#include "app/uMain.h"

int UiAppAnswer() { return MainAnswer(); }
