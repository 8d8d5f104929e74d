#pragma once

namespace lumvane {

// What performing an action made of the press, click or choice that asked for it.
enum class Performed {
    done,    // it ran
    refused, // it cannot run now; the press is swallowed all the same
    notOurs, // it belongs to the panel in front: the press goes on there
};

} // namespace lumvane
