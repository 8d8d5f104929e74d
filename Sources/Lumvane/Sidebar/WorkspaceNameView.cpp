/*
 * Shows the current workspace's name as a pressable label and builds the workspace menu. One drag
 * gesture serves both clicks and window moves: pressMoved() hands the press to moveTheWindow once
 * it passes the threshold, and pressEnded() opens the menu if that never happened. theMenu()
 * builds a popover from the workspaces and the keymap without showing it, while openTheMenu()
 * attaches one here and keeps it in menu_. look_ stays pressed while that menu is open, and
 * lookAtThePointer() settles it on hover or rest afterwards.
 */
#include "Lumvane/Sidebar/WorkspaceNameView.h"

#include <cmath>

#include <giomm/menu.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/native.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Sessions/WorkspaceMenu.h"

namespace lumvane {

namespace {

// The menu model and add_child() must use the same id for a row to find its place. The index keeps
// ids distinct even when two workspaces share a name.
std::string rowID(std::size_t index) { return "workspace-" + std::to_string(index); }

// One workspace in the menu, marked while it is the current one, with the chord that goes there
// written in the layout's caps.
class WorkspaceMenuRow : public AccessibleRole, public Gtk::Button {
public:
    WorkspaceMenuRow(const WorkspaceMenu::Row& row, std::function<void()> chosen)
        : Glib::ObjectBase("LumvaneWorkspaceMenuRow"), AccessibleRole(GTK_ACCESSIBLE_ROLE_MENU_ITEM_RADIO),
          box_(Gtk::Orientation::HORIZONTAL, 8), mark_(row.isCurrent ? "\u2713" : ""), title_(row.name) {
        set_has_frame(false);
        add_css_class("lumvane-menu-row");
        // The width is fixed even when the mark is empty, so the titles line up whether or not a
        // row is current.
        mark_.set_size_request(12, -1);
        title_.set_xalign(0);
        title_.set_hexpand(true);
        chord_.set_xalign(1);
        chord_.add_css_class("dim-label");
        chord_.set_margin_start(16);
        if (row.key)
            chord_.set_text(KeyboardLabels::current().text(*row.key));
        box_.append(mark_);
        box_.append(title_);
        box_.append(chord_);
        set_child(box_);
        // The radio role is read together with a checked state, so the other rows say false
        // explicitly.
        gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_CHECKED,
                                    row.isCurrent ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE, -1);
        Surfaces::accessibleLabel(*this, row.name);
        signal_clicked().connect([this, chosen = std::move(chosen)] {
            // A plain button does not close the popover around it. The row looks for that popover
            // among its ancestors, so it works whichever view the menu was opened from.
            if (GtkWidget* menu = gtk_widget_get_ancestor(GTK_WIDGET(gobj()), GTK_TYPE_POPOVER))
                gtk_popover_popdown(GTK_POPOVER(menu));
            chosen();
        });
    }

private:
    Gtk::Box box_;
    Gtk::Label mark_;
    Gtk::Label title_;
    Gtk::Label chord_;
};

} // namespace

void WorkspaceNameView::Unparent::operator()(Gtk::PopoverMenu* menu) const {
    // A menu that was built but never shown has no parent to leave.
    if (menu->get_parent() != nullptr)
        menu->unparent();
    delete menu;
}

