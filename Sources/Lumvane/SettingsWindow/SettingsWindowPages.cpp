// The settings window's views: how they are built once, sized for the interface size, laid out by
// hand and drawn from what the controller decided.

#include <algorithm>

#include <gdk/gdk.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/SettingsWindow/SettingsWindow.h"
#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "Lumvane/Shell/PaletteColours.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Commands/CommandCatalog.h"
#include "LumvaneCore/State/InformationList.h"
#include "LumvaneCore/State/SettingsPlacement.h"

// Xlib's macros clash with the C++ wrappers' names: its header comes after theirs.
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

namespace lumvane {

namespace {

// The title band at the top stays this high at every interface size.
constexpr double band = 52;


// The rounded card on the Appearance page with two lines of terminal text in the shown family and
// size. It only illustrates, so assistive tools pass over it.
class SampleCard : public Gtk::Widget {
public:
    // The card's frame is scaled(64) high whatever the text size, so text larger than that is
    // clipped at the card's edge instead of running over the controls below.
    SampleCard() {
        set_overflow(Gtk::Overflow::HIDDEN);
        gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
        DisplaySettings::shared().redraws(*this);
    }

    // Queues a redraw and no new layout: the card's frame comes from layoutAppearance and does not
    // depend on the face.
    void showFace(const Pango::FontDescription& face) {
        face_ = face;
        queue_draw();
    }
    const Pango::FontDescription& face() const { return face_; }

protected:
    // Reads the palette and builds the text layout anew at each draw, so nothing cached can go
    // stale. The two lines are centred as one block: in a card 64 high, text 34 high starts at 15.
    // Text taller than the card gets a negative start and loses the same amount at top and bottom.
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override {
        const SurfacePalette& palette = DisplaySettings::shared().palette();
        const Rect card{0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())};
        Surfaces::fill(snapshot, PaletteColours::rgba(palette.paneFill), card, 10);
        auto text = create_pango_layout(std::string(SettingsWindow::samplePrompt) + "\n" +
                                        SettingsWindow::sampleResult);
        text->set_font_description(face_);
        int width = 0, height = 0;
        text->get_pixel_size(width, height);
        const graphene_point_t origin{static_cast<float>(scaled(12)), static_cast<float>((card.height - height) / 2)};
        // append_layout draws at the current origin, so the origin is moved to the text's corner.
        // The restore undoes that move for whatever is drawn after it.
        gtk_snapshot_save(snapshot->gobj());
        gtk_snapshot_translate(snapshot->gobj(), &origin);
        snapshot->append_layout(text, PaletteColours::rgba(palette.paneText));
        gtk_snapshot_restore(snapshot->gobj());
    }

private:
    // A usable face before the first redrawAppearance: no chosen family and the actual text size.
    Pango::FontDescription face_ = TerminalFonts::font(std::nullopt, TerminalTextSize::actual);
};

void hideFromAssistiveTools(Gtk::Widget& view) {
    gtk_accessible_update_state(GTK_ACCESSIBLE(view.gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
}

// Wrapping makes a label's height depend on its width, so the page layouts measure these labels
// with the width they will get. WORD_CHAR also breaks inside a word too long for a line, and the
// zero alignments start the text at the top left of its frame.
void wrapping(Gtk::Label& label) {
    label.set_wrap(true);
    label.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    label.set_xalign(0);
    label.set_yalign(0);
}

// Gives nothing when the list is absent or not an object, when the key is missing, or when its
// value is not a string; a number is not converted.
std::optional<std::string> informationText(const char* key) {
    const auto& information = InformationList::main();
    if (!information || !information->is_object())
        return std::nullopt;
    const auto found = information->find(key);
    return found != information->end() && found->is_string() ? std::optional(found->get<std::string>())
                                                              : std::nullopt;
}

// Pass a width for a wrapping label, to get the height it needs at that width; leave it out for a
// view placed at its natural size.
Size fitting(const Gtk::Widget& view, std::optional<double> width = std::nullopt) {
    return ManualLayout::fitting(view, width);
}

// A view of a row `scaled(36)` high at y, placed with its natural size so its middle is the row's.
Rect centredInRow(const Gtk::Widget& view, double x, double y) {
    // With scaled(36) equal to 36, a label 16 high in the row at y = 6 lands at 6 + 10 = 16. A
    // view taller than the row sticks out equally above and below.
    const Size size = fitting(view);
    return {x, y + (scaled(36) - size.height) / 2, size.width, size.height};
}

// The monitor's area for windows: the work area on X11, its whole geometry elsewhere.
Rect workArea(GdkMonitor* monitor) {
    GdkRectangle area{};
#ifdef GDK_WINDOWING_X11
    // A build with X11 support can still run on another backend, so the monitor's type is tested
    // at run time. The else before #endif takes the geometry call as its branch; without X11 that
    // call stands alone and is unconditional.
    if (GDK_IS_X11_MONITOR(monitor))
        gdk_x11_monitor_get_workarea(monitor, &area);
    else
#endif
        gdk_monitor_get_geometry(monitor, &area);
    return {static_cast<double>(area.x), static_cast<double>(area.y), static_cast<double>(area.width),
            static_cast<double>(area.height)};
}

// Null for no window, for one that has no surface yet because it is not realized, and when the
// display names no monitor for the surface. fit relies on this to move on to its next choice.
GdkMonitor* monitorOf(Gtk::Window* window) {
    GdkSurface* surface = window ? window->get_surface() ? window->get_surface()->gobj() : nullptr : nullptr;
    if (surface != nullptr)
        if (GdkMonitor* monitor = gdk_display_get_monitor_at_surface(gdk_surface_get_display(surface), surface))
            return monitor;
    return nullptr;
}

// The last resort of fit, when neither window is on a known monitor. It is null without a display
// or with an empty monitor list.
GdkMonitor* firstMonitor() {
    GdkDisplay* display = gdk_display_get_default();
    GListModel* monitors = display ? gdk_display_get_monitors(display) : nullptr;
    if (monitors == nullptr || g_list_model_get_n_items(monitors) == 0)
        return nullptr;
    auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, 0));
    g_object_unref(monitor); // the display keeps it
    return monitor;
}

} // namespace

