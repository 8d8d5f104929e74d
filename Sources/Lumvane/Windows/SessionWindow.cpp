#include "Lumvane/Windows/SessionWindow.h"

#include <unordered_set>

#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

SessionWindow::SessionWindow(std::uint64_t id, Uuid workspace, Size frame, Size smallest)
    : id(id), workspace(workspace), panes_(Keymap::standard()), reading_(window_, [this] {
          if (latestList)
              read(latestList());
      }) {
    panes_.ownWindow = true;
    panes_.firstStripLeading = stripLeading;
    panes_.set_hexpand(true);
    panes_.set_vexpand(true);
    auto& backdrop = WindowBackdrop::install(window_, panes_);
    fullScreen_ = std::make_unique<MainWindow::FullScreenPresentation>(window_, std::vector<Gtk::Widget*>{&backdrop.buttons()});
    window_.set_hide_on_close(true);
    window_.set_default_size(static_cast<int>(frame.width), static_cast<int>(frame.height));
    // Our title band (the window buttons with their margin) takes no room of its own, so the
    // smallest content grows by its height.
    const double band = ManualLayout::fitting(backdrop.buttons()).height + 2 * WindowBackdrop::buttonsTop;
    backdrop.titleBand = band;
    window_.set_size_request(static_cast<int>(smallest.width), static_cast<int>(smallest.height + band));
    window_.signal_close_request().connect(
        [this] {
            if (onClose)
                onClose(this->id);
            return false;
        },
        false);
    window_.property_is_active().signal_changed().connect([this] {
        if (window_.is_active() && onKey)
            onKey(this->id);
    });
    window_.property_fullscreened().signal_changed().connect([this] { fullScreenChanged(); });
}

SessionWindow::~SessionWindow() { panes_.release(); }

void SessionWindow::fullScreenChanged() {
    panes_.firstStripLeading = window_.is_fullscreen() ? fullScreenStripLeading : stripLeading;
    panes_.queue_allocate();
}

void SessionWindow::read(const SessionList& list) {
    const auto& frames = panes_.frames();
    if (!frames)
        return;
    const auto& order = frames->order();
    panes_.prune(std::unordered_set<Uuid>(order.begin(), order.end()));
    panes_.refresh(list);
    const auto title = order.empty() ? std::nullopt : list.windowTitleOf(order.front());
    window_.set_title(title.value_or(""));
}

void SessionWindow::readSoon() { reading_.request(); }

bool SessionWindow::canAdjustPaneDividers() const {
    const auto& tree = panes_.tree();
    return panes_.get_visible() && tree && tree->panes().size() > 1;
}

} // namespace lumvane
