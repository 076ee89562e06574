// Descriptors 0 to 2 closed when a program starts: the next file it opens would get one of them,
// and whatever the program writes to standard output or error would land in that file (the
// history, the settings). Both programs call this first thing in main.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Opens each closed one of descriptors 0 to 2 on /dev/null, the wrong way round, so that it
// stays as useless as a closed one: a read of standard input and a write of standard output or
// error fail with EBADF, and the program's own checks say so. False when one could not be opened
// (nothing else can be opened safely then either).
inline bool OpenClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (opened == fd) continue;
        // Lower ones are open, so only a failure lands anywhere else.
        if (opened >= 0) ::close(opened);
        return false;
    }
    return true;
}
