/*
 * Draws the row of workspace dots and turns clicks, drops and right-clicks on it into calls to the
 * owner's callbacks. State enters through show(), which keeps the ids, the number of dots and the
 * current index. Hit testing and drawing both take positions from centre(), so what is seen and
 * what is hit agree. The pointer and drop handlers record a dot in hovered_, pressed_, ringed_ or
 * flashed_ through set(), and the snapshot turns those into brightness. An index reaches ids_ only
 * once ids_.size() has matched count_, since the two differ while a filled list is not drawn.
 */
#include "Lumvane/Sidebar/WorkspaceDotsView.h"

#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Sidebar/SidebarDragging.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

Gdk::RGBA white(double alpha) { return Gdk::RGBA(1, 1, 1, alpha); }

Rect disc(double x, double y, double diameter) { return {x - diameter / 2, y - diameter / 2, diameter, diameter}; }

} // namespace

WorkspaceDotsView::WorkspaceDotsView()
    : Glib::ObjectBase("LumvaneWorkspaceDotsView"), AccessibleRole(GTK_ACCESSIBLE_ROLE_LABEL),
      rightClicks_(*this, [this](double x, double y) {
          // A view without dots can still have an area, so the bounds alone would open a menu
          // where nothing is drawn.
          if (count_ == 0 || !insideBounds(x, y))
              return false;
          openTheMenu(x, y);
          return true;
      }) {
    set_focusable(false);
    set_cursor("pointer");
    // Matches the starting count_ of 0. show() returns early when count and index are unchanged,
    // so it might never set this for a first list without dots.
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
    DisplaySettings::shared().redraws(*this);
    InterfaceSize::shared().redraws(*this);
    setUpPresses();
    setUpDrops();
}

WorkspaceDotsView::~WorkspaceDotsView() {
    flashClock_.disconnect();
    // The popover is a child of this view and its deleter unparents it, which has to happen before
    // the parent widget goes.
    menu_.reset();
}

double WorkspaceDotsView::pitch() const { return scaleNow().scaled(12); }

// The row is centred as a whole, and count dots span count - 1 pitches. With 3 dots, a width of
// 100 and a pitch of 12 the first centre is (100 - 24) / 2 = 38, then 50 and 62.
double WorkspaceDotsView::centre(std::size_t dot, std::size_t count, double width, double pitch) {
    return (width - pitch * (static_cast<double>(count) - 1)) / 2 + static_cast<double>(dot) * pitch;
}

std::optional<std::size_t> WorkspaceDotsView::dotAt(double x, std::size_t count, double width, double pitch) {
    if (count < 1)
        return std::nullopt;
    // Inverts centre(). With the same 3 dots, x = 45 gives 7 / 12, which rounds to dot 1, while x
    // = 30 gives -8 / 12, which rounds to -1 and is no dot.
    const double index = std::round((x - centre(0, count, width, pitch)) / pitch);
    // Tested while still a double, because converting a negative value to size_t is undefined.
    if (index < 0 || index >= static_cast<double>(count))
        return std::nullopt;
    const auto dot = static_cast<std::size_t>(index);
    if (std::abs(x - centre(dot, count, width, pitch)) > pitch / 2)
        return std::nullopt;
    return dot;
}

bool WorkspaceDotsView::insideBounds(double x, double y) const {
    return x >= 0 && y >= 0 && x < get_width() && y < get_height();
}

std::optional<std::size_t> WorkspaceDotsView::otherDotAt(double x, double y) const {
    if (!insideBounds(x, y) || ids_.size() != count_)
        return std::nullopt;
    // Only x picks the dot, so each one can be hit over the full height of the view.
    const auto dot = dotAt(x, count_, get_width(), pitch());
    return dot && *dot != current_ ? dot : std::nullopt;
}

void WorkspaceDotsView::show(const WorkspaceList& workspaces) {
    ids_.clear();
    for (const auto& workspace : workspaces.workspaces())
        ids_.push_back(workspace.id);
    const std::size_t count = workspaces.isDrawn() ? ids_.size() : 0;
    const std::size_t current = workspaces.currentIndex();
    // The ids are already replaced here, so other workspaces with the same count and index need no
    // redraw, yet clicks and drops use the new ids.
    if (count == count_ && current == current_)
        return;
    count_ = count;
    current_ = current;
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, count_ == 0, -1);
    if (count_ != 0)
        Surfaces::accessibleLabel(*this, "Workspace " + std::to_string(current_ + 1) + " of " + std::to_string(count_));
    set(hovered_, std::nullopt);
    queue_draw();
}

