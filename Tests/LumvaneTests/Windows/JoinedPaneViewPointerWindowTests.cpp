// Presses and drags of the real pointer (xdotool) in the joined view's panes, over real shells: a
// press that only has to choose its pane never reaches the emulator, any other one does.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdk.h>
#include <gtkmm/dragsource.h>
#include <gtkmm/label.h>

#include "Support/FileContents.h"
#include "Support/JoinedPaneFixture.h"
#include "Support/ScreenPointer.h"
#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::xdotool;
namespace t = lumvane::testing;

class JoinedPaneViewPointerWindowTests : public t::JoinedPaneFixture {
protected:
    void SetUp() override {
        JoinedPaneFixture::SetUp();
        view_->onChoose = [this](const Uuid& pane) { chosen_.push_back(pane); };
        showAndSettle(threePanes());
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }));
        for (int index : {0, 1, 2}) {
            terminal(index).send("clear; printf 'words to select in this pane'\n");
            ASSERT_TRUE(spinUntil([&] { return firstRow(index).find("pane") != std::string::npos; }))
                << terminal(index).screenText();
        }
    }

    std::string firstRow(int index) {
        const std::string screen = terminal(index).screenText();
        return screen.substr(0, screen.find('\n'));
    }

    // A left drag along the first row of the terminal's grid, from the third cell to the fifteenth.
    void dragAcross(int index) {
        auto& view = terminal(index);
        const auto cell = view.cellSize();
        const auto at = [&](int column) {
            return t::onScreen(*window_, view, column * cell.width + cell.width / 2.0, cell.height / 2.0);
        };
        xdotool("mousemove " + at(2) + " mousedown 1 mousemove " + at(8) + " sleep 0.1 mousemove " + at(14) +
                " mouseup 1");
    }

    std::vector<Uuid> chosen_;
};

