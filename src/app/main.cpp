// The tavlen executable: everything runs in the entry point.
#include "app/uEntry.h"

int main(int argc, char **argv)
{
    return TavlenMain(argc, argv);
}
