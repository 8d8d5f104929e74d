#pragma once

#include <sys/types.h>

#include <cstdint>

#include "LumvaneCore/Processes/ProcessIdentity.h"

namespace lumvane::testing {

// One row of a made-up process table, a child of init.
inline ProcessIdentity processRow(pid_t pid, std::uint64_t startedAt, bool defunct = false) {
    ProcessIdentity identity;
    identity.pid = pid;
    identity.parent = 1;
    identity.startedAt = startedAt;
    identity.isDefunct = defunct;
    return identity;
}

} // namespace lumvane::testing