// Tree focus on pane 1 throughout; the table varies the list's selection, which terminal holds the
// keys and which pane is dragged in.
TEST_F(JoinedPaneViewPointerWindowTests, APressThatChoosesItsPaneNeverSelectsText) {
    struct Case {
        const char* name;
        std::optional<SidebarSelection> standing;
        int keys;    // the terminal that holds the keyboard
        int dragged; // the terminal dragged across
        bool chooses;
    };
    const Case cases[] = {
        {"an unfocused pane", SidebarSelection::session(t::id(1)), 0, 1, true},
        {"the focused pane, its keys and the selection on it", SidebarSelection::session(t::id(1)), 0, 0, false},
        {"the focused pane with the selection on its project", SidebarSelection::project(t::id(90)), 0, 0, true},
        {"the focused pane while another terminal holds the keys", SidebarSelection::session(t::id(1)), 2, 0, true},
        {"the focused pane with nothing selected", std::nullopt, 0, 0, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        for (int index : {0, 1, 2})
            terminal(index).clearFind(); // drops any selection
        view_->standing(each.standing);
        terminal(each.keys).focusTerminal();
        ASSERT_TRUE(spinUntil([&] { return terminal(each.keys).hasTerminalFocus(); }));
        chosen_.clear();

        dragAcross(each.dragged);
        if (each.chooses) {
            ASSERT_TRUE(spinUntil([&] { return !chosen_.empty(); }));
            spinFor(200ms);
            EXPECT_EQ(chosen_, std::vector<Uuid>{t::id(static_cast<std::uint8_t>(each.dragged + 1))});
            EXPECT_EQ(terminal(each.dragged).selectionText(), "");
        } else {
            EXPECT_TRUE(spinUntil([&] { return !terminal(each.dragged).selectionText().empty(); }));
            EXPECT_TRUE(chosen_.empty());
            EXPECT_NE(firstRow(each.dragged).find(terminal(each.dragged).selectionText()), std::string::npos);
        }
    }
}

// A press on a pane's strip, above its terminal, chooses the pane whatever the focus.
TEST_F(JoinedPaneViewPointerWindowTests, APressOnAPaneStripChoosesItsPane) {
    view_->standing(SidebarSelection::session(t::id(1)));
    terminal(0).focusTerminal();
    ASSERT_TRUE(spinUntil([&] { return terminal(0).hasTerminalFocus(); }));
    for (std::uint8_t number : {3, 1}) {
        chosen_.clear();
        const Rect pane = view_->frames()->panes().at(t::id(number));
        xdotool("mousemove " + t::onScreen(*window_, *view_, pane.x + pane.width / 2, pane.y + 25) + " click 1");
        ASSERT_TRUE(spinUntil([&] { return !chosen_.empty(); })) << int(number);
        EXPECT_EQ(chosen_, std::vector<Uuid>{t::id(number)});
    }
}

// A window of ours at the screen's origin, over the corner of the panes' window, whose label drags
// two files as a file manager would.
class FileSource {
public:
    explicit FileSource(const std::vector<std::filesystem::path>& paths) {
        GSList* files = nullptr;
        for (auto path = paths.rbegin(); path != paths.rend(); ++path)
            files = g_slist_prepend(files, g_file_new_for_path(path->c_str()));
        GdkFileList* list = gdk_file_list_new_from_list(files);
        g_slist_free_full(files, g_object_unref);
        GValue value = G_VALUE_INIT;
        g_value_init(&value, GDK_TYPE_FILE_LIST);
        g_value_take_boxed(&value, list);
        content_ = Glib::wrap(gdk_content_provider_new_for_value(&value));
        g_value_unset(&value);
        auto source = Gtk::DragSource::create();
        source->set_actions(Gdk::DragAction::COPY);
        source->signal_prepare().connect([this](double, double) { return content_; }, false);
        label_.add_controller(source);
        window_.set_default_size(120, 60);
        window_.set_child(label_);
        window_.present();
    }
    ~FileSource() { window_.destroy(); }
    bool shown() const { return label_.get_mapped(); }

private:
    Glib::RefPtr<Gdk::ContentProvider> content_;
    Gtk::Label label_{"files"};
    Gtk::Window window_;
};

// Files dragged from another window onto the panes: while the drag moves, only the pane it would
// land on shows its border, none over a gutter; the drop chooses that pane, then types the files'
// paths, quoted for the shell, into its program.
TEST_F(JoinedPaneViewPointerWindowTests, FilesDraggedOntoAPaneTypeTheirPathsAfterChoosingIt) {
    const auto spaced = folder_.path() / "a file.txt";
    const auto plain = folder_.path() / "plain.txt";
    for (const auto& path : {spaced, plain})
        std::ofstream(path) << "x";
    const auto typed = folder_.path() / "typed";
    terminal(1).send("stty raw -echo; cat > " + typed.string() + "\n");
    spinFor(300ms);
    FileSource source({spaced, plain});
    ASSERT_TRUE(spinUntil([&] { return source.shown(); }));
    spinFor(100ms);

    const PaneFrames& frames = *view_->frames();
    const Rect second = frames.panes().at(t::id(2));
    const Rect first = frames.panes().at(t::id(1));
    const auto over = [&](double x, double y) { return t::onScreen(*window_, *view_, x, y); };
    const auto bordered = [&] {
        std::vector<Uuid> shown;
        for (std::uint8_t number : {1, 2, 3})
            if (view_->leaf(t::id(number))->drop.get_visible())
                shown.push_back(t::id(number));
        return shown;
    };
    // Each move waits for the main loop: the drag is ours, run by this process's loop.
    const auto move = [](const std::string& to) {
        xdotool("mousemove " + to);
        spinFor(100ms);
    };
    xdotool("mousemove 60 30 mousedown 1");
    spinFor(100ms);
    for (const char* step : {"70 40", "90 60", "200 200"})
        move(step);
    move(over(second.x + 60, second.y + 120));
    ASSERT_TRUE(spinUntil([&] { return bordered() == t::ids({2}); })) << bordered().size();
    move(over(first.maxX() + 4, first.y + 120));
    EXPECT_TRUE(spinUntil([&] { return bordered().empty(); }));
    move(over(second.x + 80, second.y + 140));
    ASSERT_TRUE(spinUntil([&] { return bordered() == t::ids({2}); }));
    xdotool("mouseup 1");

    const std::string expected = "'" + spaced.string() + "' " + plain.string() + " ";
    ASSERT_TRUE(spinUntil([&] { return t::contents(typed).size() >= expected.size(); })) << t::contents(typed);
    EXPECT_EQ(t::contents(typed), expected);
    EXPECT_EQ(chosen_, t::ids({2}));
    EXPECT_TRUE(bordered().empty());
}

} // namespace
} // namespace lumvane
