// The list's lines as real widgets: hand-made session lines, headers and new-session lines at the
// list's widths, their allocations, words, colours and drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <glibmm/spawn.h>
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Lumvane/Sidebar/SessionStateMark.h"
#include "Lumvane/Sidebar/SidebarDragging.h"
#include "Lumvane/Sidebar/SidebarHeaderBlurView.h"
#include "Lumvane/Sidebar/SidebarHeaderView.h"
#include "Lumvane/Sidebar/SidebarNewSessionLine.h"
#include "Lumvane/Sidebar/SidebarRowView.h"
#include "Lumvane/Sidebar/TextRuler.h"
#include "Lumvane/Windows/DropBorderView.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "Support/GtkLoop.h"
#include "Support/WidgetPicture.h"
#include "Support/SidebarLineBuilders.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::id;
using lumvane::testing::joined;
using lumvane::testing::single;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

// Must measure wider than the title room of a 400 wide list: the column test expects the label's
// width to fall short of the full text's width at each width it tries.
const std::string longTitle = "a session with a title far too long to fit in any sidebar at all";

// Waiting is read from the rows' own flags, every other state from the map.
LineReading readingOf(SessionList::Line line, SessionState state) {
    // The line comes in by value, so the flags written below stay in this copy even when a test
    // passes a view's own line().
    std::unordered_map<Uuid, SessionState> states;
    for (auto& row : line.rows) {
        states[row.id] = state;
        // Assigned both ways, so a row that arrives waiting loses the flag when another state is
        // asked for.
        row.isWaiting = state == SessionState::waiting;
    }
    // The lookup answers nothing for every session; tests that want an age give it to the view
    // with setAge.
    return LineReading(line, states, [](const Uuid&) { return std::nullopt; });
}

// The opacity a label's text is drawn with.
double inkAlpha(const Gtk::Label& label) {
    // The getter takes a non-const label, hence the cast, and nothing is changed through it. The
    // list stays the label's own, so it is not released here. A label without attributes yields
    // null, which the iterator call does not accept, so pass labels that carry a list.
    PangoAttrList* list = gtk_label_get_attributes(const_cast<GtkLabel*>(label.gobj()));
    // The iterator starts on the first range and is not moved on, so the answer holds for the
    // start of the text. The iterator is this function's to destroy, unlike the list.
    PangoAttrIterator* at = pango_attr_list_get_iterator(list);
    // Text without an alpha attribute is drawn opaque.
    double alpha = 1;
    // Pango keeps alpha as a 16-bit number: 36044 / 65535 gives the 0.55 that the tests compare
    // with.
    if (auto* found = pango_attr_iterator_get(at, PANGO_ATTR_FOREGROUND_ALPHA))
        alpha = reinterpret_cast<PangoAttrInt*>(found)->value / 65535.0;
    pango_attr_iterator_destroy(at);
    return alpha;
}

using Picture = lumvane::testing::WidgetPicture;

// Tests make their views as locals, hand them to showList and read the laid-out frames back. Tests
// that loop over widths or scales call TearDown themselves at the end of a pass, so the next pass
// starts with no window and the default scale.
class SidebarLinesWindowTests : public ::testing::Test {
protected:
    // The lines are drawn for the dark look of the list.
    static void SetUpTestSuite() {
        // GTK has to be running first, because the default settings object needs a display.
        lumvane::testing::startGtk();
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
    }

    // Has to stand being run twice: once by a looping test and again by the framework after the
    // body. The interface size is shared by the whole process, so a scale left set would change
    // the geometry of later tests.
    void TearDown() override {
        closeList();
        InterfaceSize::shared().set(InterfaceScale{});
    }

    // The list's box goes with its window and lets go of the views.
    void closeList() {
        // Empty when a test showed no list or has closed it already. GTK holds its own reference
        // to a top-level window, so it is destroyed explicitly before the pointer is dropped.
        if (window_)
            window_->destroy();
        window_.reset();
    }

