/* Crashes at once (a write through a null pointer), for the check that a
   crashing test program ends instead of waiting in Wine's debugger. */
int main(void)
{
    volatile int* volatile nowhere = 0;
    *nowhere = 1;
    return 0;
}
