// A tricky sample: <tags> & {braces} \\ back\\slash
#include <vector>
int main() { const char *s = "č & <b> {x} 😀"; return s[0] < 1 && 2 > 1; }

	end; // tab before
