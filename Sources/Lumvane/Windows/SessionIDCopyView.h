#pragma once

#include <functional>
#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "Lumvane/Windows/Artwork.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Sessions/SessionIDCopy.h"

namespace lumvane {

// The notice confirming that a session's id was copied: a check mark, the words, the session's
// project and title, and the id's first characters. It fades in, stays a moment, fades out and
// hides; a copy while it shows pulses it and restarts the stay. It never takes the pointer; its
// sentence is its accessible label. Without animations it shows and hides at once and stays
// longer. The window turning inactive (another application, or a sheet over it) takes it away.
class SessionIDCopyView : public ManualLayout {
public:
    static constexpr double stay = 1.8;            // seconds
    static constexpr double stayWithoutMotion = 2.0;
    static constexpr double widestAt100 = 360;

    SessionIDCopyView();
    ~SessionIDCopyView() override;

    // `width` is the room the owner allows.
    void show(const SessionIDCopy& copy, double width);
    void goAway();
    const std::optional<SessionIDCopy>& copied() const { return copied_; }
    // The notice's width limit now.
    double widest() const { return widest_; }

    // Where animations are off, and how long the stay lasts; the desktop's switch by default.
    static bool animationsOff();

    // The parts, for their owners' tests.
    const Gtk::Label& nameLabel() const { return name_; }
    const Gtk::Label& prefixLabel() const { return idPrefix_; }

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void layout(double width, double height) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void scale();
    void fade(double to, double seconds, std::function<void()> then);
    void stopFading();
    void watchWindow();

    Glyph check_;
    Gtk::Label words_;
    Gtk::Label name_;
    Gtk::Label idPrefix_;
    Gtk::Box outer_{Gtk::Orientation::HORIZONTAL};
    Gtk::Box text_{Gtk::Orientation::VERTICAL};
    Gtk::Box line_{Gtk::Orientation::HORIZONTAL};
    double widest_ = widestAt100;
    unsigned gesture_ = 0;
    sigc::connection leaving_;
    std::optional<SessionIDCopy> copied_;

    guint fadeTick_ = 0;
    double fadeFrom_ = 0;
    double fadeTo_ = 0;
    double fadeSeconds_ = 0;
    gint64 fadeStart_ = -1;
    std::function<void()> fadeThen_;
    sigc::connection windowActive_;
};

} // namespace lumvane