// The list starts with one unnamed workspace under a random id, so a menu can be built before the
// owner assigns the real list.
WorkspaceNameView::WorkspaceNameView()
    : Glib::ObjectBase("LumvaneWorkspaceNameView"), workspaces(Workspace(Uuid::random(), "", {})) {
    set_focusable(false);
    label_.set_ellipsize(Pango::EllipsizeMode::END);
    label_.set_single_line_mode(true);
    label_.set_xalign(0);
    // Pointer events pass through the label to this view, whose controllers handle them.
    label_.set_can_target(false);
    Surfaces::ink(label_, Gdk::RGBA(1, 1, 1, 1));
    add(label_);
    DisplaySettings::shared().redraws(*this);
    InterfaceSize::shared().paint(*this, [](WorkspaceNameView& view) { view.restyle(); });

    auto motion = Gtk::EventControllerMotion::create();
    motion->signal_enter().connect([this](double, double) {
        // Recorded even during a press, when the look itself must stay pressed; lookAtThePointer()
        // falls back on it later.
        pointerIsOn_ = true;
        if (look_ != Look::pressed)
            setLook(Look::hover);
    });
    motion->signal_leave().connect([this] {
        pointerIsOn_ = false;
        if (look_ != Look::pressed)
            setLook(Look::rest);
    });
    add_controller(motion);

    press_ = Gtk::GestureDrag::create();
    press_->set_button(GDK_BUTTON_PRIMARY);
    press_->signal_drag_begin().connect([this](double, double) {
        moved_ = false;
        setLook(Look::pressed);
    });
    press_->signal_drag_update().connect([this](double dx, double dy) { pressMoved(dx, dy); });
    press_->signal_drag_end().connect([this](double dx, double dy) { pressEnded(dx, dy); });
    add_controller(press_);

    auto secondary = Gtk::GestureClick::create();
    secondary->set_button(GDK_BUTTON_SECONDARY);
    // Opens on the press itself, without waiting for the release as the primary button does.
    secondary->signal_pressed().connect([this](int, double, double) { openTheMenu(); });
    add_controller(secondary);

    // The default move needs a live press, as it takes the device, button and time from press_.
    // Popovers and other surfaces that are not toplevels are left alone.
    moveTheWindow = [this](Gtk::Widget& from, Point at) {
        auto* native = from.get_native();
        if (native == nullptr || !GDK_IS_TOPLEVEL(native->get_surface()->gobj()))
            return;
        double x = 0, y = 0, shiftX = 0, shiftY = 0;
        // Goes from view to window, then from window to surface. A point (10, 5) in a view at
        // (100, 20), with a surface shift of (12, 8), becomes (122, 33).
        from.translate_coordinates(*dynamic_cast<Gtk::Widget*>(native), at.x, at.y, x, y);
        native->get_surface_transform(shiftX, shiftY);
        gdk_toplevel_begin_move(GDK_TOPLEVEL(native->get_surface()->gobj()), press_->get_device()->gobj(),
                                static_cast<int>(press_->get_current_button()), x + shiftX, y + shiftY,
                                press_->get_current_event_time());
    };
}

// Unparents an open menu while this view, its parent, still exists.
WorkspaceNameView::~WorkspaceNameView() { menu_.reset(); }

void WorkspaceNameView::restyle() {
    Surfaces::font(label_, scaleNow().scaled(13), Pango::Weight::SEMIBOLD);
    queue_resize();
    queue_draw();
}

void WorkspaceNameView::setTitle(const std::string& title) {
    // Skips the relayout when the name is unchanged.
    if (label_.get_text().raw() == title)
        return;
    label_.set_text(title);
    Surfaces::accessibleLabel(*this, title);
    queue_resize();
}

void WorkspaceNameView::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                      int& minimumBaseline, int& naturalBaseline) const {
    const InterfaceScale at = scaleNow();
    const bool across = orientation == Gtk::Orientation::HORIZONTAL;
    // The same margins that layout() takes off again. If scaled(6) gives 6, a label 40 wide asks
    // for 52 and is placed 40 wide at x = 6.
    const int inset = static_cast<int>(2 * at.scaled(across ? 6 : 3));
    label_.measure(orientation, forSize, minimum, natural, minimumBaseline, naturalBaseline);
    minimum += inset;
    natural += inset;
    // The label's baselines do not count the top margin, so none is reported.
    minimumBaseline = naturalBaseline = -1;
}

void WorkspaceNameView::layout(double width, double height) {
    const InterfaceScale at = scaleNow();
    const double across = at.scaled(6), down = at.scaled(3);
    // In a view narrower than its margins the size stops at 0: a width of 10 less 12 would be -2.
    place(label_, {across, down, std::max(width - 2 * across, 0.0), std::max(height - 2 * down, 0.0)});
    if (menu_)
        menu_->present();
}

void WorkspaceNameView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const auto& palette = DisplaySettings::shared().palette();
    const Rect bounds{0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())};
    if (look_ == Look::hover)
        Surfaces::fill(snapshot, Surfaces::colour(palette.hoverFill), bounds, 6);
    else if (look_ == Look::pressed)
        Surfaces::fill(snapshot, Surfaces::colour(palette.selectionFill), bounds, 6);
    // Comes after the fill, so what the base class draws lies on top of it.
    ManualLayout::snapshot_vfunc(snapshot);
}

void WorkspaceNameView::setLook(Look look) {
    if (look == look_)
        return;
    look_ = look;
    queue_draw();
}

