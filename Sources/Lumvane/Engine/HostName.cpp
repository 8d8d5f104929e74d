/*
 * Asks the system for the host name, keeping the buffer's last byte zero as its end.
 */
#include "Lumvane/Engine/HostName.h"

#include <array>

#include <unistd.h>

namespace lumvane {

std::string hostName() {
    std::array<char, 256> buffer{};
    return ::gethostname(buffer.data(), buffer.size() - 1) == 0 ? std::string(buffer.data()) : std::string();
}

} // namespace lumvane
