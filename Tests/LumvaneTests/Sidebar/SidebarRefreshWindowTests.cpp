// The session list's beats in a real window: the ages from an injected clock, the model's state
// beat through recording inputs as the window shows and hides, and the working rings' step as
// working lines come into sight and leave it.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/adjustment.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Support/GtkLoop.h"
#include "Support/SidebarListBuilders.h"
#include "Support/SidebarMenus.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using testing::group;
using testing::id;
using testing::listIn;
using testing::spinFor;
using testing::spinUntil;

class SidebarRefreshWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::startGtk(); }

    void SetUp() override {
        inputs_.now = [this] {
            ++clockReads_;
            return now_;
        };
        inputs_.lastByteAt = [this](const Uuid& session) -> std::optional<LineReading::Clock::time_point> {
            if (session == id(1))
                return start_ - 5s;
            if (session == id(3))
                return start_ - 90s;
            return std::nullopt;
        };
        inputs_.readTitles = [this] { record_.push_back("titles"); };
        inputs_.statesOfSessions = [this](bool beat) {
            record_.push_back(beat ? "states(beat)" : "states");
            return states_;
        };
    }

    void TearDown() override {
        Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
        if (window_)
            window_->destroy();
        window_.reset();
        sidebar_.reset();
    }

    std::string collapsedPath() const { return folder_.string() + "/collapsed.json"; }

    void present(const SessionList& list, int height = 600) {
        sidebar_ = std::make_unique<SessionSidebar>(inputs_, sidebarMenus_.menus, collapsedPath());
        sidebar_->show(list);
        window_ = std::make_unique<Gtk::Window>();
        window_->insert_action_group("app", sidebarMenus_.actions);
        window_->set_child(sidebar_->widget());
        window_->set_default_size(298, height);
        window_->present();
        ASSERT_TRUE(spinUntil([&] { return sidebar_->column().get_width() > 0; }));
        spinFor(100ms);
    }

    std::string age(std::size_t group, std::size_t line) const {
        return sidebar_->drawn()[group].rows[line]->age().text();
    }

    const SidebarRowView& row(std::size_t group, std::size_t line) const { return *sidebar_->drawn()[group].rows[line]; }

    // Whether the rings step: the phase moves within a few of their beats.
    bool ringsStep() {
        const int before = sidebar_->refresh().motionPhase();
        return spinUntil([&] { return sidebar_->refresh().motionPhase() != before; }, 600ms);
    }

    testing::TemporaryFolder folder_;
    testing::SidebarMenus sidebarMenus_;
    SessionSidebar::Inputs inputs_;
    const LineReading::Clock::time_point start_ = LineReading::Clock::now();
    LineReading::Clock::time_point now_ = start_;
    int clockReads_ = 0;
    std::vector<std::string> record_;
    std::unordered_map<Uuid, SessionState> states_;
    std::unique_ptr<SessionSidebar> sidebar_;
    std::unique_ptr<Gtk::Window> window_;
};

TEST_F(SidebarRefreshWindowTests, AgesTickFromOneClockReadWhileTheListShows) {
    present(listIn(1, {group(1, {1, 2}), group(2, {3})}));
    sidebar_->startAgeUpdates();
    // A line whose sessions never wrote says so; the others tell the newest output.
    EXPECT_EQ(age(0, 0), "5s");
    EXPECT_EQ(age(0, 1), std::string(LineReading::unknownAge));
    EXPECT_EQ(age(1, 0), "1m");

    clockReads_ = 0;
    now_ = start_ + 60s;
    sidebar_->refreshAges();
    EXPECT_EQ(clockReads_, 1);
    EXPECT_EQ(age(0, 0), "1m");
    EXPECT_EQ(age(1, 0), "2m");

    // The timer ticks once a second, and a second start keeps the one timer.
    sidebar_->startAgeUpdates();
    clockReads_ = 0;
    spinFor(2500ms);
    EXPECT_GE(clockReads_, 2);
    EXPECT_LE(clockReads_, 3);

    // Hidden, the ages stand still; shown again, they are current at once.
    sidebar_->stopAgeUpdates();
    EXPECT_FALSE(sidebar_->refresh().agesRun());
    now_ = start_ + 2h;
    clockReads_ = 0;
    spinFor(1200ms);
    EXPECT_EQ(clockReads_, 0);
    EXPECT_EQ(age(0, 0), "1m");
    sidebar_->startAgeUpdates();
    EXPECT_EQ(age(0, 0), "2h");
    EXPECT_EQ(age(0, 1), std::string(LineReading::unknownAge));
    EXPECT_TRUE(sidebar_->refresh().agesRun());
}

