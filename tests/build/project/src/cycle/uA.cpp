// Takes no input and always returns zero.
int cycleA() { return 0; }
