/*
 * Finds the updater's shared library, opens it and hands out its table of function pointers. The
 * first ask tries the places in order and takes the first library whose entry returns a table of
 * this revision; failures are gathered into one text, recorded only when no place serves.
 */
#include "Lumvane/Shell/UpdateModule.h"

#include <dlfcn.h>

#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/State/Diagnostics.h"

namespace lumvane {

namespace {

// Opens the first module found and takes its calls; the library stays loaded for the program's life.
const UpdateModule::Calls* open() {
    std::string failures;
    for (const std::string& path : UpdateModule::places(StandardPath::executableFolder())) {
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            failures += std::string(failures.empty() ? "" : "; ") + ::dlerror();
            continue;
        }
        const auto entry = reinterpret_cast<UpdateModule::Entry>(::dlsym(library, UpdateModule::entryName));
        const UpdateModule::Calls* calls = entry ? entry() : nullptr;
        // The revision is compared before any function pointer is used, because a table of another
        // shape cannot be called through.
        if (calls != nullptr && calls->revision == UpdateModule::revision)
            return calls;
        failures += std::string(failures.empty() ? "" : "; ") + path + " is of another build";
        ::dlclose(library);
    }
    Diagnostics::record(Diagnostics::resourceMissing(UpdateModule::fileName, Diagnostics::Category::update, failures));
    return nullptr;
}

} // namespace

const UpdateModule::Calls* UpdateModule::calls() {
    // The static is initialised once even when threads race for it. A null is kept as well, so a
    // failed open is not tried again in this run.
    static const Calls* const opened = open();
    return opened;
}

std::array<std::string, 2> UpdateModule::places(const std::string& executableFolder) {
    const std::string name(fileName);
    return {executableFolder + "/" + name, executableFolder + "/../share/lumvane/" + name};
}

} // namespace lumvane