// Building ----------------------------------------------------------------------------------------

void SettingsWindow::buildContent() {
    set_title("Settings");
    // The user cannot drag the edges, so the size comes from what fit requests.
    set_resizable(false);
    set_hide_on_close(true);
    add_css_class("lumvane-settings");
    // An empty, hidden title bar keeps GTK from putting its own above the content; band_ and
    // controls_ do that work inside root_. It has to be set before the window is realized.
    auto* titlebar = Gtk::make_managed<Gtk::Box>();
    titlebar->set_visible(false);
    set_titlebar(*titlebar);
    DisplaySettings::shared().paint(*this, [](SettingsWindow&) { paintGround(); });

    // The names before the colon go at the start side, those after it at the end. A fixed layout
    // gives a lone close button whatever the desktop's own setting is.
    controls_.set_decoration_layout(controlsLayout);
    heading_.set_xalign(0);
    // The heading lies over the band. Letting the pointer pass through it means a drag that begins
    // on the heading still moves the window.
    heading_.set_can_target(false);
    // No horizontal scrolling: the document is made exactly as wide as the page. A page taller
    // than the space between band and foot scrolls vertically.
    scroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroll_.set_overlay_scrolling(true);
    scroll_.set_has_frame(false);
    scroll_.set_child(document_);
    foot_.set_valign(Gtk::Align::CENTER);
    for (Gtk::Widget* view : std::initializer_list<Gtk::Widget*>{&band_, &controls_, &heading_, &list_, &column_,
                                                                 &scroll_, &footLine_, &foot_})
        root_.add(*view);
    root_.onLayout = [this](double width, double height) { layoutWindow(width, height); };
    set_child(root_);

    buildAppearancePage();
    buildNotificationsPage();
    buildUpdatesPage();
    for (ManualLayout* page : {&appearance_, &notifications_, &updates_})
        document_.add(*page);
    // The pages share one spot in the document, and the visible one fills it. pageHeight_ belongs
    // to the section shown at the last layoutPage, so a change of section needs layoutPage again.
    document_.onLayout = [this](double width, double) {
        for (ManualLayout* page : {&appearance_, &notifications_, &updates_})
            if (page->get_visible())
                ManualLayout::place(*page, {0, 0, width, pageHeight_});
    };
}

void SettingsWindow::buildAppearancePage() {
    // SampleCard is known in this source file alone, so the header holds it as a plain Gtk::Widget
    // and the drawing code casts it back. It is added to the page before the move, which leaves
    // the widget's address unchanged.
    auto sample = std::make_unique<SampleCard>();
    for (Gtk::Widget* view : std::initializer_list<Gtk::Widget*>{sample.get(), &fontLabel_, &sizeLabel_, &scaleLabel_,
                                                                 &picker_, &fontNote_, &stepper_, &chords_,
                                                                 &scaleControl_, &scaleNote_, &reset_})
        appearance_.add(*view);
    sample_ = std::move(sample);
    wrapping(fontNote_);
    wrapping(scaleNote_);
    chords_.set_xalign(1);
    // The size GTK passes is ignored: the frames were already worked out by layoutPage, and this
    // callback just applies them.
    appearance_.onLayout = [this](double, double) { placeAll(appearanceFrames_); };
}

