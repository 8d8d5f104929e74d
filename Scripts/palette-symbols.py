#!/usr/bin/env python3
"""Writes the palette's symbols: one-colour icons on a 16-point grid, drawn as strokes here and
written out as filled shapes, since GTK's symbolic icons take their ink through their fills alone.
Every symbol has one stroke weight; the palette draws them at two sizes (the search glyph larger),
where the same weight reads as the regular and the semibold of the type beside them.

Run from the repository's top: python3 Scripts/palette-symbols.py"""

import math
import os

WEIGHT = 1.5
HALF = WEIGHT / 2
FOLDER = "Resources/Artwork/Symbols/scalable/actions"


def n(v):
    return f"{v:.3f}".rstrip("0").rstrip(".")


def segment(x1, y1, x2, y2):
    """A stroke between two points with round ends."""
    length = math.hypot(x2 - x1, y2 - y1) or 1
    dx, dy = (y2 - y1) / length * HALF, -(x2 - x1) / length * HALF
    corners = [(x1 + dx, y1 + dy), (x2 + dx, y2 + dy), (x2 - dx, y2 - dy), (x1 - dx, y1 - dy)]
    shapes = ['<path d="M' + " L".join(f"{n(x)} {n(y)}" for x, y in corners) + ' Z"/>']
    shapes += [dot(x1, y1, HALF), dot(x2, y2, HALF)]
    return shapes


def line(*points):
    shapes = []
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        shapes += segment(x1, y1, x2, y2)
    return shapes


def arc(cx, cy, r, start, end, steps=24):
    """Degrees, clockwise from three o'clock (y grows downward)."""
    points = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
               cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
    return line(*points)


def dot(cx, cy, r):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"/>'


def circle_path(cx, cy, r):
    return (f"M{n(cx - r)} {n(cy)} A{n(r)} {n(r)} 0 1 0 {n(cx + r)} {n(cy)} "
            f"A{n(r)} {n(r)} 0 1 0 {n(cx - r)} {n(cy)} Z")


def ring(cx, cy, r):
    return [f'<path fill-rule="evenodd" d="{circle_path(cx, cy, r + HALF)} {circle_path(cx, cy, r - HALF)}"/>']


def rounded_path(x, y, w, h, r):
    r = max(0, min(r, w / 2, h / 2))
    return (f"M{n(x + r)} {n(y)} H{n(x + w - r)} A{n(r)} {n(r)} 0 0 1 {n(x + w)} {n(y + r)} V{n(y + h - r)} "
            f"A{n(r)} {n(r)} 0 0 1 {n(x + w - r)} {n(y + h)} H{n(x + r)} A{n(r)} {n(r)} 0 0 1 {n(x)} {n(y + h - r)} "
            f"V{n(y + r)} A{n(r)} {n(r)} 0 0 1 {n(x + r)} {n(y)} Z")


def frame(x, y, w, h, r):
    """The outline of a rounded rectangle, its stroke centred on the given edges."""
    return [f'<path fill-rule="evenodd" d="{rounded_path(x - HALF, y - HALF, w + WEIGHT, h + WEIGHT, r + HALF)} '
            f'{rounded_path(x + HALF, y + HALF, w - WEIGHT, h - WEIGHT, max(0, r - HALF))}"/>']


def solid(x, y, w, h, r=0):
    return [f'<path d="{rounded_path(x, y, w, h, r)}"/>']


def polygon(*points):
    return ['<path d="M' + " L".join(f"{n(x)} {n(y)}" for x, y in points) + ' Z"/>']


def arrow(x1, y1, x2, y2, head=3.5):
    """A shaft from the first point to the second with an open head at the second."""
    angle = math.atan2(y2 - y1, x2 - x1)
    wings = [(x2 - head * math.cos(angle - s), y2 - head * math.sin(angle - s)) for s in (math.pi / 4, -math.pi / 4)]
    return line((x1, y1), (x2, y2)) + line(wings[0], (x2, y2), wings[1])


