#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/window.h>
#include <gtkmm/windowcontrols.h>
#include <gtkmm/windowhandle.h>
#include <sigc++/connection.h>

#include "Lumvane/SettingsWindow/SettingsControls.h"
#include "Lumvane/SettingsWindow/SettingsFontPicker.h"
#include "Lumvane/SettingsWindow/SettingsUpdates.h"
#include "Lumvane/Shell/KeyPress.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/ProgramOutput/WaitingNotice.h"
#include "LumvaneCore/State/AppSettings.h"
#include "LumvaneCore/State/FontList.h"
#include "LumvaneCore/State/SettingsWalk.h"

namespace lumvane {

// The one settings window: a column of sections, the page of the shown one and a foot of key
// hints. It stores nothing: it shows a copy of the user's settings, reports every edit through
// the callbacks its owner installs, and redraws once the owner hands it the settings the model
// settled on. The keyboard walk drives it; a click first moves the walk to the control clicked.
// Closing only hides it, so a later opening finds the same walk and font list. Its size follows
// the interface size; GTK cannot place a window, so where it stands is the desktop's choice.
// Main thread only.
class SettingsWindow : public Gtk::Window {
public:
    // The sample of the Appearance page, two lines of a terminal.
    static constexpr const char* samplePrompt = "~/code/lumvane $ make test-settings";
    static constexpr const char* sampleResult = "Build completed in 2.4 s";
    // How long a family browsed by keyboard waits before it reaches the model.
    static constexpr unsigned restMilliseconds = 200;

    // The font list offers the installed fixed-pitch families, unless others are given.
    SettingsWindow(AppSettings settings, std::shared_ptr<SettingsUpdates> updater,
                   std::optional<std::vector<std::string>> installed = std::nullopt);
    ~SettingsWindow() override;

    // Each told with whether the window was active when it closed.
    std::function<void(bool wasKey)> onClose;
    std::function<void(TerminalTextSize)> setTextSize;
    std::function<void(std::optional<std::string>)> setFontFamily;
    std::function<void(InterfaceScale)> setInterfaceScale;
    std::function<void()> resetAppearance;
    std::function<void(bool)> setWaitingBanners;
    std::function<void()> readPermission;
    // Ends a sheet of ours that covers this window, unanswered, before it closes. The quit
    // question is never one of them: only the key road answers it.
    std::function<void()> endSheet;

    // The owner's copy of the model's settings and the last permission it read.
    AppSettings settings;
    std::optional<WaitingNotice::Permission> permission;

    // Nothing while the window is active; else fits it, presents it and redraws.
    void show(Gtk::Window* from);
    // Makes the close button afresh once the window has joined the application again.
    void renewButtons();
    // Lands the walk on the section, shows the window and redraws, also while it is active.
    void land(SettingsWalk::Section section, Gtk::Window* from);
    // An Escape without modifiers while the window is active; true when the window took it.
    bool pressedEscape(const KeyPress& press);
    // A family browsed by keyboard and not yet reported is reported now.
    void commitFont();
    // The texts that show keys follow the current keyboard layout.
    void refreshKeyLabels();
    // Everything the window shows, derived again from the settings, the font list, the walk, the
    // permission and the updater.
    void redraw();
    // The model's family changed elsewhere; kept out while a browsed family waits to be reported.
    void storedFamilyChanged();
    // The installed fonts changed.
    void installedFontsChanged();

    const SettingsWalk& walk() const { return walk_; }
    const FontList& fonts() const { return fonts_; }
    bool restPending() const { return rest_.connected(); }
    bool notificationsShowing() const { return notificationsShowing_; }
    // The key hints the foot shows, and its widgets, which are rebuilt only when those change.
    const std::vector<SettingsWalk::Hint>& drawnFoot() const { return drawnFoot_; }
    Gtk::Box& foot() { return foot_; }

    SettingsSectionList& list() { return list_; }
    SettingsFontPicker& picker() { return picker_; }
    SettingsSizeStepper& stepper() { return stepper_; }
    SettingsScaleControl& scaleControl() { return scaleControl_; }
    SettingsButton& reset() { return reset_; }
    SettingsSwitch& bannersSwitch() { return bannersSwitch_; }
    SettingsSwitch& automaticSwitch() { return automaticSwitch_; }
    SettingsButton& checkNow() { return checkNow_; }
    Gtk::Label& heading() { return heading_; }
    Gtk::Label& chords() { return chords_; }
    Gtk::Label& fontNote() { return fontNote_; }
    Gtk::Label& bannersNote() { return bannersNote_; }
    Gtk::Label& permissionNote() { return permissionNote_; }
    Gtk::Separator& permissionLine() { return permissionLine_; }
    Gtk::Label& versionLabel() { return versionLabel_; }
    Gtk::Label& versionValue() { return versionValue_; }
    Gtk::Label& checkingNote() { return checkingNote_; }
    Gtk::Label& unavailableNote() { return unavailableNote_; }
    Gtk::Label& bannersLabel() { return bannersLabel_; }
    Gtk::Label& automaticLabel() { return automaticLabel_; }
    Gtk::Widget& sample() { return *sample_; }
    // The face the sample is drawn in.
    const Pango::FontDescription& sampleFace() const;
    Gtk::ScrolledWindow& scroll() { return scroll_; }
    Gtk::Separator& footLine() { return footLine_; }
    ManualLayout& root() { return root_; }
    ManualLayout& appearancePage() { return appearance_; }
    ManualLayout& notificationsPage() { return notifications_; }
    ManualLayout& updatesPage() { return updates_; }

private:
    using Self = std::weak_ptr<SettingsWindow*>;