// Takes one of the dot members by reference and redraws only on a real change, so handlers can
// call it on every pointer move.
void WorkspaceDotsView::set(std::optional<std::size_t>& field, std::optional<std::size_t> value) {
    if (field == value)
        return;
    field = value;
    queue_draw();
}

bool WorkspaceDotsView::contains_vfunc(double x, double y) const {
    // With the narrower test below, a project carried between two dots or over the current one
    // would miss this view, and the drop target would get no motion to answer.
    if (SidebarDragging::aProjectIsInTheAir)
        return insideBounds(x, y);
    return otherDotAt(x, y).has_value();
}

void WorkspaceDotsView::setUpPresses() {
    auto motion = Gtk::EventControllerMotion::create();
    const auto hover = [this](double x, double y) { set(hovered_, otherDotAt(x, y)); };
    motion->signal_enter().connect(hover);
    motion->signal_motion().connect(hover);
    motion->signal_leave().connect([this] { set(hovered_, std::nullopt); });
    add_controller(motion);

    press_ = Gtk::GestureDrag::create();
    press_->set_button(GDK_BUTTON_PRIMARY);
    press_->signal_drag_begin().connect([this](double x, double y) {
        pressAbandoned_ = false;
        pressedAt_ = Point{x, y};
        set(pressed_, otherDotAt(x, y));
    });
    press_->signal_drag_update().connect([this](double dx, double dy) {
        // Nothing is pressed when the press began off the other dots or was already abandoned, so
        // moving back onto the dot does not revive it.
        if (!pressed_ || !pressedAt_)
            return;
        const double x = pressedAt_->x + dx, y = pressedAt_->y + dy;
        // An offset of (2, 2) is about 2.8 and keeps the press; (3, 0) reaches the limit and ends
        // it, as does leaving the dot sooner.
        if (std::hypot(dx, dy) >= abandonDistance || otherDotAt(x, y) != pressed_) {
            pressAbandoned_ = true;
            set(pressed_, std::nullopt);
        }
    });
    press_->signal_drag_end().connect([this](double dx, double dy) {
        // The release point is tested again, since the last update may have come from an earlier
        // position.
        if (!pressAbandoned_ && pressed_ && pressedAt_ && otherDotAt(pressedAt_->x + dx, pressedAt_->y + dy) == pressed_ &&
            goTo)
            goTo(ids_[*pressed_]);
        set(pressed_, std::nullopt);
        pressedAt_.reset();
    });
    add_controller(press_);
}

std::optional<std::pair<std::size_t, SidebarDrop>> WorkspaceDotsView::aimed(double x, double y) const {
    const auto project = SidebarDragging::project(gtk_drop_target_get_value(drops_->gobj()));
    if (!project || ids_.size() != count_)
        return std::nullopt;
    // Uses dotAt rather than otherDotAt, so the current workspace's dot can be aimed at too and
    // wouldTakeDrop decides.
    const auto dot = insideBounds(x, y) ? dotAt(x, count_, get_width(), pitch()) : std::nullopt;
    if (!dot)
        return std::nullopt;
    const SidebarDrop drop = SidebarDrop::transfer(*project, ids_[*dot]);
    if (!wouldTakeDrop || !wouldTakeDrop(drop))
        return std::nullopt;
    return std::pair{*dot, drop};
}

