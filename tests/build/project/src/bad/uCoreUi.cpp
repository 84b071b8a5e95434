// Core code must not include the windows of a subsystem.
#include "sub/ui/uDialog.h"

int CoreUiAnswer() { return DialogAnswer(); }
