#include <vector>
#define MAX(a, b) \
    ((a) > (b) ? (a) : (b))
/* block
   comment */
namespace demo {
template <typename T> constexpr T twice(T x) { return x * 2; }
}
int main() {
    const char *s = "tab\t\"quoted\"";
    char c = '\'';
    unsigned long n = 0xFFul + 1.5e-3 + 42; // trailing
    return nullptr == s;
}
const char *raw = R"sql(SELECT "x"
FROM t)sql";
