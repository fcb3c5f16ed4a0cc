#include <cstdio>

int main()
{
    std::puts("ToneWright Standalone");
    return 0;
}
