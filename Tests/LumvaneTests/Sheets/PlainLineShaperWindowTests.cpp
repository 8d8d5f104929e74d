// The shortcut map's measures against Pango's own layouts: the plain shaper takes the texts it can
// measure without a layout and gives exactly what a layout gives, refuses the others, and the map's
// measurer answers every question of a real build as a layout of its own would.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtkmm/label.h>

#include "Lumvane/Sheets/MapTextMeasure.h"
#include "Lumvane/Sheets/PlainLineShaper.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
using Font = ShortcutMapLayout::Font;

const Font plain{13};
const Font small{11.5};
const Font spaced{10.5, true, 0.63};

Glib::RefPtr<Pango::Context> labelContext() {
    Gtk::Label label;
    return label.get_pango_context();
}

// What a layout of its own makes of the text in Pango units, at `width` or on one line.
struct Laid {
    int width = 0;
    int height = 0;
};
Laid laidOut(const std::string& text, const Font& font, int width = -1) {
    const auto layout = Pango::Layout::create(labelContext());
    layout->set_wrap(Pango::WrapMode::WORD_CHAR);
    Pango::AttrList attributes = MapTextMeasure::attributes(font);
    layout->set_attributes(attributes);
    layout->set_width(width);
    layout->set_text(text);
    Laid laid;
    layout->get_size(laid.width, laid.height);
    return laid;
}

PlainLineShaper shaperFor(const Font& font) {
    return PlainLineShaper(labelContext(), MapTextMeasure::attributes(font), MapTextMeasure::spacing(font));
}

class PlainLineShaperWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }
};

TEST_F(PlainLineShaperWindowTests, PlainTextsMeasureAsALayoutAndOthersAreLeftToIt) {
    struct Case {
        const char* name;
        std::string text;
        Font font;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"words", "Close the session and its pane", plain, true},
        {"kerned pairs and a ligature", "AVTo Wa Ty fi ffl, Yo.", plain, true},
        {"key signs alone", "⌥⇧⌘↑/↓", plain, true},
        {"accents and punctuation", "Café – naïve · 5 % · “quoted” … ←/→", small, true},
        {"spaced heading", "PANES AND WINDOWS", spaced, true},
        {"spaced ligature letters", "fi ffl", spaced, true},
        {"one character", "T", plain, true},
        {"empty", "", plain, false},
        {"right to left", "New שלום", plain, false},
        {"another script", "Ωmega", plain, false},
        {"emoji", "Go 😀", plain, false},
        {"a sign that can be an emoji", "Return ↩", plain, false},
        {"a sign the font lacks", "Escape ⎋", plain, false},
        {"a sign no font has", "Som ⃀", plain, false},
        {"tab", "a\tb", plain, false},
        {"new line", "a\nb", plain, false},
        {"soft hyphen", "dis\u00ADplay", plain, false},
        {"broken text", "bad \xff byte", plain, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlainLineShaper shaper = shaperFor(c.font);
        const auto line = shaper.line(c.text);
        ASSERT_EQ(line.has_value(), c.plain);
        if (line) {
            const Laid laid = laidOut(c.text, c.font);
            EXPECT_EQ(line->width, laid.width);
            EXPECT_EQ(line->height, laid.height);
        }
    }
}

// Every width from a few characters to wider than the text, in quarter points: where the shaper
// breaks a text it gives the layout's height, and it breaks every text at every width where no
// word is longer than a line.
TEST_F(PlainLineShaperWindowTests, WrappedTextsBreakAsALayoutBreaksThem) {
    const std::vector<std::string> texts = {
        "At a divider: arrows Adjust · Shift 5% · Tab Next · Return Done · Esc Cancel",
        "Go to next waiting session across app",
        "In Settings: Tab moves, arrows change, Space or Return acts.",
        "a-b c/d well-known  two  spaces and one at the end ",
        "Supercalifragilisticexpialidocious words",
    };
    for (const Font& font : {plain, small}) {
        PlainLineShaper shaper = shaperFor(font);
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            const int natural = laidOut(text, font).width;
            const int longestWord = laidOut("Supercalifragilisticexpialidocious", font).width;
            int answered = 0, wideEnough = 0;
            for (int width = 20 * PANGO_SCALE; width <= natural + PANGO_SCALE; width += PANGO_SCALE / 4) {
                const auto height = shaper.wrappedHeight(text, width);
                if (height) {
                    ++answered;
                    ASSERT_EQ(*height, laidOut(text, font, width).height) << "at " << width;
                }
                if (width >= longestWord) {
                    ++wideEnough;
                    EXPECT_TRUE(height.has_value()) << "at " << width;
                }
            }
            EXPECT_GT(answered, 0);
            EXPECT_GT(wideEnough, 0);
        }
    }
    EXPECT_FALSE(shaperFor(spaced).wrappedHeight("PANES AND WINDOWS", 20 * PANGO_SCALE));
}

// Stands between the layout and the measurer and asks a fresh layout every question the build asks.
class CheckedMeasure : public ShortcutMapLayout::Measure {
public:
    Size line(std::string_view text, const Font& font) const override {
        const Size measured = measure_.line(text, font);
        const Laid laid = laidOut(std::string(text), font);
        EXPECT_EQ(measured, Size(std::ceil(laid.width / double(PANGO_SCALE)), std::ceil(laid.height / double(PANGO_SCALE))))
            << text;
        ++asked;
        return measured;
    }
    double wrapped(std::string_view text, const Font& font, double width) const override {
        const double measured = measure_.wrapped(text, font, width);
        const int units = static_cast<int>(std::floor(width * PANGO_SCALE));
        EXPECT_EQ(measured, std::ceil(laidOut(std::string(text), font, units).height / double(PANGO_SCALE)))
            << text << " at " << width;
        ++asked;
        return measured;
    }
    mutable int asked = 0;

private:
    MapTextMeasure measure_;
};

TEST_F(PlainLineShaperWindowTests, EveryQuestionOfARealBuildIsAnsweredAsALayoutWould) {
    const ShortcutHelp help(Keymap::standard(), std::nullopt, false, false, {}, KeyLabels::ansi());
    const struct {
        InterfaceScale scale;
        Size room;
    } rooms[] = {{InterfaceScale{}, Size(976, 676)}, {InterfaceScale{}, Size(516, 396)}, {InterfaceScale{150}, Size(1376, 876)}};
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.room.width);
        const CheckedMeasure measure;
        static_cast<void>(ShortcutMapLayout(measure, room.scale).build(help, room.room));
        EXPECT_GT(measure.asked, 90);
    }
}

} // namespace
} // namespace lumvane
