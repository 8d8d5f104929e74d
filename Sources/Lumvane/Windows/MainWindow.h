#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glibmm/main.h>
#include <gtkmm/applicationwindow.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/windowcontrols.h>
#include <gtkmm/windowhandle.h>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Shell/FrameCoalescer.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Lumvane/Windows/MainSplit.h"
#include "Lumvane/Windows/PaneContainer.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/SessionList/BlankHeader.h"
#include "LumvaneCore/State/WindowFrames.h"

namespace lumvane {

class WindowBackdrop;

// The application's one main window: our header band over the top of the main split (the list
// column and the panes), the window buttons and the main menu in it, the dark style. It is made
// once at launch and kept: closing it hides it. Its sizes come from the sessions' terminal cells:
// a terminal of 90 × 30 plus the margins at first, never less than one of 40 × 10. GTK cannot place
// windows, so only its size and maximised state are kept between runs (window-frames.json).
// Main thread only.
class MainWindow : public Gtk::ApplicationWindow {
public:
    static constexpr double margin = 32;
    // The title bar's band over the top of the content, where the window is dragged.
    static constexpr double headerBand = 52;
    static constexpr int largeColumns = 90, largeRows = 30;
    static constexpr int smallColumns = 40, smallRows = 10;
    static constexpr std::string_view frameName = "MainWindow";
    // A size is kept once it has not changed for this long.
    static constexpr unsigned frameQuietMilliseconds = 500;

    // The terminal sizes the window is measured from: of 90 × 30 and of 40 × 10 cells.
    struct Sizes {
        Size large;
        Size small;
        friend bool operator==(const Sizes&, const Sizes&) = default;
    };

    // The drag area of the header band: a press there moves the window and a double click does
    // what the desktop's title-bar setting says, unless it lands on something beneath that takes
    // presses itself (a button, a line of the list, the workspace name, a pane's card, the
    // terminal, the divider).
    class HeaderBand : public Gtk::WindowHandle {
    public:
        explicit HeaderBand(Gtk::Widget& content);

        // How the list stands beside the panes now, edges in window x-coordinates. The band over
        // the list and the gap before the first pane card is the blank header: there only the
        // list's own controls and the divider take presses, and over the floating list the band is
        // all the window's.
        std::function<BlankHeader::List()> listStands;

    protected:
        bool contains_vfunc(double x, double y) const override;

    private:
        Gtk::Widget& content_;
    };

    // How a window of ours is presented in full screen. GTK hides a window's own title bar there,
    // but ours stands in the backdrop's overlay: while the window is in full screen its title bar
    // (the window buttons, and the main window's header band) is set aside, off the window, and
    // leaving full screen gives the same widgets back. The buttons keep their own shown state
    // meanwhile. Each session window has one of its own.
    class FullScreenPresentation : public sigc::trackable {
    public:
        FullScreenPresentation(Gtk::Window& window, std::vector<Gtk::Widget*> titleBar);

        // What is off the window while it is in full screen; empty outside it.
        const std::vector<Gtk::Widget*>& setAside() const { return setAside_; }

    private:
        void fullScreenChanged();

        Gtk::Window& window_;
        const std::vector<Gtk::Widget*> titleBar_;
        std::vector<Gtk::Widget*> setAside_;
    };

    // Builds the window for the model and shows `session`, or nothing; not yet presented. The list
    // and the panes share one set of context menus over the menu bar's rows.
    static std::unique_ptr<MainWindow> make(AppModel& model, const std::shared_ptr<TerminalSession>& session,
                                            MenuBar& menuBar,
                                            const std::string& framesPath = WindowFrames::defaultPath());
    ~MainWindow() override;

    // The terminal sizes in the drawn font and text size of the model.
    static Sizes measure(AppModel& model);

    MainSplit& split() { return split_; }
    SessionSidebar& sidebar() { return sidebar_; }
    PaneContainer& pane() { return pane_; }
    HeaderBand& band() { return band_; }
    // The window's controls on the pane side's band, at the two ends the desktop's decoration
    // layout names: the leading ones while the list is hidden, the trailing ones always.
    Gtk::WindowControls& bandStart() { return bandStart_; }
    Gtk::WindowControls& bandEnd() { return bandEnd_; }
    const FullScreenPresentation& fullScreen() const { return fullScreen_; }
    const Sizes& sizes() const { return sizes_; }

    // Puts the main-menu button in the header band, beside the window buttons.
    void showMainMenu(Gtk::MenuButton& button);
    // Makes every window button afresh, over the list and on the band, tied to the window's actions
    // as it stands now.
    void renewButtons();
    // Keeps the window's size and maximised state now (also at quit).
    void keepTheFrame();

private:
    MainWindow(AppModel& model, Sizes sizes, MenuBar& menuBar, const std::string& framesPath);

    void installTheModel();
    void installTheList();
    void restoreTheFrame();
    void frameChanged();
    // Where the pane side's band holds the controls and the menu button, in the window, and the
    // room they take over the top row's strips.
    struct BandPlaces {
        Rect start;
        Rect end;
        Rect menu;
        double leading = 0;
        double trailing = 0;
    };
    BandPlaces bandPlaces();
    bool controlsOnTheBand() const;
    void theBandFollowsTheList();
    void layOutTheBand(double width, double height);
    double listsRightEdge();
    BlankHeader::List listStands();
    void showTheList();

    AppModel& model_;
    const Sizes sizes_;
    WindowFrames frames_;
    ContextMenus menus_;
    SessionSidebar sidebar_;
    PaneContainer pane_;
    MainSplit split_;
    WindowBackdrop& backdrop_;
    HeaderBand band_;
    Gtk::WindowControls bandStart_{Gtk::PackType::START};
    Gtk::WindowControls bandEnd_{Gtk::PackType::END};
    FullScreenPresentation fullScreen_;
    Gtk::MenuButton* menu_ = nullptr;
    FrameCoalescer list_;
    sigc::connection frameSettling_;
    sigc::connection decorationLayout_;
};

} // namespace lumvane
