#pragma once

#include <functional>
#include <vector>

#include <giomm/menumodel.h>
#include <glibmm/extraclassinit.h>
#include <gtkmm/popovermenu.h>

#include "Lumvane/Windows/Artwork.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Foundation/Point.h"

namespace lumvane {

// Whether a point lies within a rectangle (its far edges outside).
bool within(Point point, Rect rect);

// The base of every clickable view the application draws itself. Hover comes from the pointer's
// crossings and is confirmed against what really lies under the pointer (a covered view is not
// hovered); while lit, a rounded shape is filled in the palette's hover colour; the pointing hand
// shows over `pointerRects`; a right-click opens the view's menu, `onContextClick` first. It never
// takes the keyboard, and pressing is each subclass's own.
class Pressable : public ManualLayout {
public:
    Pressable();
    ~Pressable() override;

    bool isHovered() const { return hovered_; }
    std::function<void()> onContextClick;
    // The menu a right-click opens; none opens nothing. Its popover is made at the first
    // right-click, so views made by the hundred cost no menus until one is asked for.
    void setMenu(const Glib::RefPtr<Gio::MenuModel>& menu);
    const Glib::RefPtr<Gio::MenuModel>& menuModel() const { return menuModel_; }
    // Told of the popover once it is made, before it first opens.
    std::function<void(Gtk::PopoverMenu&)> menuMade;
    // The popover, once made.
    Gtk::PopoverMenu* menu() { return menu_.get(); }

    // What the view answers has changed (such as the region a floating list covers): the hover is
    // read again from where the pointer is and the view drawn again when it changed.
    void pointerAnswerChanged();
    // Whether the pointer is on this view now: the window active, the point answered, and picking
    // the window there reaching this view or one inside it.
    bool holdsPointer() const;

protected:
    // Called as the pointer arrives, before the hover is read.
    virtual void pointerArriving() {}
    // Called after a change of hover from the pointer's crossings or a re-reading of the hover.
    virtual void pointerMoved() {}
    virtual bool isLit() const { return hovered_; }
    // In this view's coordinates.
    virtual Rect litShape() const;
    virtual double litCornerRadius() const { return 6; }
    // At a point of the window.
    virtual bool answersPointer(Point) const { return true; }
    // In this view's coordinates.
    virtual std::vector<Rect> pointerRects() const;

    Rect bounds() const { return {0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())}; }
    // The hover colour in the lit shape, while lit; the base drawing does it before the children.
    void drawLit(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const;
    // A point of this view in the window's coordinates, and back.
    Point inWindow(Point local) const;
    Point fromWindow(Point window) const;

    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void setHovered(bool hovered, bool tellMoved);
    void trackingUpdate();
    void pointAt(Point local);
    void watchWindow();

    bool hovered_ = false;
    Glib::RefPtr<Gio::MenuModel> menuModel_;
    std::unique_ptr<Gtk::PopoverMenu> menu_;
    sigc::connection windowActive_;
};

// What gives the glyph buttons the button role for assistive technologies: a class set-up that
// must run before the widget is made, so it comes first among a button's bases.
class ButtonRole : public Glib::ExtraClassInit {
protected:
    ButtonRole();
};

// A clickable glyph, centred, lit over its whole bounds, that answers the pointer only outside the
// part of the window the floating list covers: the sidebar toggle and the split buttons.
class GlyphButton : public ButtonRole, public Pressable {
public:
    // In window coordinates; an empty rectangle when nothing covers the button.
    void setCoveredByTheList(Rect covered);
    Rect coveredByTheList() const { return covered_; }
    const Glyph& glyph() const { return glyph_; }

protected:
    GlyphButton();

    Glyph& glyph() { return glyph_; }
    // A primary press outside the covered part; it acts at once.
    virtual void pressed() = 0;

    Rect litShape() const override { return bounds(); }
    bool answersPointer(Point window) const override { return !within(window, covered_); }
    // The parts of the bounds outside the covered part.
    std::vector<Rect> pointerRects() const override;
    void layout(double width, double height) override;

private:
    Glyph glyph_;
    Rect covered_;
};

} // namespace lumvane