    // The views one above the other in a list of this width.
    void showList(double width, const std::vector<Gtk::Widget*>& views) {
        window_ = std::make_unique<Gtk::Window>();
        box_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
        // A widget can have one parent at a time, so views shown before must have been let go by
        // closeList first.
        for (auto* view : views)
            box_->append(*view);
        window_->set_child(*box_);
        window_->set_default_size(static_cast<int>(width), 400);
        window_->set_resizable(false);
        window_->present();
        // The last view speaks for all, since a vertical box gives its children one width; the
        // list of views may therefore not be empty. Widths are compared as whole numbers. A failed
        // assertion leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(spinUntil([&] { return views.back()->get_width() == static_cast<int>(width); }));
        settle();
    }

    // Layout and drawing happen on the window's frames, so the loop has to run for a few of them
    // before frames or pixels are read.
    static void settle() {
        spinFor(120ms);
    }

    static void shoot(const std::string& name) {
        // Pictures are taken only on request; without the variable no outside program is started.
        const char* folder = std::getenv("LUMVANE_SIDEBAR_SHOTS");
        if (folder == nullptr)
            return;
        // Captures the whole screen rather than one widget. The call waits for the program to end,
        // so the list is still up while the picture is taken.
        Glib::spawn_command_line_sync("import -window root " + std::string(folder) + "/" + name + ".png");
    }

    std::unique_ptr<Gtk::Window> window_;
    // Managed by the window's widget tree, so it is good only between showList and closeList.
    Gtk::Box* box_ = nullptr;
};

TEST_F(SidebarLinesWindowTests, LinesStandInTheirColumnsAtEveryWidth) {
    for (const double width : {180.0, 298.0, 400.0}) {
        SCOPED_TRACE(width);
        SidebarRowView one(single(1, "build"));
        SidebarRowView three(joined({{2, "api"}, {3, "web"}, {4, "docs"}}, 3));
        SidebarRowView longOne(single(5, longTitle));
        showList(width, {&one, &three, &longOne});

        for (SidebarRowView* row : {&one, &three, &longOne}) {
            EXPECT_EQ(row->get_height(), 26);
            const Rect mark = ManualLayout::frameOf(row->mark());
            // A 14 wide mark centred on 25.5 runs from 18.5 to 32.5, which leaves 2.5 before the
            // titles at 35. Centred on 13 it stands in the middle of the 26 high line.
            EXPECT_DOUBLE_EQ(mark.x + mark.width / 2, 25.5);
            EXPECT_DOUBLE_EQ(mark.y + mark.height / 2, 13);
            EXPECT_EQ(mark.width, 14);
            EXPECT_EQ(mark.height, 14);
            EXPECT_EQ(ManualLayout::frameOf(row->titles()).x, 35);
            // The titles never reach the age.
            EXPECT_LE(ManualLayout::frameOf(row->titles()).maxX(), ManualLayout::frameOf(row->age()).minX() - 8);
        }

        const auto& titles = three.titles();
        for (const Rect& rule : titles.separators()) {
            EXPECT_EQ(rule.width, 1);
            EXPECT_EQ(rule.height, 12);
        }
        // Whether three titles fit depends on the width and the font, so both outcomes are
        // accepted and each is checked by its own rule.
        if (titles.fold().get_mapped()) {
            double lastTitle = 0;
            for (const auto& label : titles.labels())
                if (label->get_mapped())
                    lastTitle = std::max(lastTitle, ManualLayout::frameOf(*label).maxX());
            EXPECT_GE(ManualLayout::frameOf(titles.fold()).minX(), lastTitle + 6);
            // All three titles must be accounted for. Shown titles number one more than the rules
            // between them, and the fold's text is one character followed by the number hidden.
            // With two shown and one folded: 1 rule + 1 + 1 = 3.
            EXPECT_EQ(titles.separators().size() + 1 + std::stoul(titles.fold().get_text().substr(1)), 3u);
        } else {
            EXPECT_EQ(titles.separators().size(), 2u);
        }
        // The long title is held to its room and cut.
        EXPECT_LT(ManualLayout::frameOf(*longOne.titles().labels().front()).width,
                  TextRuler::shared().width(longTitle, Surfaces::systemFont(13)));
        // The views of this pass are about to go out of scope, so the window is closed while they
        // still exist.
        TearDown();
    }
}

