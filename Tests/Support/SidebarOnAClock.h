#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Support/GtkLoop.h"
#include "Support/SidebarMenus.h"
#include "Support/TemporaryFolder.h"

namespace lumvane::testing {

// A session list in a real window whose movements run on the test's own clock: the test moves
// the clock to a moment and lets frames come, then reads where the views stand.
class SidebarOnAClock : public ::testing::Test {
protected:
    void TearDown() override {
        if (window_)
            window_->destroy();
        window_.reset();
        sidebar_.reset();
        Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
    }

    std::string collapsedPath() const { return folder_.string() + "/collapsed.json"; }

    void make() {
        start_ = now_ = MotionClock::now();
        SessionSidebar::Inputs inputs;
        inputs.motionNow = [this] { return now_; };
        sidebar_ = std::make_unique<SessionSidebar>(std::move(inputs), sidebarMenus_.menus, collapsedPath());
    }
    // The list in a window of the list's default width.
    void present(const SessionList& list) {
        make();
        sidebar_->show(list);
        window_ = std::make_unique<Gtk::Window>();
        window_->set_child(sidebar_->widget());
        window_->set_default_size(298, 600);
        window_->present();
        ASSERT_TRUE(spinUntil([&] { return sidebar_->column().get_width() > 0; }));
        spinFor(std::chrono::milliseconds(100));
    }

    // The clock moved to `after` the list was made, then the frames that follow.
    void at(std::chrono::milliseconds after) {
        now_ = start_ + after;
        frames();
    }
    // Two frames, so that the one that stepped has also been laid out.
    void frames() {
        GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window_->gobj()));
        ASSERT_NE(clock, nullptr);
        const auto seen = gdk_frame_clock_get_frame_counter(clock);
        ASSERT_TRUE(spinUntil([&] { return gdk_frame_clock_get_frame_counter(clock) >= seen + 2; },
                              std::chrono::seconds(5)))
            << "no frame came";
    }

    TemporaryFolder folder_;
    SidebarMenus sidebarMenus_;
    MotionClock::time_point start_ = MotionClock::now();
    MotionClock::time_point now_ = start_;
    std::unique_ptr<SessionSidebar> sidebar_;
    std::unique_ptr<Gtk::Window> window_;
};

} // namespace lumvane::testing
