// Exchanges two names in one step, as another process of the user may do
// while the client writes through one of them: once ("swapnames A B once"),
// or over and over until it is ended (then it prints how many swaps it made).
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>

static volatile sig_atomic_t stop = 0;

static void onStop(int signal)
{
    (void)signal;
    stop = 1;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: swapnames A B [once]\n");
        return 2;
    }
    if (argc > 3 && strcmp(argv[3], "once") == 0) {
        if (renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE) != 0) {
            perror("renameat2");
            return 1;
        }
        return 0;
    }
    signal(SIGTERM, onStop);
    signal(SIGINT, onStop);
    // Ready once this line is read: the first swap follows at once.
    printf("swapping\n");
    fflush(stdout);
    unsigned long swaps = 0;
    while (!stop) {
        if (renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE) != 0) {
            perror("renameat2");
            return 1;
        }
        ++swaps;
    }
    printf("%lu swaps\n", swaps);
    return 0;
}
