#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/label.h>

#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Sidebar/AgeText.h"
#include "Lumvane/Sidebar/LineTitlesView.h"
#include "Lumvane/Sidebar/SessionStateMark.h"
#include "Lumvane/Sidebar/SidebarLine.h"
#include "Lumvane/Windows/Artwork.h"
#include "LumvaneCore/SessionList/LineReading.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/SessionList/SidebarRowGesture.h"

namespace lumvane {

// One line of the session list: a session, or the sessions of a joined row, with its state mark,
// titles, age, the chord that selects it and a window glyph while it has a window of its own. A
// click chooses it, a detaching press detaches it, and a drag carries its focused session. Its
// owner keeps one view per line identity and refills it.
class SidebarRowView : public AccessibleRole, public SidebarLine {
public:
    explicit SidebarRowView(const SessionList::Line& line);

    const SessionList::Line::ID lineID;

    void show(const SessionList::Line& line);
    void state(const LineReading& reading, int phase);
    // Steps the working ring; redrawn only when it shows the ring and the phase changed.
    void step(int phase);
    // The line's sessions, in row order.
    std::vector<Uuid> panes() const;

    // "—" when unknown.
    void setAge(const std::string& age);
    // The key text and the title of the action that selects the line; an empty text shows none.
    void setChord(const std::string& text, const std::optional<std::string>& action);
    // Whether the line's focused session has a window of its own.
    void setDetached(bool detached);
    void setCurrent(bool current);
    bool isCurrent() const { return current_; }

    std::function<void()> onPress;
    std::function<void()> onCommandPress;
    // Set by the list's drop place when this line's drag ended in a join.
    bool joinWasAccepted = false;

    std::string accessibleLabel() const;
    const SessionList::Line& line() const { return line_; }
    const LineTitlesView& titles() const { return titles_; }
    const SessionStateMark& mark() const { return mark_; }
    const AgeText& age() const { return age_; }
    const Gtk::Label& chord() const { return chord_; }
    const Glyph& windowGlyph() const { return windowGlyph_; }
    const SidebarRowGesture& gesture() const { return gesture_; }

protected:
    bool isLit() const override { return isHovered() && !current_; }
    void layout(double width, double height) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void carryEnded() override;

private:
    void restyle();
    void buttonDown(Point point, Gdk::ModifierType state);
    void speak();

    SessionList::Line line_;
    std::optional<LineReading> reading_;
    std::string said_ = "Idle";
    std::string spoken_; // the label last given to assistive technologies
    std::optional<std::string> chordAction_;
    bool current_ = false;
    bool detached_ = false;
    bool ageShows_ = true;
    SidebarRowGesture gesture_;
    LineTitlesView titles_;
    SessionStateMark mark_;
    AgeText age_;
    Gtk::Label chord_;
    Glyph windowGlyph_;
};

} // namespace lumvane
