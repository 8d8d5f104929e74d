/*
 * Chooses how many titles a joined row shows and how wide each becomes. The constructor first
 * settles the count, testing it against the shortest allowed name, and then finds one cap for the
 * shown titles in the room left beside gaps and fold label. Negative widths count as zero.
 */
#include "LumvaneCore/SessionList/LineTitles.h"

#include <algorithm>
#include <cmath>

namespace lumvane {

namespace {

double natural(double width) {
    return std::max(width, 0.0);
}

// The first k titles, with the focused one in the last place when it lies beyond them.
std::vector<std::int64_t> shownSet(std::int64_t k, std::int64_t n, std::optional<std::int64_t> focused) {
    std::vector<std::int64_t> shown;
    for (std::int64_t index = 0; index < k; ++index) shown.push_back(index);
    // `back` needs k to be at least 1, which the constructor ensures. With k 2 of 5 titles and the
    // focus on 4 the set is 0, 4.
    if (focused && *focused >= k && *focused < n) shown.back() = *focused;
    return shown;
}

double cappedSum(const std::vector<double>& widths, const std::vector<std::int64_t>& shown, double cap) {
    double sum = 0;
    for (auto index : shown) sum += std::min(natural(widths[index]), cap);
    return sum;
}

// The common cap at which the shown titles fill the room, found by halving.
double commonCap(const std::vector<double>& widths, const std::vector<std::int64_t>& shown, double room) {
    double low = 0;
    double high = natural(*std::max_element(widths.begin(), widths.end()));
    // `low` stays a cap that fits and `high` one that does not, so returning `low` does not
    // overfill the room.
    for (int step = 0; step < 32; ++step) {
        const double mid = (low + high) * 0.5;
        if (cappedSum(widths, shown, mid) > room) {
            high = mid;
        } else {
            low = mid;
        }
    }
    return low;
}

} // namespace

LineTitles::LineTitles(const std::vector<double>& widths, double room, std::optional<std::int64_t> focused,
                       InterfaceScale scale, const FoldWidth& foldWidth) {
    const auto n = static_cast<std::int64_t>(widths.size());
    if (n == 0) return;
    const double gap = scale.scaled(separator);
    const double foldRoom = scale.scaled(foldGap);
    const double least = scale.scaled(shortestName);
    const auto roomLeft = [&](std::int64_t k) {
        double left = room - gap * static_cast<double>(k - 1);
        if (k < n) left -= foldRoom + std::max(foldWidth(n - k), 0.0);
        return std::max(left, 0.0);
    };

    // One title is shown however tight the room is, so the search ends at 2. It starts at n to
    // find the largest count that fits.
    std::int64_t k = 1;
    for (std::int64_t tried = n; tried >= 2; --tried) {
        if (cappedSum(widths, shownSet(tried, n, focused), least) <= roomLeft(tried)) {
            k = tried;
            break;
        }
    }
    folded = n - k;
    const auto shown = shownSet(k, n, focused);
    const double left = roomLeft(k);
    const bool fits = cappedSum(widths, shown, INFINITY) <= left;
    const double cap = fits ? 0 : commonCap(widths, shown, left);
    for (auto index : shown) {
        // Widths 100, 100 and 30 in a room of 200 at 100 % leave 174 after two gaps, so the cap
        // comes out just below 72; the small addition lets it floor to 72 instead of 71.
        const double width = fits ? natural(widths[index]) : std::floor(std::min(natural(widths[index]), cap) + 0.000001);
        slots.push_back({index, width});
    }
}

} // namespace lumvane
