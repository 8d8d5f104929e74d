#pragma once

#include <optional>

#include <gtkmm/widget.h>

#include "Lumvane/Shell/WeakWidget.h"
#include "LumvaneCore/Commands/LocalControlPress.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/SessionList/SessionListFocus.h"

namespace lumvane {

class SessionSidebar;

// The session list's keyboard: the list's ground holds the window's focus, and which header or
// line the keyboard stands on is a value kept here and drawn as the ground's ring round that
// item's view. Main thread only.
class SidebarKeyboard {
public:
    explicit SidebarKeyboard(SessionSidebar& list);

    // Gives the ground its key, focus and ring hooks and its accessible name.
    void install();

    // The keyboard to the list, standing on the selection; false when the list cannot take it.
    bool focusList();
    // The keyboard to the list, standing on the item, when the list can be focused and shows it.
    void focusListItem(const SessionListFocus::Item& item);
    bool isListItemFocused(const SessionListFocus::Item& item) const;
    // The header or line view of the item the keyboard stands on.
    Gtk::Widget* keyboardItemView() const;
    // Mends the item against the list, scrolls to it when asked, redraws the ring and tells
    // assistive technologies of a new item.
    void refreshKeyboardRing(bool scrollToItem);
    // Carries out one key of the list; always taken.
    bool pressInList(const LocalControlPress::List& press);
    // Scrolls the list so that the view, one of its headers or lines, shows.
    void scrollIntoView(Gtk::Widget& view);

    const std::optional<SessionListFocus>& keyboardFocus() const { return focus_; }
    // Round the item's view, inside the visible part of the list; empty while it is out of sight.
    Rect ring() const;
    bool ownsKeyboard() const;
    bool canRequestAccessibilityFocus() const;

private:
    SessionListFocus fromTheSelection() const;
    void focusChanged(bool gained);
    bool takeTheKeyboard();
    void announce();
    void activate();

    SessionSidebar& list_;
    std::optional<SessionListFocus> focus_;
    WeakWidget<Gtk::Widget> announced_;
};

} // namespace lumvane
