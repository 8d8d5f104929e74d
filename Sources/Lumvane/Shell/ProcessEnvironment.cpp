#include "Lumvane/Shell/ProcessEnvironment.h"

// `environ`, which unistd.h declares for GNU builds (g++ always is one).
#include <unistd.h>

namespace lumvane {

std::vector<std::string> ProcessEnvironment::own() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    return environment;
}

} // namespace lumvane
