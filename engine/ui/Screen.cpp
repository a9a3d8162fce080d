#include "engine/ui/Screen.h"

#include "engine/core/StaticState.h"
#include "engine/ui/UiPointer.h"

#include <glm/common.hpp>

namespace {
glm::vec2& ScreenSize()
{
    static glm::vec2 size = Screen::kDefaultSize;
    return size;
}

} // namespace

// Every engine run starts on the default screen with nothing pressed.
void Screen::Register()
{
    StaticState::Register([] {
        ScreenSize() = Screen::kDefaultSize;
        UiPointer::Reset();
    });
}

glm::vec2 Screen::Size() { return ScreenSize(); }
void Screen::SetSize(glm::vec2 size) { ScreenSize() = glm::max(size, glm::vec2(1)); }
