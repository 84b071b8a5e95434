#define A 1 /* one
it's two */
#define B "/*" 2 /* closed */
#include <x> // not /* a comment
int big = 1'000'000;
long mask = 0xFF'FF;
char c = 'a';