TEST_F(SidebarLinesWindowTests, AShownRowCountKeepsItsLabels) {
    SidebarRowView line(joined({{2, "api"}, {3, "web"}}, 2));
    showList(298, {&line});
    // Kept as an address, to prove that show() rewrites the label in place when the number of
    // titles stays the same.
    const Gtk::Label* first = line.titles().labels().front().get();
    line.show(joined({{2, "api renamed"}, {3, "web"}}, 2));
    EXPECT_EQ(line.titles().labels().front().get(), first);
    EXPECT_EQ(first->get_text(), "api renamed");
    line.show(joined({{2, "api"}, {3, "web"}, {4, "docs"}}, 2));
    EXPECT_EQ(line.titles().labels().size(), 3u);
    // A joined line's tip lists every title; a single one has none.
    EXPECT_EQ(line.get_tooltip_text(), "api\nweb\ndocs");
    SidebarRowView alone(single(1, "build"));
    EXPECT_FALSE(alone.get_has_tooltip());
}

TEST_F(SidebarLinesWindowTests, AgeShowsAtActualSizeAndGivesWayWhenANarrowListIsLarger) {
    struct Case {
        int percent;
        double width;
        bool shows;
    };
    // Neither a narrow list nor a larger scale hides the age alone: 180 at 100% and 400 at 125%
    // both keep it. It takes the two together.
    for (const Case c : {Case{100, 180, true}, Case{100, 400, true}, Case{125, 180, false}, Case{125, 400, true},
                         Case{150, 180, false}}) {
        SCOPED_TRACE(std::to_string(c.percent) + "% at " + std::to_string(c.width));
        // Set before the view is made, so that it is built and laid out at this scale.
        InterfaceSize::shared().set(InterfaceScale{c.percent});
        SidebarRowView line(single(1, "build"));
        line.setAge("12m");
        showList(c.width, {&line});
        EXPECT_EQ(line.age().get_mapped(), c.shows);
        const Rect titles = ManualLayout::frameOf(line.titles());
        if (!c.shows) {
            // The titles take the age's room, up to the rail's lane.
            EXPECT_NEAR(titles.maxX(), c.width - SessionSidebar::rail().ageEdge(), 1);
        }
        TearDown();
    }
}

// A column that counts how often GTK measures it: any change below it that asks for a new size
// has it, and the window above it, measured again.
class CountingColumn : public Gtk::Box {
public:
    CountingColumn() : Gtk::Box(Gtk::Orientation::VERTICAL) {}
    // Mutable because GTK measures through a const method.
    mutable int measured = 0;

protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override {
        // Counts each call, for either orientation, so the total means nothing by itself; only a
        // difference between two readings does.
        ++measured;
        Gtk::Box::measure_vfunc(orientation, forSize, minimum, natural, minimumBaseline, naturalBaseline);
    }
};

// The age changes every second in the minute after output: a new age redraws its line and, when
// its width changes, lays out that line again, but never has the list or the window measured.
TEST_F(SidebarLinesWindowTests, ANewAgeIsDrawnInItsLineWithoutMeasuringTheList) {
    // The long title fills its room up to the age, so a line that failed to lay out again would
    // show as an overlap.
    SidebarRowView line(single(1, longTitle));
    line.setAge("12s");
    Gtk::Window window;
    auto* column = Gtk::make_managed<CountingColumn>();
    column->append(line);
    window.set_child(*column);
    window.set_default_size(298, 400);
    window.present();
    ASSERT_TRUE(spinUntil([&] { return line.get_width() == 298; }));
    settle();
    // Taken after settling, so the measuring of the first layout is already in the number.
    const int measured = column->measured;
    const Rect first = ManualLayout::frameOf(line.age());
    EXPECT_DOUBLE_EQ(first.width, line.age().size().width);

    // Covers ages of the same length as the first and ages of other lengths, so both a plain
    // redraw and a new layout of the line are exercised.
    for (const std::string age : {"13s", "59s", "1m", "12h", "—"}) {
        SCOPED_TRACE(age);
        line.setAge(age);
        settle();
        EXPECT_EQ(column->measured, measured);
        const Rect now = ManualLayout::frameOf(line.age());
        EXPECT_EQ(line.age().text(), age);
        EXPECT_DOUBLE_EQ(now.width, line.age().size().width);
        // The right edge is fixed and the age grows to the left: one that is 6 wider starts 6
        // further left, and the titles must end earlier to keep their gap of 8.
        EXPECT_DOUBLE_EQ(now.maxX(), first.maxX());
        EXPECT_LE(ManualLayout::frameOf(line.titles()).maxX(), now.minX() - 8);
    }
    // This window is a local that closeList does not know, so the test closes it itself.
    window.destroy();
}

