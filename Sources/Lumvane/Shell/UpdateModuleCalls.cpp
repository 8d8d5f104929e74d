// The one entry of the updater's module (UpdateModule): built into lumvane-updates.so, never into
// the program.
#include "Lumvane/Shell/UpdateModule.h"
#include "Lumvane/Shell/UpdateSignature.h"
#include "Lumvane/Shell/UpdateUnpack.h"

namespace {

constexpr lumvane::UpdateModule::Calls moduleCalls{
    lumvane::UpdateModule::revision,
    lumvane::UpdateDownload::fetch,
    lumvane::UpdateSignature::verifies,
    lumvane::UpdateUnpack::unpack,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const lumvane::UpdateModule::Calls* lumvane_update_calls() {
    return &moduleCalls;
}
