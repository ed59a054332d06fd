/*
 * Sleeps forever, so the process lives until it is ended.
 */
#include <windows.h>

int main(void)
{
    for (;;)
        Sleep(INFINITE);
}
