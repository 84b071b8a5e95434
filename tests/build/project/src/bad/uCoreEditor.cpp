// Core code must not include the edit control (it would compile: only the check stops it).
#include "editor/uEdit.h"

int CoreEditorAnswer() { return EditAnswer(); }
