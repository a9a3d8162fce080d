/*
 * Keeps one process-wide pointer to the window's host and, apart from it, steps through a sorted
 * list of sizes and names quality levels, neither of which needs a host.
 */
#include "engine/device/Display.h"

#include <algorithm>

namespace {
// Null until the first Use; returned by reference so that Use can assign it.
Display::Host*& CurrentHost()
{
    static Display::Host* host = nullptr;
    return host;
}
} // namespace

// Not reset between engine runs: the window that set it outlives them.
void Display::Use(Host* host)
{
    CurrentHost() = host;
}

Display::Host* Display::Current()
{
    return CurrentHost();
}

glm::ivec2 Display::StepSize(const std::vector<glm::ivec2>& sizes, glm::ivec2 now, int step)
{
    if (sizes.empty())
        return now;
    const auto area = [](glm::ivec2 s) { return static_cast<long>(s.x) * s.y; };
    const auto smaller = [&](glm::ivec2 a, glm::ivec2 b) {
        // Equal areas are ordered by width. The partition_point search below relies on `sizes`
        // being sorted in this order.
        return area(a) < area(b) || (area(a) == area(b) && a.x < b.x);
    };
    // Where `now` stands: on its own entry, or between the two around it.
    const auto at = std::find(sizes.begin(), sizes.end(), now);
    long index = 0;
    if (at != sizes.end()) {
        index = at - sizes.begin() + step;
    } else {
        const long above =
            std::partition_point(sizes.begin(), sizes.end(), [&](glm::ivec2 s) { return smaller(s, now); }) -
            sizes.begin();
        if (step == 0)
            return now;
        // `above` is the first entry not smaller than `now`. With `now` between entries 1 and 2 it
        // is 2, so step 1 lands on 2 and step -1 on 1.
        index = step > 0 ? above + step - 1 : above + step;
    }
    index = std::clamp(index, 0L, static_cast<long>(sizes.size()) - 1);
    return sizes[static_cast<size_t>(index)];
}

const char* Display::QualityName(Quality quality)
{
    switch (quality) {
    case Quality::Low:
        return "Low";
    case Quality::Medium:
        return "Medium";
    case Quality::High:
        return "High";
    }
    return "?";
}
