// Ui code may use core code and the edit control.
#include "core/uCore.h"
#include "editor/uEdit.h"

int GoodUiAnswer() { return CoreAnswer() + EditAnswer(); }
