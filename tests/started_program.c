/* A small C program that the updater's tests install and start: it adds a
   line with its name and its count of arguments to the file that
   TQ_STARTED_MARKER names, as the tests' scripts do. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    (void)argv;
    const char* marker = getenv("TQ_STARTED_MARKER");
    if (!marker) return 1;
    char line[64];
    const int length = snprintf(line, sizeof line, "%s %d\n", PROGRAM_NAME, argc - 1);
    const int fd = open(marker, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return 1;
    const int written = (int)write(fd, line, (size_t)length) == length;
    return close(fd) == 0 && written ? 0 : 1;
}
