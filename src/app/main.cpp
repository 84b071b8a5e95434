#include "app/uEntry.h"

int main(int argc, char **argv)
{
    return TavlenMain(argc, argv);
}
