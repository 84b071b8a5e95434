// Takes no input and always returns zero.
int cycleB() { return 0; }
