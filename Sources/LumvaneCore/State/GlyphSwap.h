#pragma once

namespace lumvane {

// The timing of a glyph swap: the old glyph fades out, the new one drops in by a few points and
// settles. The caller passes the desktop's reduced-motion choice.
struct GlyphSwap {
    static constexpr double fade = 0.07;   // seconds
    static constexpr double settle = 0.16; // seconds
    static constexpr double drop = 4;      // points
    static constexpr double beat = 1.0 / 60;

    // The glyph's vertical offset `after` seconds into the swap: `drop` at the start, falling
    // linearly to 0 at `settle`; always 0 with reduced motion.
    static double offset(double after, bool reduceMotion);
};

} // namespace lumvane
