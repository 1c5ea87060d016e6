/* exchange_names <a> <b> <done file>: what a program of the same user can do from
 * outside Wine, where links are made: exchanges the names a and b in one step (a
 * folder and a link to another folder), then creates the done file. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: exchange_names <a> <b> <done file>\n");
        return 2;
    }
    if (renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE) != 0) {
        perror("renameat2");
        return 1;
    }
    FILE* done = fopen(argv[3], "w");
    return done && fclose(done) == 0 ? 0 : 2;
}