TEST_F(SidebarRefreshWindowTests, TheStateBeatRunsOnlyWhileTheWindowCanBeSeen) {
    present(listIn(1, {group(1, {1})}));
    // Coming on screen gave one beat at once: titles first, then the settling read.
    EXPECT_EQ(record_, (std::vector<std::string>{"titles", "states(beat)"}));
    EXPECT_TRUE(sidebar_->refresh().statesRun());
    sidebar_->startStateUpdates();
    EXPECT_EQ(record_.size(), 2u);

    record_.clear();
    spinFor(4300ms);
    EXPECT_EQ(record_, (std::vector<std::string>{"titles", "states(beat)", "titles", "states(beat)"}));

    // Bare Xvfb has no window manager to minimise: a window taken off the screen is not seen.
    window_->set_visible(false);
    ASSERT_TRUE(spinUntil([&] { return !sidebar_->refresh().statesRun(); }));
    record_.clear();
    spinFor(2500ms);
    EXPECT_TRUE(record_.empty());

    window_->present();
    ASSERT_TRUE(spinUntil([&] { return !record_.empty(); }));
    EXPECT_EQ(record_, (std::vector<std::string>{"titles", "states(beat)"}));

    // A change of waiting sessions reads the states without a beat of the model.
    record_.clear();
    sidebar_->refreshStates(false);
    EXPECT_EQ(record_, std::vector<std::string>{"states"});
}

TEST_F(SidebarRefreshWindowTests, WorkingRingsStepOnlyWhileALineInSightWorks) {
    states_ = {{id(1), SessionState::working}, {id(2), SessionState::waiting}};
    present(listIn(1, {group(1, {1, 2})}));
    EXPECT_TRUE(sidebar_->aVisibleMarkIsRunning());
    EXPECT_TRUE(ringsStep());
    const long redraws = row(0, 0).mark().redraws();
    spinFor(500ms);
    EXPECT_GT(row(0, 0).mark().redraws(), redraws);
    // A waiting line shows its dot and does not redraw on the rings' beat.
    const long waitingRedraws = row(0, 1).mark().redraws();
    spinFor(400ms);
    EXPECT_EQ(row(0, 1).mark().redraws(), waitingRedraws);

    // Animations off: the ring rests in its first place, still showing.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    sidebar_->travel();
    EXPECT_FALSE(sidebar_->refresh().ringsTravel());
    EXPECT_EQ(sidebar_->refresh().motionPhase(), 0);
    EXPECT_EQ(row(0, 0).mark().phase(), 0);
    EXPECT_EQ(row(0, 0).mark().state(), SessionState::working);
    Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
    sidebar_->travel();
    EXPECT_TRUE(ringsStep());

    // Nothing working: the beat that reads it stops the rings.
    states_.clear();
    sidebar_->refreshStates(false);
    EXPECT_FALSE(sidebar_->refresh().ringsTravel());
    EXPECT_EQ(row(0, 0).mark().phase(), 0);
}

TEST_F(SidebarRefreshWindowTests, AWorkingLineOutOfSightKeepsNoRingStepping) {
    std::vector<ProjectSessions> groups;
    for (std::uint8_t number = 1; number <= 30; ++number)
        groups.push_back(group(number, {number}));
    states_ = {{id(30), SessionState::working}};
    present(listIn(1, groups), 400);
    EXPECT_FALSE(sidebar_->aVisibleMarkIsRunning());
    EXPECT_FALSE(sidebar_->refresh().ringsTravel());

    // Scrolled into sight it steps; scrolled away again it rests.
    const auto adjustment = sidebar_->scroll().get_vadjustment();
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    spinFor(100ms);
    EXPECT_TRUE(sidebar_->aVisibleMarkIsRunning());
    EXPECT_TRUE(ringsStep());
    adjustment->set_value(0);
    spinFor(100ms);
    EXPECT_FALSE(sidebar_->refresh().ringsTravel());
    EXPECT_EQ(sidebar_->refresh().motionPhase(), 0);
    EXPECT_EQ(row(29, 0).mark().phase(), 0);
}

TEST_F(SidebarRefreshWindowTests, AWorkingLineInAShutGroupKeepsNoRingStepping) {
    {
        std::ofstream file(collapsedPath());
        file << R"({"shut": [{"project": ")" << id(102).uuidString() << R"(", "workspace": ")"
             << testing::workspaceID(1).uuidString() << R"("}]})";
    }
    states_ = {{id(2), SessionState::working}};
    present(listIn(1, {group(1, {1}), group(2, {2, 3})}));
    ASSERT_TRUE(sidebar_->isShut(id(102).uuidString()));
    EXPECT_FALSE(sidebar_->aVisibleMarkIsRunning());
    EXPECT_FALSE(sidebar_->refresh().ringsTravel());
    EXPECT_EQ(row(1, 0).mark().state(), SessionState::working);
}

} // namespace
} // namespace lumvane