TEST_F(SidebarLinesWindowTests, OnTheCurrentLineOnlyTheFocusedTitleKeepsTheLabelInk) {
    // The second argument names the focused session: 3 is the second title, so labels[1] is the
    // one expected to keep 0.85.
    SidebarRowView line(joined({{2, "api"}, {3, "web"}, {4, "docs"}}, 3));
    SidebarRowView other(joined({{5, "one"}, {6, "two"}}, 5));
    showList(400, {&line, &other});
    line.setCurrent(true);
    settle();
    const auto& labels = line.titles().labels();
    EXPECT_NEAR(inkAlpha(*labels[0]), 0.55, 0.01);
    EXPECT_NEAR(inkAlpha(*labels[1]), 0.85, 0.01);
    EXPECT_NEAR(inkAlpha(*labels[2]), 0.55, 0.01);
    // This line has a focused session too, but it is not current, so none of its titles is dimmed.
    for (const auto& label : other.titles().labels())
        EXPECT_NEAR(inkAlpha(*label), 0.85, 0.01);
    line.setCurrent(false);
    settle();
    for (const auto& label : labels)
        EXPECT_NEAR(inkAlpha(*label), 0.85, 0.01);
}

TEST_F(SidebarLinesWindowTests, LinesSpeakTheirStateTitleAgeAndChord) {
    SidebarRowView one(single(1, "build"));
    // A new line reads as idle, and parts that were not set leave no empty place between commas.
    EXPECT_EQ(one.accessibleLabel(), "Idle, build");
    const LineReading waits = readingOf(one.line(), SessionState::waiting);
    one.state(waits, 0);
    one.setAge("5m");
    // The escape takes exactly four hex digits, so the string is the character U+2318 followed by
    // the digit 1. Only the second argument is spoken.
    one.setChord("\u23181", "Session 1");
    EXPECT_EQ(one.accessibleLabel(), waits.word + ", build, 5m, Session 1");
    one.setDetached(true);
    EXPECT_EQ(one.accessibleLabel(), waits.word + " in its own window, build, 5m, Session 1");
    // The unknown age is left out of the speech rather than read aloud.
    one.setAge(std::string(LineReading::unknownAge));
    one.setChord("", std::nullopt);
    EXPECT_EQ(one.accessibleLabel(), waits.word + " in its own window, build");

    SidebarRowView three(joined({{2, "api"}, {3, "web"}}, 3));
    const LineReading reading = readingOf(three.line(), SessionState::working);
    three.state(reading, 2);
    three.setDetached(true);
    three.setAge("1h");
    EXPECT_EQ(three.accessibleLabel(), reading.spoken(true, "1h", std::nullopt));
    // The expectation above comes from the same reading, so this makes sure that the age is really
    // in it.
    EXPECT_NE(three.accessibleLabel().find("1h"), std::string::npos);
}