// Only the project type is offered to the dots; what a drag carries is loaded as it enters and
// read on every move.
void WorkspaceDotsView::setUpDrops() {
    drops_ = Gtk::DropTarget::create(SidebarDragging::projectValueType(), Gdk::DragAction::MOVE);
    drops_->set_preload(true);
    const auto over = [this](double x, double y) {
        const auto aim = aimed(x, y);
        set(ringed_, aim ? std::optional(aim->first) : std::nullopt);
        if (aim)
            SidebarDragging::aDropIsWelcome();
        else
            SidebarDragging::aDropIsRefused();
        // An action of 0 tells GTK that the drop is refused at this point.
        return aim ? Gdk::DragAction::MOVE : Gdk::DragAction(0);
    };
    // The false connects ahead of GTK's own handler, so the action returned by over is the one
    // that counts.
    drops_->signal_enter().connect(over, false);
    drops_->signal_motion().connect(over, false);
    drops_->signal_leave().connect([this] {
        set(ringed_, std::nullopt);
        if (SidebarDragging::project(gtk_drop_target_get_value(drops_->gobj())))
            SidebarDragging::theDragHasLeft();
    });
    drops_->signal_drop().connect(
        [this](const Glib::ValueBase&, double x, double y) {
            // Aimed afresh at the drop point instead of trusting ringed_, which holds only the
            // last motion's dot.
            const auto aim = aimed(x, y);
            set(ringed_, std::nullopt);
            if (!aim || !takeTheDrop || !takeTheDrop(aim->second))
                return false;
            flash(aim->first);
            return true;
        },
        false);
    add_controller(drops_);
}

void WorkspaceDotsView::flash(std::size_t dot) {
    set(ringed_, std::nullopt);
    set(flashed_, dot);
    // Stops the clock of an earlier flash, which would otherwise cut this one short.
    flashClock_.disconnect();
    flashClock_ = Glib::signal_timeout().connect(
        [weak = WeakWidget<WorkspaceDotsView>(*this)] {
            // The view may be gone when the 70 milliseconds are up, so the clock holds it weakly.
            if (WorkspaceDotsView* view = weak.get())
                view->set(view->flashed_, std::nullopt);
            return false;
        },
        static_cast<unsigned>(flashSeconds * 1000));
}

void WorkspaceDotsView::openTheMenu(double x, double y) {
    if (!theMenu)
        return;
    // Assigning destroys the menu from an earlier click, which unparents it from this view.
    menu_ = theMenu();
    menu_->set_parent(*this);
    menu_->set_pointing_to(Gdk::Rectangle(static_cast<int>(x), static_cast<int>(y), 1, 1));
    menu_->popup();
}

Gtk::SizeRequestMode WorkspaceDotsView::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void WorkspaceDotsView::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                      int& naturalBaseline) const {
    // Asks for no room at all, so the size is whatever the parent allots.
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
}

void WorkspaceDotsView::size_allocate_vfunc(int, int, int) {
    // GTK leaves it to a popover's parent to present it again after each allocation.
    if (menu_)
        menu_->present();
}

void WorkspaceDotsView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (count_ < 1 || ids_.size() != count_)
        return;
    const auto& palette = DisplaySettings::shared().palette();
    const double y = get_height() / 2.0;
    const InterfaceScale at = scaleNow();
    for (std::size_t dot = 0; dot < count_; ++dot) {
        const double x = centre(dot, count_, get_width(), pitch());
        // An empty optional equals no index, so no separate test for a value is needed.
        const bool isPressed = pressed_ == dot, isHovered = hovered_ == dot;
        if (isPressed || isHovered)
            Surfaces::fill(snapshot, Surfaces::colour(isPressed ? palette.selectionFill : palette.hoverFill),
                           disc(x, y, at.scaled(12)), at.scaled(12) / 2);
        // The strongest state wins: a flash is fully white, then the current, ringed or pressed
        // dot, then the hovered one. A current dot that is flashed therefore shows 1.0, not 0.85.
        double alpha = 0.19;
        if (flashed_ == dot)
            alpha = 1.0;
        else if (dot == current_ || ringed_ == dot || isPressed)
            alpha = 0.85;
        else if (isHovered)
            alpha = 0.45;
        const Rect small = disc(x, y, at.scaled(6));
        Surfaces::fill(snapshot, white(alpha), small, small.width / 2);
        // The offsets are fixed and do not grow with the interface size: a dot 6 wide gets a ring
        // 10 wide.
        if (ringed_ == dot) {
            // A 1-point line centred 1.5 outside the dot.
            const Rect ring{small.x - 2, small.y - 2, small.width + 4, small.height + 4};
            Surfaces::border(snapshot, white(0.85), ring, ring.width / 2, 1);
        }
    }
}

} // namespace lumvane
