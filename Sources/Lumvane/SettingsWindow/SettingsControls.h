#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/gestureclick.h>
#include <gtkmm/switch.h>
#include <pangomm/layout.h>

#include "Lumvane/Shell/LocalKeyboardView.h"
#include "Lumvane/Sidebar/AccessibleRole.h"
#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/State/InterfaceScale.h"
#include "LumvaneCore/State/SettingsControlLayout.h"
#include "LumvaneCore/State/SettingsWalk.h"
#include "LumvaneCore/State/TerminalTextSize.h"

namespace lumvane {

// Keeps GTK's own Tab chain off a view class: its focus step always declines, though the view can
// still take the focus when it is given it. Listed before the widget base, like AccessibleRole.
class PassedOverByTab : public Glib::ExtraClassInit {
public:
    PassedOverByTab();

private:
    static void classInit(void* klass, void* data);
};

// The base of every drawn control of the settings window. Only the window's keyboard walk moves
// the focus onto a stop: GTK's own Tab chain passes over it, though a stop can hold the focus. A
// stop acts on the press of the primary button and reports where; releases, drags and hovering do
// nothing. No control changes its own value: it reports what was asked for, and its owner shows
// the value it settled on. Lengths follow the interface size at every draw and press. Main thread.
class SettingsStop : public LocalKeyboardView {
public:
    // A press, in the stop's coordinates.
    std::function<void(Point)> clicked;

    // The rounded well that frames a value control: filled and outlined while live, only outlined
    // (in the separator's grey) when not.
    static void drawWell(const Glib::RefPtr<Gtk::Snapshot>& snapshot, Rect rect, bool live);

protected:
    SettingsStop();

    SettingsControlLayout layout() const;
    Rect bounds() const;

    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    // The size the stop asks for; none across means its owner gives it a width.
    virtual Size fitting() const = 0;

    // A text shaped in the interface font, at the interface size's points.
    Glib::RefPtr<Pango::Layout> text(const std::string& words, double points, bool tabularDigits = false) const;
    static Size extent(const Glib::RefPtr<Pango::Layout>& text);
    // Drawn with its middle on the middle of `rect`.
    static void drawCentred(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Glib::RefPtr<Pango::Layout>& text,
                            Rect rect, const Gdk::RGBA& colour);
    static void drawText(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Glib::RefPtr<Pango::Layout>& text,
                         Point origin, const Gdk::RGBA& colour);
    // The outlined, filled highlight of the chosen part of a control.
    static void drawChosen(const Glib::RefPtr<Gtk::Snapshot>& snapshot, Rect shape);

private:
    void pressedAt(double x, double y);

    Glib::RefPtr<Gtk::GestureClick> press_;
};

// The column of section names at the window's left, a pill on the shown one. Assistive tools read
// it as a radio group of one invisible child per section.
class SettingsSectionList : public AccessibleRole, public PassedOverByTab, public SettingsStop {
public:
    // Stands for one section to assistive tools only: draws nothing and takes no pointer.
    class Row : public AccessibleRole, public Gtk::Widget {
    public:
        Row(SettingsWalk::Section section, std::function<void()> pressed);

        const SettingsWalk::Section section;
        // What an assistive tool's press does: reports the row's section. Always answers true.
        bool performPress();

    private:
        const std::function<void()> pressed_;
    };

    SettingsSectionList();
    ~SettingsSectionList() override;

    // Reports the section the user picked, the shown one too.
    std::function<void(SettingsWalk::Section)> choose;

    SettingsWalk::Section section() const { return section_; }
    // The window shows a section: the pill, the ring and what assistive tools read follow it.
    void show(SettingsWalk::Section section);
    const std::vector<std::unique_ptr<Row>>& rows() const { return rows_; }

protected:
    Size fitting() const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void pick(Point point);
    void report(SettingsWalk::Section section);

    SettingsWalk::Section section_ = SettingsWalk::Section::appearance;
    std::vector<std::unique_ptr<Row>> rows_;
};

// A stop showing one value of a stepped range (a text size, an interface size) that reports the
// value asked for and never changes its own: its owner shows the value it settled on.
template <typename Value>
class SettingsSteppedStop : public SettingsStop {
public:
    std::function<void(Value)> change;

    Value value() const { return value_; }
    void show(Value value) {
        value_ = value;
        queue_draw();
        speakValue();
    }

    // What assistive tools' increment and decrement would do; GTK gives them no such action on a
    // drawn control. The next value up or down, the same one at either end; both answer true.
    bool performIncrement() {
        report(value_.bigger());
        return true;
    }
    bool performDecrement() {
        report(value_.smaller());
        return true;
    }

protected:
    void report(Value value) {
        if (change)
            change(value);
    }
    // Tells assistive tools the value now shown.
    virtual void speakValue() = 0;

    Value value_{};
};

// The terminal text size between a minus well and a plus well. Every report is held to the sizes
// a terminal can take.
class SettingsSizeStepper : public AccessibleRole, public PassedOverByTab, public SettingsSteppedStop<TerminalTextSize> {
public:
    SettingsSizeStepper();

protected:
    Size fitting() const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void speakValue() override;

private:
    void drawWellWithGlyph(const Glib::RefPtr<Gtk::Snapshot>& snapshot, Rect well, const char* glyph, bool live);
};

// One cell per interface size, the chosen one lit. Its owner gives it its width.
class SettingsScaleControl : public AccessibleRole, public PassedOverByTab, public SettingsSteppedStop<InterfaceScale> {
public:
    SettingsScaleControl();

protected:
    Size fitting() const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void speakValue() override;
};

// A stop that can be unavailable: then it takes no focus, ignores presses and says so to
// assistive tools; its drawing follows.
class SettingsPressStop : public SettingsStop {
public:
    bool available() const { return available_; }
    // Only a change does anything.
    void setAvailable(bool available);
    // An assistive tool's press: acts and answers true while available, else false.
    bool performPress();

protected:
    SettingsPressStop();

    // What a press does while available.
    virtual void act() = 0;
    // Follows a change of availability beyond focus and speech.
    virtual void availabilityChanged() {}

private:
    bool available_ = false;
};

// A drawn push button that acts on the press, anywhere in its bounds, and is faint while unavailable.
class SettingsButton : public AccessibleRole, public PassedOverByTab, public SettingsPressStop {
public:
    explicit SettingsButton(std::string title);

    std::function<void()> press;

protected:
    Size fitting() const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void act() override;
    void availabilityChanged() override;

private:
    const std::string title_;
};

// The system switch, grown or shrunk with the interface size. A click flips the switch on screen
// and reports the flipped state; showing the owner's state puts it back when the owner refused.
class SettingsSwitch : public AccessibleRole, public PassedOverByTab, public SettingsPressStop {
public:
    explicit SettingsSwitch(const std::string& label);
    ~SettingsSwitch() override;

    std::function<void(bool)> change;

    bool isOn() const { return isOn_; }
    void show(bool on);

    // The switch the user sees; for tests that look at how strong it is drawn.
    const Gtk::Switch& control() const { return control_; }

protected:
    Size fitting() const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    double ringCorner(const Rect& shape) const override;
    // An assistive tool's press asks for the opposite of the shown state.
    void act() override;
    void availabilityChanged() override;

private:
    Size natural() const;
    void paintStrength();
    void toggled();

    Gtk::Switch control_;
    sigc::connection toggle_;
    bool isOn_ = false;
};

} // namespace lumvane
