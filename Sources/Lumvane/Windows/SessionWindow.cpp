/*
 * Builds a window around a pane container and keeps its title, strip insets and panes in step with
 * the session list. The owner's callbacks are public members set after construction, so each is
 * tested when it is due. Fresh lists reach `read` directly, or through `readSoon`, whose coalescer
 * calls `read` with whatever `latestList` returns then. The destructor cuts the backdrop's
 * callback and blanks the panes before the members go.
 */
#include "Lumvane/Windows/SessionWindow.h"

#include <algorithm>
#include <unordered_set>

#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

SessionWindow::SessionWindow(std::uint64_t id, Uuid workspace, Size frame, Size smallest)
    : id(id), workspace(workspace), pane_(Keymap::standard(), true), reading_(window_, [this] {
          if (latestList)
              read(latestList());
      }) {
    pane_.setHost(WindowRound::Window::session(id));
    pane_.setStripLeading(stripLeading);
    pane_.set_hexpand(true);
    pane_.set_vexpand(true);
    auto& backdrop = WindowBackdrop::install(window_, pane_);
    fullScreen_ = std::make_unique<MainWindow::FullScreenPresentation>(
        window_, std::vector<Gtk::Widget*>{&backdrop.buttons(), &backdrop.trailingButtons()});
    // The last strip's split buttons stay clear of the trailing window buttons.
    backdrop.controlsMoved = [this, &backdrop] { pane_.setTitleBarRoom(0, backdrop.trailingRoom()); };
    // Run once by hand, so the strip has its trailing room before the controls first move.
    backdrop.controlsMoved();
    window_.set_hide_on_close(true);
    window_.set_default_size(static_cast<int>(frame.width), static_cast<int>(frame.height));
    // Our title band (the window buttons with their margin) takes no room of its own, so the
    // smallest content grows by its height.
    const double band = std::max(ManualLayout::fitting(backdrop.buttons()).height,
                                 ManualLayout::fitting(backdrop.trailingButtons()).height) +
                        2 * WindowBackdrop::buttonsTop;
    backdrop.titleBand = band;
    window_.set_size_request(static_cast<int>(smallest.width), static_cast<int>(smallest.height + band));
    // Connected ahead of GTK's own handler. Returning false lets the close go on, and with
    // hide-on-close set GTK then hides the window instead of destroying it.
    window_.signal_close_request().connect(
        [this] {
            if (onClose)
                onClose(this->id);
            return false;
        },
        false);
    // The property changes on losing activity too; only gaining it is reported.
    window_.property_is_active().signal_changed().connect([this] {
        if (window_.is_active() && onKey)
            onKey(this->id);
    });
    window_.property_fullscreened().signal_changed().connect([this] { fullScreenChanged(); });
}

SessionWindow::~SessionWindow() {
    // The callback uses `pane_`, which is destroyed before `window_`, so it must not run from here
    // on.
    if (auto* backdrop = WindowBackdrop::of(&window_))
        backdrop->controlsMoved = nullptr;
    blank();
}

void SessionWindow::fullScreenChanged() {
    pane_.setStripLeading(window_.is_fullscreen() ? fullScreenStripLeading : stripLeading);
}

void SessionWindow::blank() {
    if (JoinedPaneView* joined = pane_.joined())
        joined->release();
    pane_.away(false, 1);
}

void SessionWindow::refreshKeyLabels() {
    pane_.refreshKeyLabels();
    if (latestList)
        read(latestList());
    if (JoinedPaneView* joined = pane_.joined())
        joined->refreshButtons();
}

void SessionWindow::attachMenus(MenuBar& menuBar) {
    menus_ = std::make_unique<ContextMenus>(menuBar);
    menus_->attach(pane_, ContextMenu::Surface::pane);
}

// Until the panes are first laid out they have no frames, and the tree's order stands in for theirs.
void SessionWindow::read(const SessionList& list) {
    JoinedPaneView* joined = pane_.joined();
    if (joined == nullptr)
        return;
    const auto& frames = joined->frames();
    // Before the first layout nothing is pruned or refreshed; only the title is set.
    if (frames) {
        const auto& order = frames->order();
        joined->prune(std::unordered_set<Uuid>(order.begin(), order.end()));
        joined->refresh(list);
    }
    const std::vector<Uuid> order =
        frames ? frames->order() : joined->tree() ? joined->tree()->panes() : std::vector<Uuid>();
    // `front()` needs a non-empty order; with no panes or no title the window's title becomes
    // empty.
    const auto title = order.empty() ? std::nullopt : list.windowTitleOf(order.front());
    window_.set_title(title.value_or(""));
}

void SessionWindow::readSoon() { reading_.request(); }

// A divider needs two panes: a tree of one answers false, as does a hidden or missing joined view.
bool SessionWindow::canAdjustPaneDividers() const {
    const JoinedPaneView* joined = pane_.joined();
    return joined != nullptr && joined->get_visible() && joined->tree() && joined->tree()->panes().size() > 1;
}

} // namespace lumvane
