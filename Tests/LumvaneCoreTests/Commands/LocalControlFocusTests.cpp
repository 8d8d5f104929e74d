/*
 * Builds focus values from keyboard ownership, window state, a hidden flag and a visible size,
 * then reads back the derived answers. Being able to request focus needs a visible control but not
 * the keyboard; being focused needs both.
 */
#include "LumvaneCore/Commands/LocalControlFocus.h"

#include <gtest/gtest.h>

using lumvane::LocalControlFocus;

TEST(LocalControlFocusTests, AccessibilityFocusedOnlyWhenOwningTheKeyboardAndVisible) {
    const LocalControlFocus focused(true, true, false, {40, 12});
    EXPECT_TRUE(focused.canRequestAccessibilityFocus);
    EXPECT_TRUE(focused.accessibilityFocused());

    const LocalControlFocus notOwning(false, true, false, {40, 12});
    EXPECT_TRUE(notOwning.canRequestAccessibilityFocus);
    EXPECT_FALSE(notOwning.accessibilityFocused());

    // A height of 0 leaves nothing visible, so owning the keyboard is not enough.
    const LocalControlFocus flat(true, true, false, {40, 0});
    EXPECT_TRUE(flat.ownsKeyboard);
    EXPECT_FALSE(flat.canRequestAccessibilityFocus);
    EXPECT_FALSE(flat.accessibilityFocused());

    // Equality goes by the outcome: one control is outside the key window and the other is hidden,
    // yet neither can request focus.
    EXPECT_EQ(LocalControlFocus(true, false, false, {40, 12}), LocalControlFocus(true, true, true, {40, 12}));
    EXPECT_NE(focused, notOwning);
}
