#include "Lumvane/Shell/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace lumvane {

void StandardDescriptors::takeClosed() {
    // open() answers the lowest free number, so this fills the closed ones among 0 to 2 in turn
    // and stops at the first number above them.
    int descriptor;
    do
        descriptor = ::open("/dev/null", O_RDWR);
    while (descriptor >= 0 && descriptor <= STDERR_FILENO);
    if (descriptor > STDERR_FILENO)
        ::close(descriptor);
}

} // namespace lumvane
