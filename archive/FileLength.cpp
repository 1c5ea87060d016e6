#include "archive/FileLength.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

long long FileLength(const char* path)
{
    if (path == nullptr)
        return -1;
#ifdef _WIN32
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -1;
    long long length = _filelength(fd);
    _close(fd);
    return length;
#else
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return -1;
    struct stat status;
    long long length = fstat(fd, &status) == 0 ? static_cast<long long>(status.st_size) : -1;
    close(fd);
    return length;
#endif
}
