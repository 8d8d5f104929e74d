// The command road over a model on a temporary state folder, with a real main window that must be
// the active one (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <giomm/simpleactiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/CommandDispatch.h"
#include "Lumvane/Shell/FirstResponder.h"
#include "LumvaneTests/Model/AppModelFixture.h"
#include "Support/AccessibleChecks.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
using Target = ChordFront::Target;

// Drives the command dispatch over a real model and a real active window, checking where a command
// is captured, whether an action is available there and what performing it does. SetUp puts a
// recorder into each menu slot after the dispatch is built, so a command that lands leaves its
// action and target in ran_ instead of doing its work. A test takes an invocation with captured(),
// edits a copy of it or changes the selection, the view hooks or the focus, and then asks for
// verdicts or performs. The window must be active before a capture, since a capture with no window
// in front yields nothing.
class CommandDispatchFocusWindowTests : public AppModelFixture {
protected:
    // The menu rows' spoken descriptions are read through GTK's test accessibility.
    static void SetUpTestSuite() { testing::startGtkForAccessibilityChecks(); }

    void SetUp() override {
        AppModelFixture::SetUp();
        // The tests count on what this leaves behind: two sessions with the first, id(1),
        // selected. That is why selecting session 2 is available in the table of verdicts while
        // sessions 1 and 3 to 9 are not.
        launchWithTwo();
        windows_.main = WeakWidget<Gtk::Window>(main_);
        main_.insert_action_group("app", actions_);
        main_.set_child(box_);
        box_.append(button_);
        main_.present();
        // Activation comes from the window system some time after present(), so the main loop has
        // to run until it arrives. Going on without it would make captured() fail in each test.
        ASSERT_TRUE(spinUntil([&] { return main_.is_active(); }));
        button_.grab_focus();
        dispatch_ = std::make_unique<CommandDispatch>(*model_, windows_, detached_, round_, menuBar_);
        // This must follow the construction of the dispatch, which puts its own handlers into the
        // editing slots. Filled in this order, copy, paste and select all are recorded like the
        // rest and touch no widget.
        for (const Action action : allActions)
            menuBar_.fill(action, [this, action](const CommandInvocation&, const Target& target) {
                ran_.emplace_back(action, target);
            });
        // Only counts, so a test can tell a command that closes the find first from one that
        // leaves it open or is refused.
        dispatch_->dismissFind = [this](const CommandInvocation&) { ++dismissed_; };
    }

    void TearDown() override {
        // The dispatch was built on *model_ and on the window references, so it goes first, then
        // the window, and the base fixture that owns the model last.
        dispatch_.reset();
        main_.destroy();
        AppModelFixture::TearDown();
    }

    // A failed capture is recorded as a test failure but does not stop the test: the caller goes
    // on with the uncaptured invocation. Tests that expect no capture at all call
    // capture.capture() themselves.
    CommandInvocation captured() const {
        const auto invocation = dispatch_->capture.capture();
        EXPECT_TRUE(invocation.has_value());
        return invocation.value_or(dispatch_->uncaptured());
    }

    // The verdict of every action, in declaration order.
    std::vector<std::pair<Action, bool>> verdicts() {
        // One capture serves the whole list, so all the verdicts are about the same place and
        // focus widget. Call verdicts() again after changing anything, because an earlier result
        // does not follow the change.
        const CommandInvocation invocation = captured();
        std::vector<std::pair<Action, bool>> all;
        for (const Action action : allActions)
            all.emplace_back(action, dispatch_->facts.verdict(action, invocation));
        return all;
    }

    Glib::RefPtr<Gio::SimpleActionGroup> actions_ = Gio::SimpleActionGroup::create();
    // Built from *actions_, so it has to stay declared after it: members are initialised in
    // declaration order.
    MenuBar menuBar_{*actions_};
    ShellWindows windows_;
    DetachedSessions detached_;
    // Starts with an empty order, which leaves no other window to go to, so nextWindow is
    // unavailable until a test adds one.
    WindowRound round_;
    Gtk::Window main_;
    Gtk::Box box_;
    Gtk::Button button_{"Button"};
    // Declared after the menu bar, windows and round it was given, so even without TearDown it
    // would be destroyed before them.
    std::unique_ptr<CommandDispatch> dispatch_;
    std::vector<std::pair<Action, Target>> ran_;
    int dismissed_ = 0;
};

