/*
 * Copies the process's environment block into owned strings, walking environ up to its closing
 * null pointer.
 */
#include "Lumvane/Shell/ProcessEnvironment.h"

extern char** environ;

namespace lumvane {

std::vector<std::string> ProcessEnvironment::own() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    return environment;
}

} // namespace lumvane
