#include "Lumvane/Shell/StandardDescriptors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using lumvane::StandardDescriptors;

namespace {

bool isNullDevice(int descriptor) {
    struct stat opened {}, null {};
    return ::fstat(descriptor, &opened) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(opened.st_mode) &&
           opened.st_rdev == null.st_rdev;
}

// Runs the check in a child, whose standard descriptors may be closed without harm to the test.
int inChild(int (*check)()) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(check());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

} // namespace

TEST(StandardDescriptorsTests, ClosedOnesAreTakenByTheNullDeviceAndOpenOnesKept) {
    const int exit = inChild([] {
        const int kept = ::dup(STDOUT_FILENO);
        const int free = ::open("/dev/null", O_RDONLY);
        ::close(free);
        ::close(STDIN_FILENO);
        ::close(STDERR_FILENO);
        StandardDescriptors::takeClosed();
        if (!isNullDevice(STDIN_FILENO) || !isNullDevice(STDERR_FILENO))
            return 1;
        struct stat out {}, before {};
        if (::fstat(STDOUT_FILENO, &out) != 0 || ::fstat(kept, &before) != 0 || out.st_ino != before.st_ino ||
            out.st_dev != before.st_dev)
            return 2;
        // Nothing is left open beyond them: the next file gets the number that was free before.
        return ::open("/dev/null", O_RDONLY) == free ? 0 : 3;
    });
    EXPECT_EQ(exit, 0);
}
