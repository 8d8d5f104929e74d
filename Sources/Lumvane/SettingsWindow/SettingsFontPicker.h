#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtkmm/adjustment.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/text.h>
#include <pangomm/fontdescription.h>

#include "Lumvane/Shell/LocalKeyboardSurface.h"
#include "Lumvane/Shell/LocalKeyboardView.h"
#include "Lumvane/Sidebar/AccessibleRole.h"
#include "LumvaneCore/State/FontList.h"
#include "LumvaneCore/State/FontPickerLayout.h"

namespace lumvane {

// The terminal-font chooser of the settings window: a filter field over a list of font families,
// each drawn in its own face, five rows in view. It shows the FontList it is given and decides
// nothing: it reports each change of the filter, each key pressed in the field and each row picked,
// and its owner applies them to its list and shows it again. A key that ends an input method's
// composition in the field never also acts on the list. Main thread only.
class SettingsFontPicker : public Gtk::Widget {
public:
    // The key press the application's key hook saw while the field was composing. GDK's times are
    // whole milliseconds, so two presses can share one; the key's position tells them apart.
    struct KeyStamp {
        std::uint32_t time = 0;
        std::optional<std::uint16_t> code; // the position's virtual key code; none off the table
        friend bool operator==(const KeyStamp&, const KeyStamp&) = default;
    };

    // The one-line filter field. Being a keyboard surface, it keeps its keys from the terminal.
    class FilterField : public Gtk::Text, public LocalKeyboardSurface {
    public:
        FilterField();

        // Runs each time the field takes the keyboard focus.
        std::function<void()> focused;
        // An input method is composing in the field: its text is not the field's yet.
        bool holdsMarkedText() const { return !preedit_.empty(); }

    private:
        std::string preedit_;
    };

    // The list: one widget drawing the rows in view, with an invisible child per row that stands
    // for it to assistive tools.
    class Rows : public AccessibleRole, public Gtk::Widget {
    public:
        // Stands for one row to assistive tools only: draws nothing and takes no pointer.
        class Element : public AccessibleRole, public Gtk::Widget {
        public:
            Element(const FontList::Row& row, std::function<void()> pressed);
            // An assistive tool's press picks the row; always answers true.
            bool performPress();

        private:
            const std::function<void()> pressed_;
        };

        explicit Rows(Glib::RefPtr<Gtk::Adjustment> scrolled);
        ~Rows() override;

        std::function<void(const FontList::Row&)> pick;

        // New rows rebuild the elements; the same rows with another lit row only redraw and
        // scroll it into view; the same of both changes nothing.
        void show(const std::vector<FontList::Row>& rows, std::optional<std::size_t> lit);
        // Faces are looked up again after a relayout, which follows every change of interface size.
        void relayout();
        // The installed fonts changed: every face is looked up again at the next draw.
        void forgetFaces();

        const std::vector<FontList::Row>& rows() const { return rows_; }
        std::optional<std::size_t> lit() const { return lit_; }
        const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
        // The face a family's row is drawn in, looked up once until the next relayout; a family
        // Pango cannot load is drawn in the fallback monospaced family.
        const Pango::FontDescription& face(const std::string& family);
        // How many rows the last drawing drew, and how many faces were looked up so far.
        std::size_t drawnRows() const { return drawn_; }
        std::size_t facesLookedUp() const { return looked_; }

    protected:
        Gtk::SizeRequestMode get_request_mode_vfunc() const override;
        void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                           int& naturalBaseline) const override;
        void size_allocate_vfunc(int width, int height, int baseline) override;
        void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

    private:
        static FontPickerLayout layout();
        void rebuild();
        void lightElements();
        void scrollToLit(bool newRows);
        void scrollIn(Rect wanted);
        void pressedAt(double y);
        void drawRow(const Glib::RefPtr<Gtk::Snapshot>& snapshot, std::size_t index);

        Glib::RefPtr<Gtk::Adjustment> scrolled_;
        Glib::RefPtr<Gtk::GestureClick> press_;
        std::vector<FontList::Row> rows_;
        std::optional<std::size_t> lit_;
        std::vector<std::unique_ptr<Element>> elements_;
        std::unordered_map<std::string, Pango::FontDescription> faces_;
        // Scrolled to again once the list has its new height, which comes with the next allocation.
        std::optional<Rect> pendingScroll_;
        std::size_t drawn_ = 0;
        std::size_t looked_ = 0;
    };

    // The focus ring round the whole picker; clicks pass through it.
    class Ring : public Gtk::Widget {
    public:
        Ring();

    protected:
        void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    };

    SettingsFontPicker();
    ~SettingsFontPicker() override;

    // Told the filter text after each change, made one line first unless an input method is
    // composing.
    std::function<void(const std::string&)> edited;
    // Offered each key pressed in the field; true when the owner took it, else the field has it.
    std::function<bool(const LocalKeyboardView::Press&)> pressed;
    // Told the row a click or an assistive tool picked.
    std::function<void(const FontList::Row&)> pick;
    // Written by the application's key hook for every press it sees while the field composes.
    std::optional<KeyStamp> compositionTime;

    // The picker's width; its height is fixed by the interface size.
    void relayout(double width);
    void show(const FontList& list);
    // The field has the keyboard focus.
    bool holdsKeyboard() const;
    bool holdsMarkedText() const { return field_.holdsMarkedText(); }
    // The owner shows the ring exactly while the walk stands on the picker.
    void setRinged(bool ringed);
    bool ringed() const { return ringed_; }

    FilterField& field() { return field_; }
    Rows& rows() { return *rows_; }
    Gtk::ScrolledWindow& scroller() { return scroll_; }

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    static FontPickerLayout layout();
    bool keyPressed(unsigned keyval, unsigned keycode, Gdk::ModifierType state);
    void textChanged();
    void replaceText(const std::string& text);

    FilterField field_;
    Gtk::ScrolledWindow scroll_;
    std::unique_ptr<Rows> rows_;
    Ring ring_;
    double width_ = 0;
    bool ringed_ = false;
    // The picker is setting the field's text itself: no change to report.
    bool replacing_ = false;
};

} // namespace lumvane
