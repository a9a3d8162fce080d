/*
 * Holds the screen's size and the overlay in use, each in a function-local static behind one
 * accessor; the reset that Register installs restores the size alone and leaves the overlay in
 * place.
 */
#include "engine/device/Screen.h"

#include "engine/core/StaticState.h"

#include <glm/common.hpp>

namespace {
glm::vec2& ScreenSize()
{
    static glm::vec2 size = Screen::kDefaultSize;
    return size;
}

ScreenOverlay*& CurrentOverlay()
{
    static ScreenOverlay* overlay = nullptr;
    return overlay;
}

} // namespace

// Every engine run starts on the default screen.
void Screen::Register()
{
    StaticState::Register([] { ScreenSize() = Screen::kDefaultSize; });
}

void ScreenOverlay::Use(ScreenOverlay* overlay)
{
    CurrentOverlay() = overlay;
}

ScreenOverlay* ScreenOverlay::Current()
{
    return CurrentOverlay();
}

bool ScreenOverlay::Covers()
{
    const ScreenOverlay* overlay = Current();
    return overlay && overlay->Covering();
}

glm::vec2 Screen::Size()
{
    return ScreenSize();
}
// Each side is raised to at least 1, so (0, 720) becomes (1, 720) and neither side is ever zero or
// negative.
void Screen::SetSize(glm::vec2 size)
{
    ScreenSize() = glm::max(size, glm::vec2(1));
}