void SettingsWindow::buildNotificationsPage() {
    bannersSwitch_.setAvailable(true);
    // The switch is built with the same words, so a visible label left open to assistive tools
    // would repeat them.
    hideFromAssistiveTools(bannersLabel_);
    wrapping(bannersNote_);
    wrapping(permissionNote_);
    for (Gtk::Widget* view : std::initializer_list<Gtk::Widget*>{&bannersLabel_, &bannersSwitch_, &bannersNote_,
                                                                 &permissionLine_, &permissionNote_})
        notifications_.add(*view);
    notifications_.onLayout = [this](double, double) { placeAll(notificationsFrames_); };
}

void SettingsWindow::buildUpdatesPage() {
    // The text is set before the accessible description below, which copies it. Changing the text
    // later means updating that description too.
    versionValue_.set_text(versionLine(informationText("CFBundleShortVersionString"), informationText("CFBundleVersion")));
    hideFromAssistiveTools(versionLabel_);
    hideFromAssistiveTools(automaticLabel_);
    Surfaces::accessibleLabel(versionValue_, "Version");
    gtk_accessible_update_property(GTK_ACCESSIBLE(versionValue_.gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                   versionValue_.get_text().c_str(), -1);
    unavailableNote_.set_text(CommandCatalog::unavailableReason(Action::checkForUpdates));
    wrapping(unavailableNote_);
    // The rule and its note appear when there is no updater. layoutUpdates tests the same pointer,
    // so space is reserved exactly when they are visible.
    unavailableLine_.set_visible(!updater_);
    unavailableNote_.set_visible(!updater_);
    for (Gtk::Widget* view : std::initializer_list<Gtk::Widget*>{&versionLabel_, &versionValue_, &versionLine_,
                                                                 &automaticLabel_, &automaticSwitch_, &checkingNote_,
                                                                 &checkNow_, &unavailableLine_, &unavailableNote_})
        updates_.add(*view);
    updates_.onLayout = [this](double, double) { placeAll(updatesFrames_); };
}

// One style for the one window: the palette's ground, and no frame round the content, so the
// window is exactly its content's size.
void SettingsWindow::paintGround() {
    // The provider is created and registered on the first call and kept for later ones. Creating
    // one per palette change would pile up providers on the display.
    static const Glib::RefPtr<Gtk::CssProvider> ground = [] {
        auto provider = Gtk::CssProvider::create();
        Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), provider,
                                                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return provider;
    }();
    // Loading replaces the provider's earlier rules, so the padding, border and shadow rules have
    // to be given again together with the new colour.
    const auto fill = PaletteColours::rgba(DisplaySettings::shared().palette().paletteFill);
    ground->load_from_data("window.lumvane-settings { background-color: " + fill.to_string() +
                           "; }"
                           "window.lumvane-settings.solid-csd { padding: 0; border-width: 0; box-shadow: none; }");
}

// Sizes and frames --------------------------------------------------------------------------------

