#pragma once

#include <set>
#include <variant>

namespace lumvane {

// Whether the session list floats in over the panes while its column is collapsed: the pointer
// resting in a thin strip at the window's left edge brings it in, and it goes away when the
// pointer wanders off to the right, the content is pressed, the window stops being key or the
// keyboard is done with it. It keeps no timers and draws nothing: the host reports every event
// and carries out the `Move` it answers, running the timers and slides with the constants below.
class SidebarFloat {
public:
    struct Stage {
        // Sliding out. Reversible when the pointer went off; the pointer coming back then brings
        // the list in again.
        struct Leaving {
            bool reversible = false;
            friend bool operator==(const Leaving&, const Leaving&) = default;
        };
        struct Away {
            friend bool operator==(const Away&, const Away&) = default;
        };
        // The pointer rests in the strip; the dwell timer runs.
        struct Waiting {
            friend bool operator==(const Waiting&, const Waiting&) = default;
        };
        // Shown, sliding in or settled.
        struct Here {
            friend bool operator==(const Here&, const Here&) = default;
        };
        // The pointer went off; the grace timer runs.
        struct Going {
            friend bool operator==(const Going&, const Going&) = default;
        };

        std::variant<Leaving, Away, Waiting, Here, Going> value;

        static Stage leaving(bool reversible) { return {Leaving{reversible}}; }
        static Stage away() { return {Away{}}; }
        static Stage waiting() { return {Waiting{}}; }
        static Stage here() { return {Here{}}; }
        static Stage going() { return {Going{}}; }

        const Leaving* asLeaving() const { return std::get_if<Leaving>(&value); }

        friend bool operator==(const Stage&, const Stage&) = default;
    };

    // Who holds the list open; while anyone does, the pointer alone neither brings it nor sends it.
    enum class Owner {
        keyboard,   // the list has the keyboard
        hand,       // the left button went down on the list or the header row and is not up yet
        menu,       // a menu is being tracked
        fullScreen, // the window is entering or leaving full screen
    };

    // What the host does next.
    enum class Move {
        nothing,
        startDwelling, // (re)start the dwell timer; when it fires, report `dwellEnded`
        stopDwelling,  // cancel the dwell timer
        arrive,        // cancel the dwell timer and slide in; report `couldNotArrive` when there is nowhere to show it
        startLeaving,  // (re)start the grace timer; when it fires, report `graceEnded`
        stopLeaving,   // cancel the grace timer
        leave,         // cancel the grace timer, slide out, then report `leftCompletely` (at once when not on screen)
    };

    static constexpr double strip = 3.0;     // points: window x from 0 to 3 inclusive
    static constexpr double dwell = 0.15;    // seconds the pointer must rest in the strip
    static constexpr double arriving = 0.2;  // seconds to slide in over the whole distance
    static constexpr double allowance = 80.0; // points right of the list's right edge the pointer may go
    static constexpr double grace = 0.09;    // seconds beyond the allowance before the list leaves
    static constexpr double leaving = 0.11;  // seconds to slide out over the whole distance

    SidebarFloat() = default;
    // The whole state at once, for a host restoring one or a test starting from it.
    SidebarFloat(Stage stage, bool armed, std::set<Owner> held, bool awake);

    bool isShowing() const;
    // The slide time to use: none when the user asked for reduced motion.
    static double travel(double time, bool reduceMotion);
    // How far the window's title-bar controls are pushed along by the sliding list; never positive.
    static double controlsCarried(double listAt, double settlingAt);

    // `x` and `rightEdge` (the floating list's right edge) are window x-coordinates.
    Move pointerMoved(double x, double rightEdge, bool inTheWindow, bool withTheLeftButtonDown);
    Move pointerIsAt(double x, double rightEdge, bool inTheWindow);
    Move pointerLeftTheWindow();
    Move dwellEnded();
    Move graceEnded();
    void couldNotArrive();
    void leftCompletely();
    // A press off the floating list and off the header row while the list shows.
    Move pressedTheContent();
    Move nativeInteractionBegan(Owner owner);
    // The host then reports the pointer's place with `pointerIsAt`.
    void nativeInteractionEnded(Owner owner);
    Move revealForKeyboard();
    Move releaseKeyboard();
    // The window stopped being key.
    Move wentQuiet();
    // The window became key again while the column is collapsed.
    void cameBack();
    // The column is shown: the list no longer floats.
    void pinned();
    void hidden(bool pointerIsInTheStrip);

    const Stage& stage() const { return stage_; }
    bool armed() const { return armed_; }
    const std::set<Owner>& held() const { return held_; }
    bool awake() const { return awake_; }

    friend bool operator==(const SidebarFloat&, const SidebarFloat&) = default;

private:
    bool isFree() const { return held_.empty(); }
    Move pointerOutside();
    Move become(Stage stage, Move move);

    Stage stage_ = Stage::away();
    // The pointer may bring the list only while armed: it is armed whenever it is seen outside the
    // strip or outside the window.
    bool armed_ = true;
    std::set<Owner> held_;
    // False while the window is not key and while the column is pinned open.
    bool awake_ = true;
};

} // namespace lumvane
