/* A library without "GetResStr". */
#include <windows.h>

int WINAPI SomethingElse(int x)
{
    return x + 1;
}