void SettingsWindow::fit(Gtk::Window* from) {
    // The steps depend on their order: size_ first, because pageWidth reads it; then the fonts and
    // the picker's width, because layoutPage measures the views as they stand.
    Size size = SettingsPlacement::size(InterfaceSize::shared().scale());
    // The window's own monitor wins, then the invoking window's, then the first of the display.
    // With none of them the size stays as the interface scale gives it.
    GdkMonitor* monitor = monitorOf(this);
    monitor = monitor ? monitor : monitorOf(from);
    monitor = monitor ? monitor : firstMonitor();
    if (monitor != nullptr) {
        const Rect area = workArea(monitor);
        // The frame's position is dropped and its size alone is kept, since GTK cannot place the
        // window.
        size = SettingsPlacement::frame({area.x, area.y + area.height}, size, area).size();
    }
    size_ = size;
    for (Gtk::Label* label : {&fontLabel_, &sizeLabel_, &scaleLabel_, &bannersLabel_, &versionLabel_, &versionValue_,
                              &automaticLabel_, &checkingNote_, &unavailableNote_})
        Surfaces::font(*label, scaled(13));
    for (Gtk::Label* label : {&fontNote_, &chords_, &scaleNote_})
        Surfaces::font(*label, scaled(11));
    for (Gtk::Label* label : {&bannersNote_, &permissionNote_})
        Surfaces::font(*label, scaled(12));
    Surfaces::font(heading_, scaled(18));
    for (Gtk::Label* label : {&fontNote_, &chords_, &scaleNote_, &bannersNote_, &versionValue_, &checkingNote_})
        Surfaces::ink(*label, Surfaces::label(1));
    // The picker's frame reaches 4 past the control column on both sides, hence the 8. With
    // scaled(n) equal to n and a page 440 wide this gives 440 - 40 - 104 + 8 = 304;
    // layoutAppearance puts it at x = 120, so it ends at 424, 4 past the right margin.
    picker_.relayout(pageWidth() - 2 * scaled(20) - scaled(104) + 8);
    // The request on root_ sets the size, because a window that cannot be resized follows its
    // content. Fractions are cut off.
    root_.set_size_request(static_cast<int>(size.width), static_cast<int>(size.height));
    set_default_size(static_cast<int>(size.width), static_cast<int>(size.height));
    layoutPage();
}

// The window less the section column, taken from the last fit and not from GTK's allocation, so it
// is right before the window has been allocated. The 160 must match the column in layoutWindow.
double SettingsWindow::pageWidth() const { return size_.width - scaled(160); }

// Places the fixed parts; the page scrolls in what is left. With scaled(n) equal to n, a window of
// 600 by 500 leaves scroll_ at (160, 52) with 440 by 408: 500 less the band's 52 and the foot's
// 40.
void SettingsWindow::layoutWindow(double width, double height) {
    const double column = scaled(160);
    ManualLayout::place(band_, {0, 0, width, band});
    const Size buttons = fitting(controls_);
    ManualLayout::place(controls_, {12, (band - buttons.height) / 2, buttons.width, buttons.height});
    ManualLayout::place(list_, {0, 58, column, scaled(26) * 3});
    ManualLayout::place(column_, {column, 0, 1, height});
    ManualLayout::place(heading_, {column + scaled(20), (band - scaled(22)) / 2, width - column - 2 * scaled(20), scaled(22)});
    ManualLayout::place(scroll_, {column, band, width - column, height - band - scaled(40)});
    ManualLayout::place(footLine_, {column, height - scaled(40), width - column, 1});
    // The foot keeps its natural width and is set from the right margin leftwards, so its x
    // changes with its hints.
    const Size foot = fitting(foot_);
    ManualLayout::place(foot_, {width - scaled(20) - foot.width, height - scaled(40) / 2 - foot.height / 2, foot.width,
                                foot.height});
}

// Lays out all three pages, hidden ones too. Call it after anything that changes a note's text or
// visibility, a font, the page width or the section, since the frames are not refreshed by GTK's
// own allocation.
void SettingsWindow::layoutPage() {
    const double width = pageWidth();
    const double heights[] = {layoutAppearance(width, appearanceFrames_),
                              layoutNotifications(width, notificationsFrames_),
                              layoutUpdates(width, updatesFrames_)};
    // Cleared first, so a view that has no frame this time, such as a hidden font note, does not
    // keep its old one.
    pageFrames_.clear();
    for (const Frames* frames : {&appearanceFrames_, &notificationsFrames_, &updatesFrames_})
        for (const auto& [view, frame] : *frames)
            pageFrames_[view] = frame;
    // The section serves as the index, so the heights must stand in the order of
    // SettingsWalk::Section, and a new section needs an entry here.
    pageHeight_ = heights[static_cast<int>(walk_.section)];
    document_.set_size_request(static_cast<int>(width), static_cast<int>(pageHeight_));
    // New frames can come with an unchanged document size, and then GTK would see no reason to lay
    // the pages out again. Queueing makes the onLayout callbacks run anyway.
    for (ManualLayout* page : {&appearance_, &notifications_, &updates_})
        page->queue_allocate();
    document_.queue_allocate();
}

// A frame does not mean the view is shown: checkingNote_ gets one on every layout, whether visible
// or not.
void SettingsWindow::placeAll(const Frames& frames) {
    for (const auto& [view, frame] : frames)
        if (view->get_visible())
            ManualLayout::place(*view, frame);
}