    // Building the views, once.
    void buildContent();
    void buildAppearancePage();
    void buildNotificationsPage();
    void buildUpdatesPage();
    void wireStops();
    template <typename Stop>
    void wireKeys(Stop& stop, SettingsWalk::Stop place);
    void wirePicker();

    using Frames = std::vector<std::pair<Gtk::Widget*, Rect>>;

    // Sizes the window for the current interface size, held to the work area of its monitor (or,
    // before it has one, of the invoking window's), and lays it out.
    void fit(Gtk::Window* from);
    void layoutWindow(double width, double height);
    // Each page's frames, worked out before GTK allocates, so the document takes the shown page's
    // height and a stop can be scrolled into view at once.
    void layoutPage();
    double layoutAppearance(double width, Frames& frames);
    double layoutNotifications(double width, Frames& frames);
    double layoutUpdates(double width, Frames& frames);
    static void placeAll(const Frames& frames);
    // A note under a rule, `above` below y and `between` under the rule; answers the note's foot.
    static double ruledNote(Frames& frames, Gtk::Separator& rule, Gtk::Label& note, double y, double above,
                            double between, double width);
    double pageWidth() const;
    void redrawFoot();

    // What is derived the same way everywhere.
    bool resetAvailable() const;
    UpdateControls updateControls() const;

    void walkTo(SettingsWalk::Stop stop);
    void stopTookFocus(SettingsWalk::Stop stop, bool gained);
    bool pressed(const LocalKeyboardView::Press& press);
    void carryOut(const SettingsWalk::Answer& answer);
    // Each reports only what differs from the settings shown.
    void reportTextSize(TerminalTextSize size);
    void reportScale(InterfaceScale scale);
    void reportBanners(bool on);
    bool fontPressed(const LocalKeyboardView::Press& press);
    void restFont();
    void resetEverything();
    void setAutomaticChecks(bool on);
    void checkForUpdates();
    void closeWindow();
    bool willClose();

    void redrawAppearance();
    void redrawNotifications();
    void redrawUpdates();
    void focusStop();
    Gtk::Widget& viewOf(SettingsWalk::Stop stop);
    void scrollIntoView(Gtk::Widget& view);
    void showRing();
    static void paintGround();

    std::shared_ptr<SettingsUpdates> updater_;
    SettingsWalk walk_;
    FontList fonts_;
    sigc::connection rest_;
    bool notificationsShowing_ = false;
    std::vector<SettingsWalk::Hint> drawnFoot_;
    bool footDrawn_ = false;
    // The content's size from the last fit, and each page's frames from the last page layout.
    Size size_;
    double pageHeight_ = 0;
    Frames appearanceFrames_, notificationsFrames_, updatesFrames_;
    std::unordered_map<const Gtk::Widget*, Rect> pageFrames_;

    ManualLayout root_;
    Gtk::WindowHandle band_;
    static constexpr const char* controlsLayout = "close:";
    Gtk::WindowControls controls_{Gtk::PackType::START};
    Gtk::Label heading_;
    SettingsSectionList list_;
    Gtk::Separator column_{Gtk::Orientation::VERTICAL};
    Gtk::ScrolledWindow scroll_;
    ManualLayout document_;
    Gtk::Separator footLine_{Gtk::Orientation::HORIZONTAL};
    Gtk::Box foot_{Gtk::Orientation::HORIZONTAL};

    ManualLayout appearance_;
    std::unique_ptr<Gtk::Widget> sample_;
    Gtk::Label fontLabel_{"Font"};
    SettingsFontPicker picker_;
    Gtk::Label fontNote_;
    Gtk::Label sizeLabel_{"Text size"};
    SettingsSizeStepper stepper_;
    Gtk::Label chords_;
    Gtk::Label scaleLabel_{"Interface scale"};
    SettingsScaleControl scaleControl_;
    Gtk::Label scaleNote_{"Sidebar, sheets and this window. Terminal text has its own size."};
    SettingsButton reset_{"Reset appearance"};

    ManualLayout notifications_;
    Gtk::Label bannersLabel_{"Banners for waiting sessions"};
    SettingsSwitch bannersSwitch_{"Banners for waiting sessions"};
    Gtk::Label bannersNote_;
    Gtk::Separator permissionLine_{Gtk::Orientation::HORIZONTAL};
    Gtk::Label permissionNote_;

    ManualLayout updates_;
    Gtk::Label versionLabel_{"Version"};
    Gtk::Label versionValue_;
    Gtk::Separator versionLine_{Gtk::Orientation::HORIZONTAL};
    Gtk::Label automaticLabel_{"Check automatically"};
    SettingsSwitch automaticSwitch_{"Check automatically"};
    SettingsButton checkNow_{"Check now"};
    Gtk::Label checkingNote_{"Checking now."};
    Gtk::Separator unavailableLine_{Gtk::Orientation::HORIZONTAL};
    Gtk::Label unavailableNote_;

    std::shared_ptr<SettingsWindow*> self_ = std::make_shared<SettingsWindow*>(this);
};

} // namespace lumvane
