#pragma once

#include <functional>
#include <optional>

#include <gtkmm/label.h>
#include <pangomm/layout.h>

#include "Lumvane/Windows/ManualLayout.h"
#include "Lumvane/Windows/PaneSplitButton.h"
#include "LumvaneCore/Panes/PaneStrip.h"

namespace lumvane {

// The 50-point band across a pane card's top: the pane's title after room for the sidebar toggle,
// its folder at the right when that differs from the title (shortened from its start before the
// title gives way, and dropped before the title is), and the split buttons at the right end, where
// an open find bar stands instead. The band itself takes no click: only its buttons and the find
// bar do, everything else reaches the views below.
class PaneStripView : public ManualLayout {
public:
    static constexpr double height = 50;
    // A terminal narrower than this keeps only the find bar in its strip.
    static constexpr double titledWidth = 520;

    PaneStripView();

    void show(const std::optional<PaneStrip>& strip);
    // The pane's find bar while open, or none.
    void setFindBar(Gtk::Widget* bar);
    // Lays the strip out again in its frame at once. A strip changed while its owner allocates must
    // not wait for a queued allocation: GTK draws nothing of a widget whose allocation is pending,
    // and the owner's next pass would queue it again.
    void layoutAtOnce();
    void setOffersSplits(bool offers);
    void setAnswer(std::function<TreeAct::Answer(Action)> answer);
    void setOnSplit(std::function<void(Action)> split);
    void setCoveredByTheList(Rect covered);
    void setFocused(bool focused);
    void setTerminalWidth(double width);
    void setLeading(double leading);
    void setFollowsTheToggle(bool follows);
    // Room kept clear for the window's title-bar controls standing over the strip: after the
    // leading (the title moves along) and at the right end (the buttons and the folder move in).
    void setTitleBarRoom(double leading, double trailing);
    double leading() const { return leading_; }
    double titleStart() const { return leading_ + titleBarLeading_; }
    double titleBarTrailing() const { return titleBarTrailing_; }
    // The text line's height in a strip that follows the toggle: the toggle's centre.
    static double toggleLine();
    double terminalWidth() const { return terminalWidth_; }

    // The parts, for the owner and its tests.
    const Gtk::Label& title() const { return name_; }
    const Gtk::Label& folder() const { return folder_; }
    PaneSplitButton& right() { return right_; }
    PaneSplitButton& down() { return down_; }

protected:
    bool contains_vfunc(double x, double y) const override;
    void layout(double width, double height) override;

private:
    void scale();
    void updateButtons();
    double leadingWithToggle() const;
    double textWidth(Gtk::Label& label, const std::string& text);
    void layoutFolder(double width, double line, double& end);
    void layoutTitle(double line, double end);

    Gtk::Label name_;
    Gtk::Label folder_;
    PaneSplitButton right_{PaneTree::Direction::right};
    PaneSplitButton down_{PaneTree::Direction::down};
    Glib::RefPtr<Pango::Layout> ruler_; // measures folder texts in the folder's font
    Gtk::Widget* findBar_ = nullptr;
    std::optional<PaneStrip> showing_;
    double terminalWidth_ = 0;
    bool isFocused_ = true;
    bool offersSplits_ = false;
    bool followsTheToggle_ = true;
    double leading_ = 0;
    double titleBarLeading_ = 0;
    double titleBarTrailing_ = 0;
};

} // namespace lumvane