TEST_F(SidebarLinesWindowTests, HeaderGlyphsFollowTeachingFoldAndHeldSelection) {
    const Keymap keymap = Keymap::standard();
    const auto chord = keymap[Action::newSession];
    const HeldSelection held{id(1), "build", keymap.bindingSelectingSessionAt(1)};
    struct Case {
        const char* name;
        bool project;
        bool teaches;
        bool open;
        bool holds;
        std::vector<double> glyphs; // plus, chord, held chord, count
    };
    // The chord being taught takes the held chord's place, while the count depends on the group
    // being shut: shut, holding and teaching gives {0, 1, 0, 1}. A heading without a project
    // teaches nothing.
    for (const Case& c : std::vector<Case>{
             {"open", true, false, true, false, {0, 0, 0, 0}},
             {"teaching", true, true, true, false, {0, 1, 0, 0}},
             {"shut", true, false, false, false, {0, 0, 0, 1}},
             {"shut holding the selection", true, false, false, true, {0, 0, 1, 1}},
             {"shut holding while teaching", true, true, false, true, {0, 1, 0, 1}},
             {"open holding", true, false, true, true, {0, 0, 0, 0}},
             {"plain heading teaching", false, true, true, false, {0, 0, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        SidebarHeaderView header("Lumvane", Project::Icon::hammer, Project::Colour::blue,
                                 c.project ? std::optional(id(101)) : std::nullopt, 3, chord);
        header.setTeachesTheChord(c.teaches);
        header.setOpen(c.open);
        header.setHeld(c.holds ? std::optional(held) : std::nullopt);
        // Read straight after the setters with no window shown: these are the values the glyphs
        // head for, so no time has to pass.
        EXPECT_EQ(header.glyphTargets(), c.glyphs);
        // True in the teaching case as well, although the held glyph's target is 0 there; the
        // spoken label still tells of the held session.
        EXPECT_EQ(header.showsHeld(), c.holds && !c.open);
        if (header.showsHeld())
            EXPECT_EQ(header.accessibleLabel(), "Lumvane, " + held.said());
        else
            EXPECT_EQ(header.accessibleLabel(), "Lumvane");
    }
}

TEST_F(SidebarLinesWindowTests, AShutGroupsCountGivesWayOnlyAboveActualSize) {
    struct Case {
        int percent;
        double width;
        bool drawn;
    };
    for (const Case c : {Case{100, 180, true}, Case{125, 180, false}, Case{125, 400, true}}) {
        SCOPED_TRACE(std::to_string(c.percent) + "% at " + std::to_string(c.width));
        InterfaceSize::shared().set(InterfaceScale{c.percent});
        SidebarHeaderView header("A project with a long name", Project::Icon::book, Project::Colour::green, id(101),
                                 12, std::nullopt);
        // An open group has no count to draw, so the group must be shut for the width to matter.
        header.setOpen(false);
        showList(c.width, {&header});
        EXPECT_EQ(header.countIsDrawn(), c.drawn);
        EXPECT_EQ(header.glyphTargets()[3], c.drawn ? 1 : 0);
        if (c.drawn) {
            EXPECT_LE(ManualLayout::frameOf(header.name()).maxX(), ManualLayout::frameOf(*header.count()).minX());
        }
        TearDown();
    }
}

TEST_F(SidebarLinesWindowTests, APlainHeadingAndAProjectWithoutSessionsHaveNoCount) {
    SidebarHeaderView heading("No sessions", Project::Icon::folder, Project::Colour::graphite, std::nullopt, 0,
                              std::nullopt);
    SidebarHeaderView empty("Empty", Project::Icon::folder, Project::Colour::graphite, id(101), 0, std::nullopt);
    EXPECT_EQ(heading.count(), nullptr);
    // Having a project is not enough for a count; it also needs sessions. The roles below follow
    // the same split: only the header with sessions is a button.
    EXPECT_EQ(empty.count(), nullptr);
    EXPECT_EQ(gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(heading.gobj())), GTK_ACCESSIBLE_ROLE_LABEL);
    EXPECT_EQ(gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(empty.gobj())), GTK_ACCESSIBLE_ROLE_LABEL);
    SidebarHeaderView full("Full", Project::Icon::folder, Project::Colour::graphite, id(102), 2, std::nullopt);
    EXPECT_EQ(gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(full.gobj())), GTK_ACCESSIBLE_ROLE_BUTTON);
    SidebarRowView row(single(1, "build"));
    EXPECT_EQ(gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(row.gobj())), GTK_ACCESSIBLE_ROLE_ROW);
}

