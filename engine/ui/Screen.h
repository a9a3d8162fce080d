#pragma once
#include <glm/vec2.hpp>

// The size of the screen the UI lays itself out on, in pixels. The window sets
// it; headless runs keep the default.
class Screen
{
public:
    static constexpr glm::vec2 kDefaultSize{1280, 720};
    static glm::vec2 Size();
    static void SetSize(glm::vec2 size);
    static void Register(); // its reset for each engine run; once a process
};
