// The quit flow over real windows, with the program's side played by the test: which quits end at
// once and which ask, who answers and what the log says, the windows the question covers and puts
// back, a sheet in front ended first, and the updater's relaunch through the application's own
// update glue.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/window.h>

#include "Lumvane/Shell/ApplicationUpdates.h"
#include "Lumvane/Shell/QuitFlow.h"
#include "Support/CapturedErrors.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryHome.h"
#include "Support/UpdateFixtures.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
using Reason = QuitDecision::Reason;

std::string word(Reason reason) {
    switch (reason) {
    case Reason::person: return "person";
    case Reason::logout: return "logout";
    case Reason::restart: return "restart";
    case Reason::shutdown: return "shutdown";
    case Reason::update: return "update";
    }
    return "";
}

class QuitFlowWindowTests : public TemporaryHome {
protected:
    static void SetUpTestSuite() { startGtk(); }

    void SetUp() override {
        TemporaryHome::SetUp();
        errors_ = std::make_unique<CapturedErrors>(folder_.path() / "log");
        main_ = new Gtk::Window();
        main_->set_default_size(900, 600);
        main_->present();
        ASSERT_TRUE(spinUntil([&] { return main_->get_width() > 0; }));
        flow_ = std::make_unique<QuitFlow>(request_, hooks());
    }

    void TearDown() override {
        flow_.reset();
        spinFor(50ms);
        delete main_;
        delete settings_;
        errors_.reset();
        TemporaryHome::TearDown();
    }

    QuitFlow::Hooks hooks() {
        QuitFlow::Hooks made;
        made.loss = [this] { return SessionCensus::QuitLoss{running_, 0, 0}; };
        made.question = [this](std::string_view verb) {
            std::vector<QuitQuestion::Row> all;
            for (std::size_t number = 1; number <= running_; ++number)
                all.push_back({id(static_cast<std::uint8_t>(number)), SessionState::idle, "shell", "api"});
            return QuitQuestion(std::move(all), verb);
        };
        made.activeSettings = [this] { return settings_; };
        made.main = [this] { return main_; };
        made.showMain = [this] { main_->present(); };
        made.hideMap = [this] { events_.push_back("map hidden"); };
        made.sheetInFront = [this] { return inFront_ != nullptr && inFront_->get_visible(); };
        made.dismissSheets = [this] {
            if (inFront_ != nullptr)
                inFront_->close();
        };
        made.terminate = [this](Reason reason) { events_.push_back("terminate " + word(reason)); };
        return made;
    }

    // An updater of the installed program; its feed is never fetched, since the tests play the
    // updater's calls themselves.
    static UpdateConfiguration updating(const Installed& installed) {
        return {UpdateFeed{*Url::parse("https://127.0.0.1/feed.json")},
                std::string(32, 'k'),
                installed.prefix,
                identifier,
                *UpdateVersion::parse("1"),
                UpdateConfiguration::machine(),
                std::nullopt};
    }
    // The application's update glue with its relaunch asking through the flow under test.
    std::unique_ptr<ApplicationUpdates> updates(const UpdateConfiguration& configuration) {
        auto made = std::make_unique<ApplicationUpdates>(configuration, request_, [this] {
            flow_->quitAsked(Reason::person, UpdateRelaunch::updaterIdentifier);
        });
        flow_->relaunchThrough(made->relaunch());
        made->reconsider = [this] { flow_->reconsider(); };
        return made;
    }

    bool sheetShows() {
        return spinUntil([&] { return flow_->sheet() != nullptr && flow_->sheet()->content().get_mapped(); });
    }
    bool sheetGone() { return spinUntil([&] { return flow_->sheet() == nullptr; }); }
    std::string logged() const { return errors_->text(); }

    std::size_t running_ = 3;
    QuitRequest request_;
    std::unique_ptr<QuitFlow> flow_;
    Gtk::Window* main_ = nullptr;
    Gtk::Window* settings_ = nullptr;
    Gtk::Window* inFront_ = nullptr;
    std::vector<std::string> events_;
    std::unique_ptr<CapturedErrors> errors_;
};