TEST_F(SidebarLinesWindowTests, TheMarkDrawsTheWaitingDotAndTheRingByPhase) {
    SessionStateMark mark;
    showList(14, {&mark});
    EXPECT_EQ(mark.get_width(), 14);
    EXPECT_EQ(mark.get_height(), 14);
    EXPECT_EQ(Picture::of(mark).alpha(7, 7), 0) << "idle draws nothing";

    mark.setState(SessionState::waiting);
    // Compared at once, without settling, because the counter is about redraws asked for by
    // setPhase itself.
    const long before = mark.redraws();
    mark.setPhase(3);
    EXPECT_EQ(mark.redraws(), before) << "a waiting mark ignores its phase";
    settle();
    // The bytes of a pixel run blue, green, red, alpha, which is why index 0 is held against the
    // accent's blue and index 2 against its red.
    const auto middle = Picture::of(mark).at(7, 7);
    const Gdk::RGBA accent = DropBorderView::accent();
    EXPECT_EQ(middle[3], 255);
    EXPECT_NEAR(middle[0], std::lround(accent.get_blue() * 255), 2);
    EXPECT_NEAR(middle[2], std::lround(accent.get_red() * 255), 2);

    mark.setState(SessionState::working);
    // Lit place, its two neighbours, and a place that stays dark.
    struct Case {
        int phase;
        int lit, trailA, trailB, dark;
    };
    // The ring has six places and the phase wraps around. Phase 5 lights place 5 with neighbours 4
    // and 0, and the place opposite, (5 + 3) % 6 = 2, stays dark. Phase 6 looks just like phase 0.
    for (const Case c : {Case{0, 0, 5, 1, 3}, Case{5, 5, 4, 0, 2}, Case{6, 0, 5, 1, 3}}) {
        SCOPED_TRACE(c.phase);
        mark.setPhase(c.phase);
        settle();
        const Picture picture = Picture::of(mark);
        const auto probe = [&](int place) {
            const Point centre = SessionStateMark::ringCentre(place, 14, 14);
            return picture.alpha(centre.x, centre.y);
        };
        EXPECT_GT(probe(c.lit), probe(c.trailA));
        EXPECT_GT(probe(c.trailA), 0);
        EXPECT_EQ(probe(c.trailA), probe(c.trailB));
        EXPECT_EQ(probe(c.dark), 0);
    }
    // The top row of the ring stands above the middle, y growing downward.
    EXPECT_LT(SessionStateMark::ringCentre(0, 14, 14).y, 7);
}

TEST_F(SidebarLinesWindowTests, ThePayloadReadsBackWhatWasCarried) {
    const auto readBack = [](const Glib::RefPtr<Gdk::ContentProvider>& content) {
        // The outer optional says that the callback has run, the inner one what it brought, so an
        // answer of nothing still ends the wait.
        std::optional<std::optional<SidebarDragging::Carried>> got;
        SidebarDragging::read(content, [&](std::optional<SidebarDragging::Carried> carried) { got = carried; });
        EXPECT_TRUE(spinUntil([&] { return got.has_value(); }, 2s));
        // A timeout and an empty payload both return nothing; the expectation above tells them
        // apart.
        return got.value_or(std::nullopt);
    };
    const auto session = SidebarDragging::Carried::session(id(1));
    const auto project = SidebarDragging::Carried::project(id(101));
    EXPECT_EQ(readBack(SidebarDragging::item(session)), session);
    EXPECT_EQ(readBack(SidebarDragging::item(project)), project);
    EXPECT_TRUE(SidebarDragging::item(session)->ref_formats()->contain_mime_type("app.lumvane.Lumvane.session"));

    const auto text = [](const std::string& type, const std::string& value) {
        return Gdk::ContentProvider::create(type, Glib::Bytes::create(value.data(), value.size()));
    };
    // The session type is offered first but does not parse, so the reader has to go on to the
    // project.
    std::vector<Glib::RefPtr<Gdk::ContentProvider>> both{text(SidebarDragging::sessionType(), "not a uuid"),
                                                        text(SidebarDragging::projectType(), id(101).uuidString())};
    EXPECT_EQ(readBack(Gdk::ContentProvider::create(both)), project) << "a bad session falls through";
    both[0] = text(SidebarDragging::sessionType(), id(1).uuidString());
    EXPECT_EQ(readBack(Gdk::ContentProvider::create(both)), session) << "the session wins";
    // A valid identifier under a foreign type must not be taken for a session.
    EXPECT_EQ(readBack(text("text/plain", id(1).uuidString())), std::nullopt);
    EXPECT_EQ(id(1).uuidString().size(), 36u);
}

