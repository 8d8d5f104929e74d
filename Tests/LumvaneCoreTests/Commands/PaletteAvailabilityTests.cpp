/*
 * Resolves a list of given actions into the ones a palette offers, from three facts about its
 * window. The result has no duplicates and follows the order of the Action enumeration.
 */
#include "LumvaneCore/Commands/PaletteAvailability.h"

#include <gtest/gtest.h>

using namespace lumvane;

TEST(PaletteAvailabilityTests, OffersEachActionOnceInDeclarationOrder) {
    using enum Action;
    struct Case {
        const char* what;
        std::vector<Action> given;
        bool fullScreenAtInvocation, ownsSheet, hostAvailable;
        std::vector<Action> offered;
    };
    // Full screen can appear without being given, but only if it was offered on opening and the
    // window's own sheet is attached; dropping either condition leaves just the given actions. It
    // is inserted at its enumeration place, between adjustSidebarWidth and biggerText, and is not
    // doubled when also given. Without a host the result is empty.
    const Case cases[] = {
        {"repeats and order of the input do not matter", {copy, newSession, copy}, false, false, true,
         {newSession, copy}},
        {"the window is gone", {copy, newSession}, true, true, false, {}},
        {"full screen offered on opening, own sheet attached", {biggerText, adjustSidebarWidth, quit}, true, true, true,
         {adjustSidebarWidth, toggleFullScreen, biggerText, quit}},
        {"full screen offered on opening, sheet no longer its own", {copy}, true, false, true, {copy}},
        {"own sheet, full screen not offered on opening", {copy}, false, true, true, {copy}},
        {"full screen given and kept", {toggleFullScreen, toggleFullScreen}, true, true, true, {toggleFullScreen}},
        {"nothing given", {}, false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PaletteAvailability::resolve(c.given, c.fullScreenAtInvocation, c.ownsSheet, c.hostAvailable),
                  c.offered);
    }
}
