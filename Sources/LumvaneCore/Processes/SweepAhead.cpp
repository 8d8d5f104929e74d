/*
 * Holds at most one sweep in a future, whose validity alone tells whether one is prepared.
 */
#include "LumvaneCore/Processes/SweepAhead.h"

#include <utility>

#include "LumvaneCore/Processes/ProcessTable.h"

namespace lumvane {

SweepAhead::SweepAhead(std::function<Sweep()> sweeping) : sweeping_(std::move(sweeping)) {}

void SweepAhead::prepare() {
    if (!prepared_.valid())
        prepared_ = std::async(std::launch::async, sweeping_);
}

SweepAhead::Sweep SweepAhead::take() {
    if (!prepared_.valid())
        return sweeping_();
    // get() leaves the future invalid, so the next prepare() starts a new sweep.
    return prepared_.get();
}

SweepAhead& SweepAhead::forStarts() {
    static SweepAhead sweep([] { return ProcessTable::numbersInUse(); });
    return sweep;
}

} // namespace lumvane
