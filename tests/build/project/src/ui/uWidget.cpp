/*
 * Defines WidgetAnswer, which returns whatever CoreAnswer gives.
 */
#include "core/uCore.h"

int WidgetAnswer() { return CoreAnswer(); }
