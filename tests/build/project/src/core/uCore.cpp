/*
 * Defines CoreAnswer, which returns the fixed value 42.
 */
#include "core/uCore.h"

int CoreAnswer() { return 42; }
