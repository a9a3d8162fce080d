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

// What may cover the whole screen over the UI, such as a full-screen ad. While
// it covers, the pointer reaches it alone. One at a time; none by default: a
// service that shows one puts it here, so the UI needs to know no service.
class ScreenOverlay
{
public:
    virtual ~ScreenOverlay() = default;
    virtual bool Covering() const = 0;
    virtual void Press(glm::vec2 position) = 0; // a press while it covers
    virtual void Dismiss() = 0;                 // the back key: as a press on its close control

    static void Use(ScreenOverlay* overlay); // kept, not owned: it lives for the process
    static ScreenOverlay* Current();
    static bool Covers(); // there is one, and it covers now
};
