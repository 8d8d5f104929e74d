#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include "Lumvane/Sheets/MapScrollView.h"
#include "Lumvane/Sheets/MapSheet.h"
#include "Lumvane/Sheets/MapTextMeasure.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Commands/MapScroll.h"
#include "LumvaneCore/Commands/ShortcutHelp.h"

namespace lumvane {

// The tint over the whole window under the shortcut map's card. It never takes the pointer, so
// clicks beside the card reach the window's own views; it reports every size it is given.
class MapBackdrop : public Gtk::Widget {
public:
    MapBackdrop();
    std::function<void(int width, int height)> allocated;

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
};

// The floating card, centred on its window: its own shadow, the face's fill, a rim of one device
// pixel and rounded corners that clip the body above and the foot along its bottom edge. It takes
// clicks and the wheel, and asks for exactly the size it was built at.
class MapCard : public ManualLayout {
public:
    MapCard();

    // What the card shows: the body over its document, and the foot when there is one.
    struct Content {
        std::unique_ptr<MapSheet> document;
        std::unique_ptr<MapScrollView> body;
        std::unique_ptr<MapSheet> foot;
        Size size;
    };

    ~MapCard() override;
    // Replaces what the card held.
    void hold(Content content);
    MapScrollView* body() const { return content_.body.get(); }
    MapSheet* foot() const { return content_.foot.get(); }
    Size size() const { return content_.size; }

    static constexpr double radius = 18;      // not scaled
    static constexpr double shadowBlur = 14;  // not scaled
    static constexpr double shadowDrop = 10;  // not scaled

protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void release();

    Content content_;
};

// The shortcut map: a backdrop over a window and the card over it, both children of that window's
// root overlay. It draws one content, given by its owner, and builds its card only when the
// content, the room (the window less 24 each way) or the interface size changed; a change of
// palette repaints the card in place. It takes no keyboard input of its own: its owner hands it
// the reading keys' steps. Main thread only.
class ShortcutHelpOverlay {
public:
    explicit ShortcutHelpOverlay(ShortcutHelp drawn);
    ~ShortcutHelpOverlay();
    ShortcutHelpOverlay(const ShortcutHelpOverlay&) = delete;
    ShortcutHelpOverlay& operator=(const ShortcutHelpOverlay&) = delete;

    // Moves the map into the window's root overlay, shown or hidden as it was; nothing for a
    // window without one.
    void moveInto(Gtk::Window& window);
    Gtk::Window* host() const;

    // New content rebuilds a visible card at once; equal content changes nothing.
    void show(const ShortcutHelp& help);
    void reveal(bool shown);
    void scroll(MapScroll step);

    bool isVisible() const { return visible_; }
    const ShortcutHelp& drawn() const { return drawn_; }
    // How many times the card was built.
    long builds() const { return builds_; }
    MapBackdrop& backdrop() { return backdrop_; }
    MapCard& card() { return card_; }

    static constexpr double roomInset = 24;
    static constexpr double pageOverlap = 10;

private:
    void place();
    void allocated(int width, int height);
    void build(Size room);
    void leaveHost();

    MapTextMeasure measure_;
    ShortcutHelp drawn_;
    MapBackdrop backdrop_;
    MapCard card_;
    WeakWidget<Gtk::Overlay> host_;
    std::optional<Size> laidOutFor_;
    bool visible_ = false;
    long builds_ = 0;
    sigc::connection replace_;
};

} // namespace lumvane