TEST_F(SidebarLinesWindowTests, TheRampIsOnePixelWideAndFadesDownward) {
    // Rounding 0.4 up would give one row, but a fade needs a first and a last, so the height never
    // falls below 2. The taller one shows the rounding: 30.2 becomes 31.
    const auto small = SidebarHeaderBlurView::ramp(0.4);
    EXPECT_EQ(small->get_width(), 1);
    EXPECT_EQ(small->get_height(), 2);
    const auto tall = SidebarHeaderBlurView::ramp(30.2);
    EXPECT_EQ(tall->get_height(), 31);
    // One pixel of four bytes per row, so the stride is 4 and the alpha of a row sits at row * 4 +
    // 3.
    std::vector<guint8> pixels(31 * 4);
    gdk_texture_download(tall->gobj(), pixels.data(), 4);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(pixels[30 * 4 + 3], 0);
    // Row 15 is halfway between 0 and 30. A straight fade would be near 128 there; 64 is a quarter
    // of 255, so the ramp falls faster at the top.
    EXPECT_NEAR(pixels[15 * 4 + 3], 64, 1);
    for (std::size_t row = 1; row < 31; ++row)
        EXPECT_LE(pixels[row * 4 + 3], pixels[(row - 1) * 4 + 3]);
}

TEST_F(SidebarLinesWindowTests, TheWholeListAsTheUserSeesIt) {
    for (const int percent : {100, 150}) {
        InterfaceSize::shared().set(InterfaceScale{percent});
        const Keymap keymap = Keymap::standard();
        SidebarHeaderView open("Lumvane", Project::Icon::terminal, Project::Colour::blue, id(101), 6,
                               keymap[Action::newSession]);
        SidebarRowView one(single(1, "build"));
        SidebarRowView three(joined({{2, "api server"}, {3, "web client"}, {4, "docs"}}, 3));
        SidebarRowView waiting(single(5, "waiting for you"));
        SidebarRowView working(single(6, "working hard"));
        SidebarRowView detached(single(7, "detached"));
        SidebarRowView longOne(single(8, longTitle));
        SidebarHeaderView shut("Website", Project::Icon::globe, Project::Colour::orange, id(102), 4,
                               keymap[Action::newSession]);
        SidebarHeaderView empty("Notes", Project::Icon::book, Project::Colour::green, id(103), 0,
                                keymap[Action::newSession]);
        SidebarNewSessionLine newLine(keymap[Action::newSession]);
        SidebarHeaderView heading("No projects", Project::Icon::folder, Project::Colour::graphite, std::nullopt, 0,
                                  std::nullopt);
        std::vector<SidebarRowView*> rows{&one, &three, &waiting, &working, &detached, &longOne};
        for (std::size_t at = 0; at < rows.size(); ++at) {
            rows[at]->setAge(std::to_string(at + 1) + "m");
            // Not every position need have a binding; a line without one keeps no chord.
            if (const auto binding = keymap.bindingSelectingSessionAt(static_cast<int>(at + 1)))
                rows[at]->setChord(KeyboardLabels::current().text(binding->second), "Session");
        }
        waiting.state(readingOf(waiting.line(), SessionState::waiting), 0);
        working.state(readingOf(working.line(), SessionState::working), 2);
        detached.setDetached(true);
        three.setCurrent(true);
        shut.setOpen(false);
        // Seven is the position after the six lines shown above, so the held chord does not repeat
        // one of theirs.
        shut.setHeld(HeldSelection{id(9), "hidden", keymap.bindingSelectingSessionAt(7)});
        for (const double width : {180.0, 298.0, 400.0}) {
            showList(width, {&open, &one, &three, &waiting, &working, &detached, &longOne, &shut, &empty, &newLine,
                             &heading});
            settle();
            shoot("sidebar-lines-" + std::to_string(percent) + "-" + std::to_string(static_cast<int>(width)));
            EXPECT_TRUE(shut.showsHeld());
            EXPECT_EQ(newLine.get_height(), static_cast<int>(InterfaceScale{percent}.scaled(26)));
            // closeList and not TearDown, since the latter would also reset the scale while the
            // same views still have other widths to go through.
            closeList();
        }
    }
}

} // namespace
} // namespace lumvane