// Works downwards with y as the top of the next row and answers the page's height. With scaled(n)
// equal to n and a width of 440, the controls start at 124 and have 296 of width. Controls given
// an offset of 4 are framed that much beyond the column they line up with.
double SettingsWindow::layoutAppearance(double width, Frames& frames) {
    frames.clear();
    const double control = scaled(20) + scaled(104), controlWidth = width - scaled(20) - control;
    frames.emplace_back(sample_.get(), Rect{scaled(20), scaled(6), width - 2 * scaled(20), scaled(64)});
    const double top = scaled(6) + scaled(64) + scaled(12) - 4;
    frames.emplace_back(&fontLabel_, Rect{Point{scaled(20), top + 4 + scaled(7)}, fitting(fontLabel_)});
    frames.emplace_back(&picker_, Rect{Point{control - 4, top}, fitting(picker_)});
    // The picker's room is counted from constants, not from its measured height, so the rows below
    // stay put. With scaled(n) equal to n, top is 78 and y becomes 78 + 30 + 130 + 4 + 8 = 250.
    double y = top + scaled(30) + 5 * scaled(26) + scaled(4) + 8;
    // A hidden note takes no room and the rows below move up. Its visibility is set in
    // redrawAppearance, which therefore has to run before the layout.
    if (fontNote_.get_visible()) {
        const double height = fitting(fontNote_, controlWidth).height;
        frames.emplace_back(&fontNote_, Rect{control, y, controlWidth, height});
        y += height + scaled(4);
    }
    frames.emplace_back(&sizeLabel_, centredInRow(sizeLabel_, scaled(20), y));
    frames.emplace_back(&stepper_, centredInRow(stepper_, control - 4, y));
    frames.emplace_back(&chords_, Rect{width - scaled(20) - scaled(120), y + (scaled(36) - scaled(14)) / 2, scaled(120), scaled(14)});
    y += scaled(36);
    frames.emplace_back(&scaleLabel_, centredInRow(scaleLabel_, scaled(20), y));
    const double scaleHeight = scaled(26) + 8;
    // The frame is 8 wider and 8 higher than the control's column and row of scaled(26), so half
    // of that is taken off x. At 34 high in a row of 36 it sits 1 below the row's top.
    frames.emplace_back(&scaleControl_, Rect{control - 4, y + (scaled(36) - scaleHeight) / 2, controlWidth + 8, scaleHeight});
    y += scaled(36);
    const double noteHeight = fitting(scaleNote_, controlWidth).height;
    frames.emplace_back(&scaleNote_, Rect{control, y, controlWidth, noteHeight});
    y += noteHeight + scaled(10) - 4;
    const Size reset = fitting(reset_);
    frames.emplace_back(&reset_, Rect{width - scaled(20) - reset.width + 4, y, reset.width, reset.height});
    return y + reset.height;
}

double SettingsWindow::layoutNotifications(double width, Frames& frames) {
    frames.clear();
    const double text = width - 2 * scaled(20);
    frames.emplace_back(&bannersLabel_, centredInRow(bannersLabel_, scaled(20), scaled(6)));
    const Size toggle = fitting(bannersSwitch_);
    frames.emplace_back(&bannersSwitch_, Rect{width - scaled(20) - toggle.width + 4, scaled(6) + (scaled(36) - toggle.height) / 2,
                                              toggle.width, toggle.height});
    // The switch's foot is at scaled(6) + (scaled(36) + height) / 2. From there y goes back over
    // the 4 its frame adds below, then down by the scaled gap: a switch 30 high gives 6 + 33 - 4 +
    // 4 = 39.
    double y = scaled(6) + (scaled(36) + toggle.height) / 2 - 4 + scaled(4);
    const double noteHeight = fitting(bannersNote_, text).height;
    frames.emplace_back(&bannersNote_, Rect{scaled(20), y, text, noteHeight});
    y += noteHeight;
    return permissionNote_.get_visible() ? ruledNote(frames, permissionLine_, permissionNote_, y, scaled(14), scaled(12), text)
                                         : y;
}

