#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>

#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/WorkspaceStore.h"
#include "Support/TwoProjectsHome.h"
#include "Support/GtkLoop.h"
#include "Support/TerminalGrid.h"
#include "Support/WidgetTree.h"

namespace lumvane::testing {

// The running program's home of TwoProjectsHome, with its lines detached from the main window, its
// windows brought in front, and the second project in a workspace of its own.
class DetachingHome : public TwoProjectsHome {
protected:
    static ActionRoutines& routines(AppDelegate& delegate) { return delegate.actions()->routines; }
    // Moves the other project alone into a second workspace, the first one current; the second
    // workspace's id. After store().
    Uuid inTwoWorkspaces() const {
        ProjectStore projects(ProjectStore::defaultPath());
        const auto app = projects.projectFor(this->app().string());
        const auto moved = projects.projectFor(other().string());
        EXPECT_TRUE(app && moved);
        WorkspaceStore workspaces(WorkspaceStore::defaultPath(), {app->id, moved->id});
        static_cast<void>(workspaces.change([&](WorkspaceList& list) { return list.removeProject(moved->id); }));
        const Uuid second = workspaces.change([&](WorkspaceList& list) { return list.add("Second").id; });
        EXPECT_TRUE(workspaces.change([&](WorkspaceList& list) { return list.addProject(moved->id); }));
        EXPECT_TRUE(workspaces.change([&](WorkspaceList& list) { return list.select(workspaces.list().workspaces()[0].id); }));
        EXPECT_TRUE(workspaces.writeIfNeeded());
        return second;
    }
    static SessionWindow* windowHolding(AppDelegate& delegate, const Uuid& session) {
        const auto record = delegate.detached().window(session);
        return record ? routines(delegate).sessionWindow(record->id) : nullptr;
    }
    static bool activates(Gtk::Window& window) {
        window.present();
        return spinUntil([&] { return window.is_active(); });
    }
    // Detaches the session's line from the main window, as its command does there.
    static SessionWindow* detachFromMain(AppDelegate& delegate, const Uuid& session) {
        EXPECT_TRUE(activates(*delegate.window()));
        static_cast<void>(delegate.model().select(session));
        routines(delegate).settle();
        EXPECT_EQ(perform(delegate, Action::detachSession), Performed::done);
        SessionWindow* window = windowHolding(delegate, session);
        EXPECT_TRUE(window && spinUntil([&] { return window->window().is_active() && settled(*window); }));
        return window;
    }
    // Whether the window's panes are laid out in the room they have now.
    static bool settled(SessionWindow& window) {
        const auto& frames = window.panes().frames();
        return frames && frames->room().width == window.panes().get_width() &&
               frames->room().height == window.panes().get_height();
    }
    // The session's program says it waits for an answer to a question.
    static void startWaiting(const SessionPointer& session) {
        session->terminal()->send("printf '\\033]7501;state=blocked:kind=question\\007'\n");
    }
    // Where going to the session arrives: its own window, focused on it, or the main window with
    // it selected and shown.
    static void expectArrivedAt(AppDelegate& delegate, const Uuid& session, SessionWindow* window) {
        if (window != nullptr) {
            EXPECT_TRUE(spinUntil([&] { return window->window().is_active(); }));
            EXPECT_EQ(delegate.detached().windows().at(window->id).focus, session);
            return;
        }
        EXPECT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
        EXPECT_EQ(delegate.model().selection(), SidebarSelection::session(session));
        EXPECT_EQ(delegate.window()->split().current(), session);
    }
    static std::unordered_set<Uuid> panesOf(AppDelegate& delegate, std::uint64_t window) {
        const auto found = delegate.detached().windows().find(window);
        return found == delegate.detached().windows().end() ? std::unordered_set<Uuid>{} : found->second.panes;
    }
    static std::string awayWords(AppDelegate& delegate) {
        Gtk::Widget* words = delegate.window()->pane().awayWords();
        std::string text;
        if (words != nullptr && words->is_drawable())
            for (const Gtk::Label* label : widgetsOfType<Gtk::Label>(*words))
                text += label->get_text() + "\n";
        return text;
    }
    // Whether the session's program reads the grid of the terminal's room in the window.
    bool readsItsRoom(const SessionPointer& session, SessionWindow& window) const {
        const auto& frames = window.panes().frames();
        if (!frames || !frames->terminals().contains(session->session.id))
            return false;
        return readsTheGridAt(session, frames->terminals().at(session->session.id).size(), home());
    }
    // Whether the session's terminal stands in the window and the keyboard is in it.
    // The terminal is its window's focus, and GTK told it so: a terminal that is the focus without
    // knowing it draws a hollow cursor.
    static bool holdsTheKeyboard(const SessionPointer& session, Gtk::Window& window) {
        return session->terminal()->get_root() == &window &&
               ShellWindows::terminalHolding(window.get_focus()) == session->terminal().get() &&
               (!window.is_active() || session->terminal()->hasTerminalFocus());
    }
};

} // namespace lumvane::testing
