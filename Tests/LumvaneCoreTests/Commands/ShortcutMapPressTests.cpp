/*
 * Pins what a key press does while a shortcut map may be on screen, and where a scroll step then
 * leaves the map. A press is turned into one answer: route it on, drop it, scroll, close the map,
 * or close it and route. Chords bound in the key map take precedence over scrolling, and a press
 * with no other meaning closes the map. The scroll answer carries a step, which the offset
 * function turns into a position inside the content.
 */
#include "LumvaneCore/Commands/ShortcutMapPress.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

constexpr Modifiers none{};
constexpr Modifiers command = Modifiers::command;

// In the table below these keys come with a code and no Key, so they can be recognised by their
// code alone.
constexpr std::uint16_t space = 49, escape = 53, pageUp = 116, pageDown = 121, home = 115, end = 119;

} // namespace

TEST(ShortcutMapPressTests, WhatEachPressDoesToTheMap) {
    using Press = ShortcutMapPress;
    struct Case {
        const char* press;
        std::optional<Key> key;
        std::optional<std::uint16_t> code;
        Modifiers held;
        bool isRepeat;
        bool mapIsUp;
        Press answer;
    };
    const Key slash{PhysicalKey::slash, command};
    const Key down{PhysicalKey::downArrow, none};
    // The map's own chord is routed once and its repeats are dropped, even with the map down;
    // otherwise holding it could act again and again. Other presses are routed as they are while
    // the map is down. Modifiers matter for scrolling: Shift turns Space from page down to page
    // up, but Shift with the down arrow closes the map. Without a code, the key and its own
    // modifiers decide, not the held ones.
    const Case cases[] = {
        {"a chord of the key map", Key{PhysicalKey::t, command}, 17, command, false, true, Press::closeThenRoute()},
        {"the alias of bigger text", Key{PhysicalKey::equal, Modifiers::shift | command}, 24,
         Modifiers::shift | command, false, true, Press::closeThenRoute()},
        {"the map's own chord", slash, 44, command, false, true, Press::route()},
        {"the map's own chord held", slash, 44, command, true, true, Press::drop()},
        {"the map's own chord held while the map is down", slash, 44, command, true, false, Press::drop()},
        {"a chord while the map is down", Key{PhysicalKey::t, command}, 17, command, false, false, Press::route()},
        {"a letter while the map is down", Key{PhysicalKey::a, none}, 0, none, false, false, Press::route()},
        {"a repeated letter while the map is down", Key{PhysicalKey::a, none}, 0, none, true, false, Press::route()},
        {"down arrow", down, 125, none, false, true, Press::scroll(MapScroll::lineDown)},
        {"down arrow held", down, 125, none, true, true, Press::scroll(MapScroll::lineDown)},
        {"shift and down arrow", Key{PhysicalKey::downArrow, Modifiers::shift}, 125, Modifiers::shift, false, true,
         Press::closeOnly()},
        {"next row", Key{PhysicalKey::downArrow, Modifiers::option | command}, 125, Modifiers::option | command, false,
         true, Press::closeThenRoute()},
        {"space", std::nullopt, space, none, false, true, Press::scroll(MapScroll::pageDown)},
        {"shift and space", std::nullopt, space, Modifiers::shift, false, true, Press::scroll(MapScroll::pageUp)},
        {"control and space", std::nullopt, space, Modifiers::control, false, true, Press::closeOnly()},
        {"page up", std::nullopt, pageUp, none, false, true, Press::scroll(MapScroll::pageUp)},
        {"page down", std::nullopt, pageDown, none, false, true, Press::scroll(MapScroll::pageDown)},
        {"home", std::nullopt, home, none, false, true, Press::scroll(MapScroll::top)},
        {"end", std::nullopt, end, none, false, true, Press::scroll(MapScroll::bottom)},
        {"command and end", std::nullopt, end, command, false, true, Press::closeOnly()},
        {"escape", std::nullopt, escape, none, false, true, Press::closeOnly()},
        {"return", Key{PhysicalKey::returnKey, none}, 36, none, false, true, Press::closeOnly()},
        {"left arrow", Key{PhysicalKey::leftArrow, none}, 123, none, false, true, Press::closeOnly()},
        {"an unbound letter", Key{PhysicalKey::a, none}, 0, none, false, true, Press::closeOnly()},
        {"no code, a key reading as up arrow", Key{PhysicalKey::upArrow, none}, std::nullopt, none, false, true,
         Press::scroll(MapScroll::lineUp)},
        {"no code, the key's modifiers count", Key{PhysicalKey::upArrow, Modifiers::shift}, std::nullopt, none, false,
         true, Press::closeOnly()},
        {"no code and no key", std::nullopt, std::nullopt, none, false, true, Press::closeOnly()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        // The standard key map makes Command-T and the slash chord bound, so rebinding them there
        // would change the expected answers.
        EXPECT_EQ(Press::of(c.key, c.code, c.held, c.isRepeat, c.mapIsUp, Keymap::standard()), c.answer);
    }
    // The step has to be part of the hash, since both values are scroll answers.
    EXPECT_NE(std::hash<Press>{}(Press::scroll(MapScroll::top)), std::hash<Press>{}(Press::scroll(MapScroll::bottom)));
}

TEST(ShortcutMapPressTests, ScrollOffsetsStayWithinTheContent) {
    struct Case {
        MapScroll step;
        double from, visible, content, line, overlap;
        double offset;
    };
    using enum MapScroll;
    // A page step is the visible height less the overlap, 400 - 40 = 360, so paging down from 100
    // gives 460. From 500 it would give 860 and is held to 1000 - 400 = 600. The step is never
    // less than a line: an overlap of 390 leaves 10, so the move is 20.
    const Case cases[] = {
        {lineDown, 100, 400, 1000, 20, 40, 120},
        {lineUp, 100, 400, 1000, 20, 40, 80},
        {lineUp, 10, 400, 1000, 20, 40, 0},
        {pageDown, 100, 400, 1000, 20, 40, 460},
        {pageDown, 500, 400, 1000, 20, 40, 600},
        {pageUp, 500, 400, 1000, 20, 40, 140},
        {pageUp, 100, 400, 1000, 20, 40, 0},
        {top, 500, 400, 1000, 20, 40, 0},
        {bottom, 0, 400, 1000, 20, 40, 600},
        // An overlap larger than the page moves a page step by one line.
        {pageDown, 100, 400, 1000, 20, 500, 120},
        {pageUp, 100, 400, 1000, 20, 390, 80},
    };
    for (const Case& c : cases) {
        // The step is cast to a number because a scoped enum does not convert to one by itself for
        // the trace.
        SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(c.step) << " from " << c.from);
        EXPECT_EQ(offset(c.step, c.from, c.visible, c.content, c.line, c.overlap), c.offset);
    }
    // Content shorter than the room never scrolls.
    for (const MapScroll step : allMapScrolls)
        EXPECT_EQ(offset(step, 0, 400, 300, 20, 40), 0);
}