// With scaled(n) equal to n and a width of 440, right is 420 and text 400. The version row starts
// at 6, the rule is at 48, the automatic row at 60 and the button at 60 + 36 + 16 - 4 = 108.
double SettingsWindow::layoutUpdates(double width, Frames& frames) {
    frames.clear();
    const double right = width - scaled(20), text = right - scaled(20);
    frames.emplace_back(&versionLabel_, centredInRow(versionLabel_, scaled(20), scaled(6)));
    const Size version = fitting(versionValue_);
    frames.emplace_back(&versionValue_, centredInRow(versionValue_, right - version.width - 2, scaled(6)));
    double y = scaled(6) + scaled(36) + scaled(6);
    frames.emplace_back(&versionLine_, Rect{scaled(20) + 2, y, text - 2, 1});
    y += scaled(12);
    frames.emplace_back(&automaticLabel_, centredInRow(automaticLabel_, scaled(20), y));
    const Size toggle = fitting(automaticSwitch_);
    frames.emplace_back(&automaticSwitch_,
                        Rect{right - toggle.width + 4, y + (scaled(36) - toggle.height) / 2, toggle.width, toggle.height});
    y += scaled(36) + scaled(16) - 4;
    const Size button = fitting(checkNow_);
    frames.emplace_back(&checkNow_, Rect{right - button.width + 4, y, button.width, button.height});
    const Size note = fitting(checkingNote_);
    // The note shares the button's row, centred on it at the left margin, so showing or hiding it
    // does not change the page's height.
    frames.emplace_back(&checkingNote_, Rect{scaled(20), y + (button.height - note.height) / 2, note.width, note.height});
    y += button.height;
    return updater_ ? y : ruledNote(frames, unavailableLine_, unavailableNote_, y, scaled(20) - 4, scaled(18), text);
}

// Both distances are measured from tops: y = 100, above = 14 and between = 12 put the rule at 114
// and the note at 126, and a note 17 high answers 143. The caller decides whether the pair is
// visible.
double SettingsWindow::ruledNote(Frames& frames, Gtk::Separator& rule, Gtk::Label& note, double y, double above,
                                 double between, double width) {
    y += above;
    frames.emplace_back(&rule, Rect{scaled(20) + 2, y, width - 2, 1});
    y += between;
    const double height = fitting(note, width).height;
    frames.emplace_back(&note, Rect{scaled(20), y, width, height});
    return y + height;
}

// Drawing -----------------------------------------------------------------------------------------

void SettingsWindow::redrawAppearance() {
    stepper_.show(settings.textSize);
    scaleControl_.show(settings.interfaceScale);
    reset_.setAvailable(resetAvailable());
    // The sample shows terminal text, at the terminal's own size whatever the interface size.
    static_cast<SampleCard&>(*sample_).showFace(TerminalFonts::font(fonts_.sampleFamily(), settings.textSize.points()));
    picker_.show(fonts_);
    // An absent note hides the label as well as emptying it, because layoutAppearance goes by
    // visibility when it reserves room.
    const auto note = fonts_.note();
    fontNote_.set_text(note.value_or(""));
    fontNote_.set_visible(note.has_value());
}

void SettingsWindow::redrawFoot() {
    auto hints = walk_.foot(resetAvailable(), fonts_.hasFilter(), updateControls());
    // Until the first build drawnFoot_ is empty without having been drawn, so the comparison
    // counts only once footDrawn_ is set. Spacings are fixed when the widgets are built: with
    // equal hints, a new interface size reaches them only if footDrawn_ is cleared first.
    if (footDrawn_ && hints == drawnFoot_)
        return;
    footDrawn_ = true;
    drawnFoot_ = std::move(hints);
    // The first child is asked for afresh each time, since removing one changes the list. The
    // pairs are managed, so removal also frees them.
    while (Gtk::Widget* child = foot_.get_first_child())
        foot_.remove(*child);
    foot_.set_spacing(static_cast<int>(scaled(14)));
    for (const auto& hint : drawnFoot_) {
        auto* pair = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, static_cast<int>(scaled(5)));
        pair->set_valign(Gtk::Align::CENTER);
        // The badge is told which palette entry to use, not a colour, so the choice does not tie
        // it to the palette of this moment.
        auto* badge = Gtk::make_managed<ChordBadge>(hint.cap, &SurfacePalette::paletteBadgeFill);
        badge->set_valign(Gtk::Align::CENTER);
        auto* word = Gtk::make_managed<Gtk::Label>(hint.word);
        Surfaces::font(*word, scaled(11));
        Surfaces::ink(*word, Surfaces::label(1));
        pair->append(*badge);
        pair->append(*word);
        foot_.append(*pair);
    }
    // layoutWindow sets the foot from its natural width, so new hints need a new layout to stay
    // against the right margin.
    root_.queue_allocate();
}

// Valid once buildAppearancePage has made the card. The reference points into the card, so it
// shows later faces too and must not outlive the window.
const Pango::FontDescription& SettingsWindow::sampleFace() const { return static_cast<const SampleCard&>(*sample_).face(); }

} // namespace lumvane