// A quit the system asks for never waits; a person's asks only when sessions would end.
TEST_F(QuitFlowWindowTests, ASystemQuitEndsAtOnceAndAPersonsAsksWhenSessionsWouldEnd) {
    struct Case {
        Reason reason;
        std::size_t running;
        bool asks;
    };
    const Case cases[] = {{Reason::person, 0, false},
                          {Reason::person, 3, true},
                          {Reason::logout, 3, false},
                          {Reason::shutdown, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(word(c.reason) + " with " + std::to_string(c.running));
        running_ = c.running;
        events_.clear();
        request_ = QuitRequest();
        if (c.reason == Reason::person)
            flow_->quitCommand();
        else
            flow_->quitAsked(c.reason, std::nullopt);
        if (c.asks) {
            ASSERT_TRUE(sheetShows());
            EXPECT_TRUE(flow_->asking());
            EXPECT_EQ(flow_->sheet()->host().covered(), main_);
            EXPECT_EQ(flow_->sheet()->heading().get_text(), "3 sessions are still running.");
            EXPECT_EQ(events_, std::vector<std::string>{"map hidden"});
            flow_->answer(QuitPress::cancel, "escape");
            ASSERT_TRUE(sheetGone());
        } else {
            EXPECT_EQ(flow_->sheet(), nullptr);
            EXPECT_EQ(events_, std::vector<std::string>{"terminate " + word(c.reason)});
        }
    }
}

// Each way of answering, the end it leads to and the log line it leaves.
TEST_F(QuitFlowWindowTests, EachAnswerEndsTheQuestionAndIsLoggedWithWhoGaveIt) {
    struct Case {
        const char* name;
        std::function<void(QuitFlow&)> answer;
        std::vector<std::string> events;
        const char* line;
    };
    const Case cases[] = {
        {"quit key", [](QuitFlow& flow) { flow.answer(QuitPress::quit, "key"); }, {"terminate person"},
         "LMVN-426: quit answered true by key"},
        {"escape", [](QuitFlow& flow) { flow.answer(QuitPress::cancel, "escape"); }, {},
         "LMVN-426: quit answered false by escape"},
        {"a second quit", [](QuitFlow& flow) { flow.quitCommand(); }, {"terminate person"},
         "LMVN-426: quit answered true by quit"},
        {"log out", [](QuitFlow& flow) { flow.quitAsked(Reason::logout, std::nullopt); }, {"terminate logout"},
         "LMVN-426: quit answered true by system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        flow_->quitCommand();
        ASSERT_TRUE(sheetShows());
        events_.clear();
        flow_->answer(QuitPress::nothing, "key");
        EXPECT_TRUE(flow_->asking()) << "any other key answers nothing";
        c.answer(*flow_);
        EXPECT_FALSE(flow_->asking());
        ASSERT_TRUE(sheetGone());
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(request_.phase(), QuitRequest::Phase::idle());
        EXPECT_NE(logged().find(std::string(c.line) + "\n"), std::string::npos) << logged();
    }
}

// A question whose window went away would leave the request asking for good: it answers no, and a
// later quit asks again. A hidden main window is shown to carry the question and hidden again.
TEST_F(QuitFlowWindowTests, AQuestionEndedByItsWindowAnswersNoAndAHiddenMainWindowIsPutBack) {
    main_->set_visible(false);
    flow_->quitCommand();
    ASSERT_TRUE(sheetShows());
    EXPECT_TRUE(main_->get_visible());
    EXPECT_EQ(flow_->sheet()->host().covered(), main_);
    flow_->answer(QuitPress::cancel, "escape");
    ASSERT_TRUE(sheetGone());
    EXPECT_TRUE(spinUntil([&] { return !main_->get_visible(); })) << "hidden again on no";

    main_->present();
    flow_->quitCommand();
    ASSERT_TRUE(sheetShows());
    main_->set_visible(false);
    ASSERT_TRUE(sheetGone());
    EXPECT_FALSE(flow_->asking());
    EXPECT_NE(logged().find("LMVN-426: quit answered false by window\n"), std::string::npos) << logged();
    EXPECT_EQ(events_, (std::vector<std::string>{"map hidden", "map hidden"})) << "nothing terminated";

    main_->present();
    flow_->quitCommand();
    EXPECT_TRUE(sheetShows()) << "a later quit asks again";
}

TEST_F(QuitFlowWindowTests, TheQuestionCoversTheActiveSettingsWindow) {
    settings_ = new Gtk::Window();
    settings_->present();
    flow_->quitCommand();
    ASSERT_TRUE(sheetShows());
    EXPECT_EQ(flow_->sheet()->host().covered(), settings_);
}

// Another sheet in front ends unanswered first; the quit then goes on, on a later turn.
TEST_F(QuitFlowWindowTests, ASheetInFrontEndsBeforeTheQuit) {
    running_ = 0;
    inFront_ = new Gtk::Window();
    inFront_->set_modal(true);
    inFront_->set_transient_for(*main_);
    inFront_->set_hide_on_close(true);
    inFront_->present();
    ASSERT_TRUE(spinUntil([&] { return inFront_->get_mapped(); }));
    flow_->quitCommand();
    EXPECT_FALSE(inFront_->get_visible());
    EXPECT_TRUE(events_.empty()) << "not yet";
    EXPECT_TRUE(spinUntil([&] { return events_ == std::vector<std::string>{"terminate person"}; }));
    delete inFront_;
}

// The updater's relaunch through the application's glue, the updater itself played by its
// delegate calls: at rest it asks "Updating" and ends as an update; while the person's question is
// up the relaunch's quit is that question's to answer; an abort turns the verb back.
TEST_F(QuitFlowWindowTests, TheUpdatersRelaunchAsksThroughTheQuitSheet) {
    const Installed installed;
    const UpdateConfiguration configuration = updating(installed);
    struct Case {
        const char* name;
        bool personAskedFirst;
        bool aborts;
        const char* line;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"at rest", false, false, "Updating ends them.", {"map hidden", "terminate update"}},
        {"while asking", true, false, "Updating ends them.", {"map hidden", "terminate person"}},
        {"aborted", false, true, "Quitting ends them.", {"map hidden", "terminate person"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        request_ = QuitRequest();
        const auto made = updates(configuration);
        ApplicationUpdates& updates = *made;
        if (c.personAskedFirst) {
            flow_->quitCommand();
            ASSERT_TRUE(sheetShows());
            EXPECT_EQ(flow_->sheet()->line().get_text(), "Quitting ends them.");
        }
        updates.willInstall("0.2.0");
        updates.willRelaunch();
        updates.relaunchRequested();
        ASSERT_TRUE(sheetShows());
        EXPECT_EQ(flow_->sheet()->line().get_text(), "Updating ends them.");
        if (c.aborts)
            updates.aborted(UpdateRefusal::unreachable);
        EXPECT_EQ(flow_->sheet()->line().get_text(), c.line);
        flow_->answer(QuitPress::quit, "key");
        ASSERT_TRUE(sheetGone());
        EXPECT_EQ(events_, c.events);
        flow_.reset();
        flow_ = std::make_unique<QuitFlow>(request_, hooks());
    }
}

// With no session running nothing would be lost: the relaunch puts no question up and ends at once
// as an update quit, the one reason that installs the staged update on the way out.
TEST_F(QuitFlowWindowTests, ARelaunchWithNoRunningSessionAsksNothing) {
    running_ = 0;
    const Installed installed;
    const auto made = updates(updating(installed));
    made->willInstall("0.2.0");
    made->willRelaunch();
    made->relaunchRequested();
    EXPECT_EQ(flow_->sheet(), nullptr);
    EXPECT_FALSE(flow_->asking());
    EXPECT_EQ(events_, std::vector<std::string>{"terminate update"});
    // The announcement is spent, the relaunch still under way.
    EXPECT_FALSE(flow_->relaunch().announced);
    EXPECT_TRUE(flow_->relaunch().waiting);
    spinFor(100ms);
    EXPECT_EQ(flow_->sheet(), nullptr) << "a question came up later";
}

} // namespace
} // namespace lumvane
