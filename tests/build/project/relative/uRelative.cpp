// An include that climbs out of its folder.
#include "../src/core/uCore.h"

int RelativeAnswer() { return CoreAnswer(); }
