/*
 * Runs the floating list as a state machine: away, waiting, here, going, leaving, then away again.
 * Events weigh the stage against the armed and awake flags and the set of holders, change the
 * stage and, where the host has work to do, answer with a Move. The ends of timers and slides come
 * back as events too, and one that arrives in the wrong stage changes nothing.
 */
#include "LumvaneCore/SessionList/SidebarFloat.h"

#include <algorithm>
#include <utility>

namespace lumvane {

SidebarFloat::SidebarFloat(Stage stage, bool armed, std::set<Owner> held, bool awake)
    : stage_(stage), armed_(armed), held_(std::move(held)), awake_(awake) {}

bool SidebarFloat::isShowing() const {
    return stage_ != Stage::away() && stage_ != Stage::waiting();
}

double SidebarFloat::travel(double time, bool reduceMotion) {
    return reduceMotion ? 0 : time;
}

double SidebarFloat::controlsCarried(double listAt, double settlingAt) {
    return std::min(listAt - settlingAt, 0.0);
}

SidebarFloat::Move SidebarFloat::become(Stage stage, Move move) {
    stage_ = stage;
    return move;
}

SidebarFloat::Move SidebarFloat::pointerMoved(double x, double rightEdge, bool inTheWindow,
                                              bool withTheLeftButtonDown) {
    // Clears the hand hold before the position is judged, so the event that shows the button up
    // can already start the leaving.
    if (!withTheLeftButtonDown) held_.erase(Owner::hand);
    return pointerIsAt(x, rightEdge, inTheWindow);
}

SidebarFloat::Move SidebarFloat::pointerIsAt(double x, double rightEdge, bool inTheWindow) {
    if (!inTheWindow) return pointerOutside();
    bool inTheStrip = x >= 0 && x <= strip;
    bool beyond = x >= rightEdge + allowance;
    // Arming comes before the stage checks and sticks: once seen outside the strip, the pointer
    // may start a dwell when it comes back.
    if (!inTheStrip) armed_ = true;
    if (stage_ == Stage::away() && awake_ && armed_ && isFree() && inTheStrip)
        return become(Stage::waiting(), Move::startDwelling);
    if (stage_ == Stage::waiting() && !inTheStrip) return become(Stage::away(), Move::stopDwelling);
    if (stage_ == Stage::here() && isFree() && beyond) return become(Stage::going(), Move::startLeaving);
    if (stage_ == Stage::going() && isFree() && !beyond) return become(Stage::here(), Move::stopLeaving);
    // Only a slide begun by the pointer turns back here; after a press the stage is
    // leaving(false), which this does not match.
    if (stage_ == Stage::leaving(true) && isFree() && !beyond) return become(Stage::here(), Move::arrive);
    return Move::nothing;
}

SidebarFloat::Move SidebarFloat::pointerLeftTheWindow() {
    return pointerOutside();
}

SidebarFloat::Move SidebarFloat::pointerOutside() {
    armed_ = true;
    if (stage_ == Stage::waiting()) return become(Stage::away(), Move::stopDwelling);
    if (stage_ == Stage::here() && isFree()) return become(Stage::going(), Move::startLeaving);
    return Move::nothing;
}

SidebarFloat::Move SidebarFloat::dwellEnded() {
    if (stage_ == Stage::waiting()) return become(Stage::here(), Move::arrive);
    return Move::nothing;
}

SidebarFloat::Move SidebarFloat::graceEnded() {
    if (stage_ == Stage::going() && isFree()) return become(Stage::leaving(true), Move::leave);
    return Move::nothing;
}

void SidebarFloat::couldNotArrive() {
    if (stage_ != Stage::here()) return;
    stage_ = Stage::away();
    // A pointer still resting in the strip would otherwise start the dwell again at once; now it
    // must first be seen outside.
    armed_ = false;
    held_.erase(Owner::keyboard);
}

void SidebarFloat::leftCompletely() {
    if (stage_.asLeaving()) stage_ = Stage::away();
}

SidebarFloat::Move SidebarFloat::pressedTheContent() {
    if (stage_ == Stage::waiting()) return become(Stage::away(), Move::stopDwelling);
    // Holders are not asked, unlike on the pointer's paths, and the slide is final.
    if (stage_ == Stage::here() || stage_ == Stage::going()) return become(Stage::leaving(false), Move::leave);
    // Already sliding out: the slide becomes a final one.
    if (stage_ == Stage::leaving(true)) return become(Stage::leaving(false), Move::nothing);
    return Move::nothing;
}

SidebarFloat::Move SidebarFloat::nativeInteractionBegan(Owner owner) {
    // Recorded in any stage: even while the list is away, the hold keeps the pointer from starting
    // a dwell.
    held_.insert(owner);
    if (stage_ == Stage::waiting()) return become(Stage::away(), Move::stopDwelling);
    if (stage_ == Stage::going()) return become(Stage::here(), Move::stopLeaving);
    if (stage_ == Stage::leaving(true)) return become(Stage::here(), Move::arrive);
    return Move::nothing;
}

void SidebarFloat::nativeInteractionEnded(Owner owner) {
    held_.erase(owner);
}

SidebarFloat::Move SidebarFloat::revealForKeyboard() {
    if (!awake_) return Move::nothing;
    held_.insert(Owner::keyboard);
    if (stage_ == Stage::here()) return Move::nothing;
    if (stage_ == Stage::going()) return become(Stage::here(), Move::stopLeaving);
    // Reached from away, waiting and both kinds of leaving.
    return become(Stage::here(), Move::arrive);
}

SidebarFloat::Move SidebarFloat::releaseKeyboard() {
    // Without a keyboard hold to give up, a repeated release leaves the list as it is.
    if (held_.erase(Owner::keyboard) == 0) return Move::nothing;
    return pressedTheContent();
}

SidebarFloat::Move SidebarFloat::wentQuiet() {
    held_.erase(Owner::keyboard);
    awake_ = false;
    return pressedTheContent();
}

void SidebarFloat::cameBack() {
    awake_ = true;
    armed_ = false;
}

void SidebarFloat::pinned() {
    held_.erase(Owner::keyboard);
    awake_ = false;
    // No Move is answered; a dwell or grace timer that fires later finds the stage away and does
    // nothing.
    stage_ = Stage::away();
    armed_ = false;
}

void SidebarFloat::hidden(bool pointerIsInTheStrip) {
    awake_ = true;
    stage_ = Stage::away();
    // Collapsing the column with the pointer in the strip must not float the list straight back
    // in.
    armed_ = !pointerIsInTheStrip;
}

} // namespace lumvane
