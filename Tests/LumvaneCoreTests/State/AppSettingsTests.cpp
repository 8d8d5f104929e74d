/*
 * Checks how the app's settings are read from JSON, written back, compared and reset. Reading is
 * lenient about missing, null and unknown keys but gives nothing if a known key has the wrong
 * type. Writing leaves out defaults except for the text size, and reading the result again has to
 * restore the same settings.
 */
#include "LumvaneCore/State/AppSettings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

AppSettings with(int points, std::optional<std::string> family, int percent, bool banners) {
    return {TerminalTextSize(points), std::move(family), InterfaceScale{percent}, banners};
}

TEST(AppSettingsTests, DecodesEachKeyWithItsLimitsAndDefaults) {
    struct Case { std::string json; AppSettings settings; };
    // Text size is held to 9 to 28, but an interface scale of 120 is replaced by the default 100
    // instead of the nearest step. 4294967309 is 2³² + 13, so cutting it to 32 bits before
    // applying the limit would give 13 instead of 28. A whole number written as 16.0 is accepted.
    const Case cases[] = {
        {"{}", AppSettings()},
        {R"({"textSize": 5})", with(9, std::nullopt, 100, true)},
        {R"({"textSize": 99})", with(28, std::nullopt, 100, true)},
        {R"({"textSize": 4294967309})", with(28, std::nullopt, 100, true)},
        {R"({"textSize": 16.0})", with(16, std::nullopt, 100, true)},
        {R"({"fontFamily": ""})", AppSettings()},
        {R"({"fontFamily": "Iosevka"})", with(13, "Iosevka", 100, true)},
        {R"({"interfaceScale": 120})", AppSettings()},
        {R"({"interfaceScale": 125})", with(13, std::nullopt, 125, true)},
        {R"({"waitingBanners": false})", with(13, std::nullopt, 100, false)},
        {R"({"textSize": null, "fontFamily": null, "interfaceScale": null, "waitingBanners": null})", AppSettings()},
        {R"({"textSize": 14, "unknown": [1, 2], "theme": "dark"})", with(14, std::nullopt, 100, true)},
        {R"({"textSize": 20, "fontFamily": "Hack", "interfaceScale": 90, "waitingBanners": false})",
         with(20, "Hack", 90, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(AppSettings::decoded(nlohmann::json::parse(c.json)), c.settings);
    }
}

TEST(AppSettingsTests, AValueOfTheWrongTypeRefusesTheWholeFile) {
    // Numbers do not stand in for booleans, nor text for numbers. 1e30 and 2⁶⁴ - 1 do not fit a
    // signed 64-bit integer and are refused, whereas the smaller 4294967309 above is merely
    // limited. In the last object the good textSize of 14 is lost along with the bad key.
    for (const std::string json : {R"({"textSize": "13"})", R"({"textSize": 13.5})", R"({"textSize": true})",
                                   R"({"textSize": 1e30})", R"({"textSize": 18446744073709551615})",
                                   R"({"fontFamily": 12})", R"({"fontFamily": ["Hack"]})",
                                   R"({"interfaceScale": "125"})", R"({"interfaceScale": 112.5})",
                                   R"({"waitingBanners": 0})", R"({"waitingBanners": "false"})",
                                   R"({"textSize": 14, "waitingBanners": 1})", "[]", "13", "null", R"("x")"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(AppSettings::decoded(nlohmann::json::parse(json)), std::nullopt);
    }
}

TEST(AppSettingsTests, WritesTheTextSizeAlwaysAndOtherKeysOnlyAwayFromTheirDefaults) {
    struct Case { AppSettings settings; nlohmann::json json; };
    // The text size is written even at its default of 13. An empty font family means no choice, so
    // its key is left out.
    const Case cases[] = {
        {AppSettings(), {{"textSize", 13}}},
        {with(13, std::nullopt, 100, false), {{"textSize", 13}, {"waitingBanners", false}}},
        {with(13, "Hack", 100, true), {{"textSize", 13}, {"fontFamily", "Hack"}}},
        {with(13, "", 100, true), {{"textSize", 13}}},
        {with(22, "Hack", 150, false),
         {{"textSize", 22}, {"fontFamily", "Hack"}, {"interfaceScale", 150}, {"waitingBanners", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.dump());
        EXPECT_EQ(c.settings.encoded(), c.json);
        AppSettings readBack = c.settings;
        // An empty family is not written and so reads back as none; the expected value has to
        // follow.
        if (readBack.fontFamily == "") readBack.fontFamily.reset();
        EXPECT_EQ(AppSettings::decoded(c.settings.encoded()), readBack);
    }
}

TEST(AppSettingsTests, TheLookIsTextSizeFontAndInterfaceSizeButPanesCareOnlyForTextAndFont) {
    const AppSettings defaults;
    EXPECT_TRUE(defaults.appearanceIsDefault());
    // Turning the banners off does not count as a change to the look.
    EXPECT_TRUE(with(13, std::nullopt, 100, false).appearanceIsDefault());
    EXPECT_FALSE(with(14, std::nullopt, 100, true).appearanceIsDefault());
    EXPECT_FALSE(with(13, "Hack", 100, true).appearanceIsDefault());
    EXPECT_FALSE(with(13, std::nullopt, 110, true).appearanceIsDefault());

    EXPECT_TRUE(with(14, std::nullopt, 100, true).panesDiffer(defaults));
    EXPECT_TRUE(with(13, "Hack", 100, true).panesDiffer(defaults));
    // An interface scale of 150 changes the look but leaves the panes as they are.
    EXPECT_FALSE(with(13, std::nullopt, 150, false).panesDiffer(defaults));
}

TEST(AppSettingsTests, ResettingTheLookKeepsTheBannerSwitch) {
    AppSettings settings = with(20, "Hack", 125, false);
    // The answer tells whether anything changed, so the second reset below gives false.
    EXPECT_TRUE(settings.resetAppearance());
    EXPECT_EQ(settings, with(13, std::nullopt, 100, false));
    EXPECT_FALSE(settings.resetAppearance());
}

} // namespace
} // namespace lumvane