// Asks where the pointer is now, because enter and leave may not have arrived during a press or an
// open menu. When the position cannot be found, the last known pointerIsOn_ stands.
void WorkspaceNameView::lookAtThePointer() {
    if (const auto point = pointerInWindow(*this)) {
        double x = 0, y = 0;
        if (auto* root = dynamic_cast<Gtk::Widget*>(get_root()); root != nullptr &&
                                                                   root->translate_coordinates(*this, point->x, point->y, x, y))
            pointerIsOn_ = x >= 0 && y >= 0 && x < get_width() && y < get_height();
    }
    setLook(pointerIsOn_ ? Look::hover : Look::rest);
}

void WorkspaceNameView::pressMoved(double dx, double dy) {
    // Exactly 3 is still a click: (3, 0) does nothing, while (3, 1) is about 3.2 and moves the
    // window. Once moved_ is set, later updates of the same press are ignored.
    if (moved_ || std::hypot(dx, dy) <= moveThreshold)
        return;
    moved_ = true;
    double x = 0, y = 0;
    press_->get_start_point(x, y);
    if (moveTheWindow)
        moveTheWindow(*this, {x, y});
    // Must come last, since the start point and moveTheWindow both need the live gesture. moved_
    // is already set, so a drag end caused by the reset opens no menu.
    press_->reset();
}

void WorkspaceNameView::pressEnded(double dx, double dy) {
    double x = 0, y = 0;
    // The release is the start plus the offset: (10, 5) moved by (2, 1) ends at (12, 6). Released
    // outside the view, the press opens nothing.
    if (!moved_ && press_->get_start_point(x, y)) {
        x += dx;
        y += dy;
        if (x >= 0 && y >= 0 && x < get_width() && y < get_height()) {
            openTheMenu();
            // Leaves before lookAtThePointer(), which would undo the pressed look that the open
            // menu keeps.
            return;
        }
    }
    lookAtThePointer();
}

// Built afresh each time, so it reflects the workspaces and keys of that moment; keymap must not
// be null. The rows call back into this view, which must outlive any menu it hands out.
WorkspaceNameView::Menu WorkspaceNameView::theMenu() {
    const WorkspaceMenu model(workspaces, *keymap);
    auto menu = Gio::Menu::create();
    auto section = Gio::Menu::create();
    menu->append_section(section);
    for (std::size_t index = 0; index < model.rows.size(); ++index) {
        auto item = Gio::MenuItem::create(model.rows[index].name, "");
        // Reserves a place for a widget, which the add_child() call with the same id fills once
        // the popover exists.
        item->set_attribute_value("custom", Glib::Variant<Glib::ustring>::create(rowID(index)));
        section->append_item(item);
    }
    // The first block follows the workspaces directly; every later one stands off by a divider.
    std::size_t items = model.rows.size();
    for (const auto& block : model.blocks) {
        // With 2 rows the count starts at 2, so the first block joins their section. One entry
        // makes it 3, and the next block opens a new section. An empty block adds nothing and so
        // causes no divider.
        if (items > model.rows.size()) {
            section = Gio::Menu::create();
            menu->append_section(section);
        }
        for (const auto& entry : block) {
            section->append_item(MenuBar::item(entry.action, entry.key));
            ++items;
        }
    }
    Menu popover(new Gtk::PopoverMenu(menu));
    popover->set_has_arrow(false);
    popover->set_halign(Gtk::Align::START);
    popover->set_position(Gtk::PositionType::BOTTOM);
    if (addRows)
        addRows(*popover);
    // Each row keeps its own copy of the id, so a later change to the list cannot redirect it.
    for (std::size_t index = 0; index < model.rows.size(); ++index)
        popover->add_child(*Gtk::make_managed<WorkspaceMenuRow>(model.rows[index],
                                                                [this, id = model.rows[index].id] { choose(id); }),
                           rowID(index));
    return popover;
}

void WorkspaceNameView::openTheMenu() {
    menu_ = theMenu();
    menu_->set_parent(*this);
    // The popover opens below this rectangle, whose height of 4 makes the gap under the view.
    menu_->set_pointing_to(Gdk::Rectangle(0, get_height(), 1, 4));
    // Connected here and not in theMenu(), so a menu shown from another view leaves this one's
    // look alone.
    menu_->signal_closed().connect([this] { lookAtThePointer(); });
    // A right-click has not passed through the drag gesture, so the pressed look is set here for
    // both ways in.
    setLook(Look::pressed);
    menu_->popup();
}

void WorkspaceNameView::choose(const Uuid& workspace) {
    if (goTo)
        goTo(workspace);
}

} // namespace lumvane