SYMBOLS = {
    "plus": line((8, 2.5), (8, 13.5)) + line((2.5, 8), (13.5, 8)),
    "stacked-cards": frame(2.5, 6, 11, 7.5, 1.5) + line((4, 3.5), (12, 3.5)),
    "split-side-by-side": frame(1.75, 2.75, 12.5, 10.5, 2) + line((8, 3), (8, 13)),
    "split-stacked": frame(1.75, 2.75, 12.5, 10.5, 2) + line((2, 8), (14, 8)),
    "folder": ['<path fill-rule="evenodd" d="M1.75 3.25 H6 L7.5 4.75 H14.25 V13.25 H1.75 Z '
               'M3.25 4.75 V11.75 H12.75 V6.25 H6.9 L5.4 4.75 Z"/>'],
    "tag": ['<path fill-rule="evenodd" d="M2 2 H8.3 L14.3 8 L8 14.3 L2 8.3 Z M3.5 3.5 V7.7 L8 12.2 L12.2 8 '
            'L7.7 3.5 Z"/>', dot(5.5, 5.5, 1.1)],
    "chevron-down": line((3.5, 6), (8, 10.5), (12.5, 6)),
    "chevron-up": line((3.5, 10), (8, 5.5), (12.5, 10)),
    "plus-on-cards": frame(1.75, 4.75, 9.5, 9.5, 1.5) + line((4.75, 2), (14, 2), (14, 11.25)) +
                     line((6.5, 7.25), (6.5, 11.75)) + line((4.25, 9.5), (8.75, 9.5)),
    "cross": line((3.5, 3.5), (12.5, 12.5)) + line((12.5, 3.5), (3.5, 12.5)),
    "square": frame(3, 3, 10, 10, 1.5),
    "play": ['<path fill-rule="evenodd" d="M3.75 1.9 L13.6 8 L3.75 14.1 Z M5.25 4.6 V11.4 L10.75 8 Z"/>'],
    "window-frame": frame(1.75, 2.75, 12.5, 10.5, 2) + line((2, 5.75), (14, 5.75)),
    "window-over-card": frame(1.75, 4.75, 10.5, 8.5, 1.5) + line((2, 7.5), (12, 7.5)) +
                        line((4.5, 2.25), (14.25, 2.25), (14.25, 10)),
    "arrows-to-line": line((8, 2), (8, 14)) + arrow(1.5, 8, 6, 8, 3) + arrow(14.5, 8, 10, 8, 3),
    "arrows-from-line": line((8, 2), (8, 14)) + arrow(6, 8, 1.5, 8, 3) + arrow(10, 8, 14.5, 8, 3),
    "arrow-up": arrow(8, 13.5, 8, 2.5, 4.5),
    "arrow-down": arrow(8, 2.5, 8, 13.5, 4.5),
    "arrow-left": arrow(13.5, 8, 2.5, 8, 4.5),
    "arrow-right": arrow(2.5, 8, 13.5, 8, 4.5),
    "panel-left": frame(1.75, 2.75, 12.5, 10.5, 2) + line((6, 3), (6, 13)) + line((3.5, 5.5), (4, 5.5)) +
                  line((3.5, 7.75), (4, 7.75)),
    "bullet-list": [dot(2.75, 4, 1.25), dot(2.75, 8, 1.25), dot(2.75, 12, 1.25)] + line((6, 4), (14, 4)) +
                   line((6, 8), (14, 8)) + line((6, 12), (14, 12)),
    "arrows-outward": arrow(6.5, 9.5, 2.5, 13.5, 4) + arrow(9.5, 6.5, 13.5, 2.5, 4),
    "arrows-inward": arrow(2, 14, 6.5, 9.5, 4) + arrow(14, 2, 9.5, 6.5, 4),
    "letters": line((2, 13), (5.5, 3), (9, 13)) + line((3.3, 9.5), (7.7, 9.5)) + line((10.5, 13), (12.75, 7), (15, 13)),
    "letters-larger": line((1.5, 13), (5, 3), (8.5, 13)) + line((2.8, 9.5), (7.2, 9.5)) +
                      line((12.25, 3), (12.25, 9)) + line((9.25, 6), (15.25, 6)),
    "letters-smaller": line((1.5, 13), (5, 3), (8.5, 13)) + line((2.8, 9.5), (7.2, 9.5)) + line((9.5, 6), (15, 6)),
    "terminal-prompt": frame(1.75, 2.75, 12.5, 10.5, 2) + line((4.5, 6), (6.75, 8), (4.5, 10)) + line((8.25, 10.25), (11, 10.25)),
    "cards": frame(1.75, 4.75, 9.5, 9.5, 1.5) + line((4.75, 2), (14, 2), (14, 11.25)),
    "bell": ['<path fill-rule="evenodd" d="M8 1.5 C11 1.5 12.5 3.9 12.5 6.5 V9.5 L14 11.75 V12.5 H2 V11.75 '
             'L3.5 9.5 V6.5 C3.5 3.9 5 1.5 8 1.5 Z M8 3 C6 3 5 4.6 5 6.5 V10 L4.1 11 H11.9 L11 10 V6.5 '
             'C11 4.6 10 3 8 3 Z"/>', dot(8, 14, 1.5)],
    "command-key": ring(4.25, 4.25, 1.75) + ring(11.75, 4.25, 1.75) + ring(4.25, 11.75, 1.75) +
                   ring(11.75, 11.75, 1.75) + frame(6, 6, 4, 4, 0) + line((6, 4.25), (6, 6)) +
                   line((4.25, 6), (6, 6)) + line((10, 4.25), (10, 6)) + line((10, 6), (11.75, 6)) +
                   line((6, 10), (6, 11.75)) + line((4.25, 10), (6, 10)) + line((10, 10), (10, 11.75)) +
                   line((10, 10), (11.75, 10)),
    "keyboard": frame(1.25, 3.75, 13.5, 8.5, 1.5) + [dot(x, y, 0.85) for y in (6.25, 8.25) for x in (4, 6.67, 9.33, 12)] +
                line((5, 10.25), (11, 10.25)),
    "pencil": ['<path fill-rule="evenodd" d="M11 1.6 L14.4 5 L5.4 14 H2 V10.6 Z M11 3.7 L3.5 11.2 V12.5 H4.8 '
               'L12.3 5 Z"/>'] + line((9.25, 3.75), (12.25, 6.75)),
    "two-pages": frame(5.25, 5.25, 8.5, 9, 1.5) + line((2.25, 10.5), (2.25, 2.25), (9.5, 2.25)),
    "clipboard": frame(2.75, 3.25, 10.5, 11, 1.5) + solid(5.5, 1.75, 5, 2.75, 1) + line((5.5, 8), (10.5, 8)) +
                 line((5.5, 10.75), (9, 10.75)),
    "selection-corners": line((2, 5), (2, 2), (5, 2)) + line((11, 2), (14, 2), (14, 5)) +
                         line((14, 11), (14, 14), (11, 14)) + line((5, 14), (2, 14), (2, 11)) + solid(6, 6, 4, 4, 0.5),
    "magnifier": ring(6.75, 6.75, 4.5) + line((10.1, 10.1), (14, 14)),
    "info-circle": ring(8, 8, 6.25) + line((8, 7.25), (8, 11.25)) + [dot(8, 4.9, 1)],
    "arrow-down-circle": ring(8, 8, 6.25) + arrow(8, 4.5, 8, 11.25, 3),
    "gear": ring(8, 8, 2) + ring(8, 8, 4.75) +
            sum((line((8 + 4.75 * math.cos(a), 8 + 4.75 * math.sin(a)), (8 + 6.5 * math.cos(a), 8 + 6.5 * math.sin(a)))
                 for a in [math.radians(45 * i) for i in range(8)]), []),
    "power": arc(8, 8.75, 5.5, -50, 230) + line((8, 1.75), (8, 7.75)),
    "bent-arrow": line((3, 2.5), (3, 7.5), (5, 9.5), (13, 9.5)) + line((9.75, 6.25), (13, 9.5), (9.75, 12.75)),
    "dot": [dot(8, 8, 6)],
}


def main():
    os.makedirs(FOLDER, exist_ok=True)
    for name, shapes in SYMBOLS.items():
        body = "".join(shapes)
        svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">{body}</svg>\n'
        with open(os.path.join(FOLDER, f"lumvane-{name}-symbolic.svg"), "w") as out:
            out.write(svg)
    print(len(SYMBOLS), "symbols")


if __name__ == "__main__":
    main()