TEST_F(CommandDispatchFocusWindowTests, TheMainWindowsPlaceIsItsSelection) {
    const CommandInvocation invocation = captured();
    EXPECT_EQ(invocation.context.window, WindowRound::Window::main());
    EXPECT_EQ(invocation.context.selection, SidebarSelection::session(id(1)));
    EXPECT_EQ(invocation.context.row, SessionList::Line::ID::session(id(1)));
    EXPECT_EQ(invocation.window.get(), &main_);
    EXPECT_EQ(invocation.firstResponder.get(), &button_);
    EXPECT_FALSE(invocation.panelInFront);
    EXPECT_TRUE(dispatch_->capture.isValid(invocation, Action::closeSession));
    // Hiding takes effect for the capture at once; no turn of the main loop is needed in between.
    main_.hide();
    EXPECT_FALSE(dispatch_->capture.capture().has_value()) << "no window of ours in front";
}

TEST_F(CommandDispatchFocusWindowTests, PerformRefusesWhereTheCommandCannotLand) {
    const CommandInvocation here = captured();
    // Edits a copy and leaves the original alone, so each case below differs from the real capture
    // only in what its name says.
    const auto with = [&](auto edit) {
        CommandInvocation changed = here;
        edit(changed);
        return changed;
    };
    // id(9) belongs to no session of the model. Selection and row are changed together so that the
    // two still agree and only the missing session can be the reason for a refusal.
    const CommandInvocation stale = with([](CommandInvocation& at) {
        at.context.selection = SidebarSelection::session(id(9));
        at.context.row = SessionList::Line::ID::session(id(9));
    });
    const CommandInvocation listFocused = with([](CommandInvocation& at) { at.context.listFocused = true; });
    const CommandInvocation panel = with([](CommandInvocation& at) { at.panelInFront = true; });
    // A case without a target expects that no slot ran. Refused and notOurs both run nothing, but
    // notOurs means the chord is left for the panel in front, so the two must not be merged. The
    // same stale place refuses closeSession and still lets biggerText through, because an
    // application-wide action does not depend on the place.
    const struct {
        const char* name;
        Action action;
        CommandInvocation invocation;
        Performed performed;
        std::optional<Target> ran;
    } cases[] = {
        {"a session command in the main window", Action::newSession, here, Performed::done, Target::mainWindow()},
        {"a row walk lands in the main window", Action::selectSession2, here, Performed::done, Target::mainWindow()},
        {"an item its verdict disables", Action::selectSession1, here, Performed::refused, std::nullopt},
        {"the session list holds the keyboard", Action::closeSession, listFocused, Performed::refused, std::nullopt},
        {"the list leaves new sessions alone", Action::newSession, listFocused, Performed::done, Target::mainWindow()},
        {"a place that is gone", Action::closeSession, stale, Performed::refused, std::nullopt},
        {"application-wide runs unchecked", Action::biggerText, stale, Performed::done, Target::app()},
        {"a panel in front holds the main window's commands", Action::newSession, panel, Performed::refused,
         std::nullopt},
        {"a panel in front lets the application's own run", Action::biggerText, panel, Performed::done,
         Target::app()},
        {"a panel's own chord goes on to it", Action::detachSession, panel, Performed::notOurs, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison below is with the whole list, so a leftover from the previous case would
        // fail this one.
        ran_.clear();
        EXPECT_EQ(dispatch_->perform(c.action, c.invocation), c.performed);
        if (c.ran)
            EXPECT_EQ(ran_, (std::vector<std::pair<Action, Target>>{{c.action, *c.ran}}));
        else
            EXPECT_TRUE(ran_.empty());
        EXPECT_FALSE(dispatch_->pinned().has_value()) << "pinned only while it runs";
    }
    // The verdict for newSession is still true here, as the first case showed with the same
    // invocation. Only the missing handler is left to cause the refusal.
    menuBar_.fill(Action::newSession, {});
    EXPECT_EQ(dispatch_->perform(Action::newSession, here), Performed::refused) << "an empty slot";
}

TEST_F(CommandDispatchFocusWindowTests, AnOpenFindRefusesOrStepsAsideAndAClosedMainWindowAdmitsLittle) {
    const CommandInvocation here = captured();
    // A find that owns the input and gives no refusal text. Three actions then take three ways:
    // closeSession is refused and the find stays, projectSettings dismisses it and runs, and
    // toggleSidebar runs beside it, so the counter goes 0, 1, 1.
    dispatch_->facts.views.find = [](const CommandInvocation&) { return CommandFacts::Find{.ownsInput = true, .hasQuery = false, .refusal = std::nullopt}; };
    EXPECT_EQ(dispatch_->perform(Action::closeSession, here), Performed::refused);
    EXPECT_EQ(dismissed_, 0);
    EXPECT_EQ(dispatch_->perform(Action::projectSettings, here), Performed::done);
    EXPECT_EQ(dismissed_, 1) << "a surface that takes the keyboard closes the find first";
    EXPECT_EQ(dispatch_->perform(Action::toggleSidebar, here), Performed::done);
    EXPECT_EQ(dismissed_, 1);
    // Taken away so that the refusals below come from the hidden window and not from the find.
    dispatch_->facts.views.find = {};

    main_.hide();
    // projectSettings and toggleSidebar were recorded above; without clearing, the final
    // comparison with quit alone would fail.
    ran_.clear();
    // performCaptured takes its own capture at the time of the call. An invocation captured before
    // the hide would not show what a hidden main window admits.
    EXPECT_EQ(dispatch_->performCaptured(Action::newSession), Performed::refused);
    EXPECT_EQ(dispatch_->performCaptured(Action::biggerText), Performed::refused)
        << "a closed main window admits quitting and the settings only";
    EXPECT_EQ(dispatch_->performCaptured(Action::quit), Performed::done);
    EXPECT_EQ(ran_, (std::vector<std::pair<Action, Target>>{{Action::quit, Target::app()}}));
}

TEST_F(CommandDispatchFocusWindowTests, EveryActionsVerdictOnASelectedSession) {
    // The order has to match allActions, since the lists are compared element by element. Several
    // entries are false only because this fixture gives no hook for them: moving and checking for
    // updates become available in the next test once the views answer.
    const std::vector<std::pair<Action, bool>> expected{
        {Action::newSession, true},
        {Action::chooseSessionKind, true},
        {Action::newSessionRight, true},
        {Action::newSessionRightChoosing, true},
        {Action::newSessionDown, true},
        {Action::newSessionDownChoosing, true},
        {Action::newProject, true},
        {Action::projectSettings, true},
        {Action::toggleProjectCollapse, true},
        {Action::newWorkspace, true},
        {Action::workspaceSettings, true},
        {Action::closeSession, true},
        {Action::stopSession, true},
        {Action::detachSession, true},
        {Action::joinRows, true},
        {Action::separateSession, true},
        {Action::moveUp, false},
        {Action::moveDown, false},
        {Action::toggleSidebar, true},
        {Action::focusSessionList, true},
        {Action::adjustPaneDividers, false},
        {Action::adjustSidebarWidth, false},
        {Action::toggleFullScreen, true},
        {Action::biggerText, true},
        {Action::smallerText, true},
        {Action::actualSize, false},
        {Action::selectSession1, false},
        {Action::selectSession2, true},
        {Action::selectSession3, false},
        {Action::selectSession4, false},
        {Action::selectSession5, false},
        {Action::selectSession6, false},
        {Action::selectSession7, false},
        {Action::selectSession8, false},
        {Action::selectSession9, false},
        {Action::nextSession, true},
        {Action::previousSession, true},
        {Action::focusPaneLeft, true},
        {Action::focusPaneRight, true},
        {Action::focusPaneUp, true},
        {Action::focusPaneDown, true},
        {Action::nextWorkspace, false},
        {Action::previousWorkspace, false},
        {Action::selectWorkspace1, false},
        {Action::selectWorkspace2, false},
        {Action::selectWorkspace3, false},
        {Action::selectWorkspace4, false},
        {Action::selectWorkspace5, false},
        {Action::selectWorkspace6, false},
        {Action::selectWorkspace7, false},
        {Action::selectWorkspace8, false},
        {Action::selectWorkspace9, false},
        {Action::goToWaitingSession, false},
        {Action::nextWindow, false},
        {Action::commandPalette, true},
        {Action::shortcutMap, true},
        {Action::renameSession, true},
        {Action::copySessionID, false},
        {Action::copy, false},
        {Action::paste, false},
        {Action::selectAll, false},
        {Action::findInTerminal, true},
        {Action::findNextInTerminal, true},
        {Action::findPreviousInTerminal, true},
        {Action::about, true},
        {Action::checkForUpdates, false},
        {Action::settings, true},
        {Action::quit, true},
    };
    // Stops at a difference in number, so an action added without a row here is reported as a
    // count and not as a long mismatch of two lists.
    ASSERT_EQ(expected.size(), actionCount);
    EXPECT_EQ(verdicts(), expected);
}

TEST_F(CommandDispatchFocusWindowTests, TheVerdictsFollowTheSelectionTheViewsAndTheFocusWidget) {
    // Selecting the project moves the selection from the session to its header. Actions that need
    // a session turn off, while selectSession1 turns on because session 1 is no longer the one
    // selected.
    model_->selectProject(model_->projects().projects().front().id);
    const auto onHeader = verdicts();
    // Dereferences the search result directly, which holds because verdicts() has an entry for
    // each of allActions. A list filtered by availability could not be passed here.
    const auto verdictOf = [](const auto& all, Action action) {
        return std::find_if(all.begin(), all.end(), [&](const auto& each) { return each.first == action; })->second;
    };
    const struct {
        Action action;
        bool available;
    } header[] = {
        {Action::closeSession, true}, // no session of the project runs
        {Action::stopSession, false},   {Action::detachSession, false}, {Action::renameSession, false},
        {Action::findInTerminal, false}, {Action::selectSession1, true}, {Action::previousSession, false},
        {Action::projectSettings, true},
    };
    for (const auto& c : header)
        EXPECT_EQ(verdictOf(onHeader, c.action), c.available) << caseName(c.action);

    // Answers for one direction only, so moveUp staying false shows that the direction reaches the
    // hook and that its mere presence does not enable both moves.
    dispatch_->facts.views.canMove = [](MoveDirection direction) { return direction == MoveDirection::down; };
    dispatch_->facts.views.updaterCanCheck = [] { return true; };
    round_.order.push_back(WindowRound::Window::settings());
    const auto told = verdicts();
    EXPECT_FALSE(verdictOf(told, Action::moveUp));
    EXPECT_TRUE(verdictOf(told, Action::moveDown));
    EXPECT_TRUE(verdictOf(told, Action::checkForUpdates));
    EXPECT_TRUE(verdictOf(told, Action::nextWindow));

    Gtk::Entry entry;
    box_.append(entry);
    entry.set_text("words");
    entry.grab_focus();
    // Comes after grab_focus because focusing a GTK entry by that call can select its whole text.
    // The range 0 to 2 selects "wo", enough for copy to have something to take.
    entry.select_region(0, 2);
    main_.get_clipboard()->set_text("clip");
    // The paste verdict depends on text in the clipboard, so the test waits until that is visible
    // before it judges.
    ASSERT_TRUE(spinUntil([] { return FirstResponder::clipboardHasText(); }));
    const auto inText = verdicts();
    EXPECT_TRUE(verdictOf(inText, Action::copy));
    EXPECT_TRUE(verdictOf(inText, Action::paste));
    EXPECT_TRUE(verdictOf(inText, Action::selectAll));
    entry.set_editable(false);
    // An empty selection turns copy off. Paste goes off for another reason: the clipboard still
    // holds "clip", but the entry no longer takes input.
    entry.select_region(0, 0);
    const auto readOnly = verdicts();
    EXPECT_FALSE(verdictOf(readOnly, Action::copy)) << "nothing selected";
    EXPECT_FALSE(verdictOf(readOnly, Action::paste)) << "not editable";
    // The entry is local to this test while box_ belongs to the fixture, so it is taken out before
    // it goes out of scope.
    box_.remove(entry);
}

TEST_F(CommandDispatchFocusWindowTests, RowsEnableAndRetitleAfterASelectionChange) {
    Gtk::PopoverMenu popover(menuBar_.menu());
    menuBar_.addRows(popover);
    const auto row = [&](Action action) -> MenuBar::Row* {
        for (auto* each : widgetsOfType<MenuBar::Row>(popover))
            if (each->action() == action)
                return each;
        return nullptr;
    };
    // Reads the state from the action group itself, where each action is registered under its case
    // name, so this checks what GTK sees and not the menu bar's own record.
    const auto enabled = [&](Action action) { return actions_->lookup_action(std::string(caseName(action)))->get_enabled(); };
    menuBar_.revalidate();
    // Ends the test here if the row is missing, since the lines below dereference it.
    ASSERT_NE(row(Action::closeSession), nullptr);
    EXPECT_EQ(row(Action::closeSession)->title(), "Close Session");
    EXPECT_EQ(row(Action::newSession)->title(), "New Session Row in app");
    EXPECT_TRUE(enabled(Action::stopSession));
    EXPECT_FALSE(enabled(Action::selectSession1));

    model_->selectProject(model_->projects().projects().front().id);
    menuBar_.revalidateSoon();
    // No main loop has run since revalidateSoon(), so the old title must still stand. Anything
    // that spins the loop between the two lines would break this check.
    EXPECT_TRUE(row(Action::closeSession)->title() == "Close Session") << "judged again only on the next idle";
    ASSERT_TRUE(spinUntil([&] { return row(Action::closeSession)->title() == "Close Project"; }));
    EXPECT_FALSE(enabled(Action::stopSession));
    EXPECT_TRUE(enabled(Action::selectSession1));
    EXPECT_NE(testing::propertyText(*row(Action::closeSession), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION).find("Close project"),
              std::string::npos);

    main_.hide();
    // The direct call judges at once, so the states can be read without waiting for an idle.
    menuBar_.revalidate();
    EXPECT_FALSE(enabled(Action::newSession)) << "without a window in front";
    EXPECT_FALSE(enabled(Action::biggerText)) << "the closed main window admits quitting and the settings only";
    EXPECT_TRUE(enabled(Action::quit));
    EXPECT_TRUE(enabled(Action::settings));
}

TEST_F(CommandDispatchFocusWindowTests, CopyPasteAndSelectAllReachTheFocusWidgetTheCommandCameWith) {
    // A road of its own, whose editing slots are its own; a menu serves one road at a time.
    dispatch_.reset();
    // The old dispatch had to be reset first: assigning over it would build the new one while the
    // old still held the menu. Building it again also replaces the recorders in the editing slots,
    // so the commands below really act on widgets.
    dispatch_ = std::make_unique<CommandDispatch>(*model_, windows_, detached_, round_, menuBar_);
    Gtk::Entry entry;
    box_.append(entry);
    entry.set_text("words");
    entry.grab_focus();
    // Clears the selection that focusing may have made, so the range 0 to 5 found later can only
    // come from selectAll.
    entry.select_region(0, 0);
    // In GTK 4 the keyboard focus sits on the text widget inside the entry, so the test looks for
    // a text holder and does not compare the focus with the entry.
    ASSERT_TRUE(spinUntil([&] { return ShellWindows::textHolding(main_.get_focus()) != nullptr; }));
    const CommandInvocation inEntry = captured();
    button_.grab_focus(); // the keyboard moved on since; the command still acts where it was given
    EXPECT_EQ(dispatch_->perform(Action::selectAll, inEntry), Performed::done);
    int start = 0;
    int end = 0;
    EXPECT_TRUE(entry.get_selection_bounds(start, end));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 5));
    // A fresh capture sees the button and is refused, while inEntry on the next line still names
    // the entry. The pair shows that the invocation decides and not the present focus.
    EXPECT_EQ(dispatch_->perform(Action::copy, captured()), Performed::refused) << "nothing to copy on the button";
    EXPECT_EQ(dispatch_->perform(Action::copy, inEntry), Performed::done);
    std::optional<std::string> copied;
    main_.get_clipboard()->read_text_async([&](const Glib::RefPtr<Gio::AsyncResult>& result) {
        copied = main_.get_clipboard()->read_text_finish(result);
    });
    ASSERT_TRUE(spinUntil([&] { return copied.has_value(); }));
    EXPECT_EQ(*copied, "words");
    // Emptied first, so finding "words" again proves the paste.
    entry.set_text("");
    EXPECT_EQ(dispatch_->perform(Action::paste, inEntry), Performed::done);
    // The clipboard is read asynchronously, so the text arrives after perform() has returned done.
    EXPECT_TRUE(spinUntil([&] { return entry.get_text() == "words"; }));
    box_.remove(entry);
}

TEST_F(CommandDispatchFocusWindowTests, AMenuIsJudgedAfreshAsItOpens) {
    Gtk::MenuButton& button = menuBar_.mainMenuButton();
    box_.append(button);
    // A popover can only come up from a button that is on screen, so the test waits until the new
    // child is mapped.
    ASSERT_TRUE(spinUntil([&] { return button.get_mapped(); }));
    model_->selectProject(model_->projects().projects().front().id);
    button.popup();
    bool retitled = false;
    // The loop runs straight after popup() with no spin, so an update left to an idle would not be
    // seen. If the row were missing, the flag would stay false and the test would fail.
    for (auto* row : widgetsOfType<MenuBar::Row>(*button.get_popover()))
        if (row->action() == Action::closeSession)
            retitled = row->title() == "Close Project";
    EXPECT_TRUE(retitled) << "before the menu shows, without waiting for an idle";
    button.popdown();
}

} // namespace
} // namespace lumvane
