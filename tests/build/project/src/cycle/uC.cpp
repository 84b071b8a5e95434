// Takes no input and always returns zero.
int cycleC() { return 0; }
