#pragma once
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

class Engine;
class Renderer;
struct SDL_Window;

// The game's window: SDL2 with an OpenGL 3.3 core context. Mouse presses go
// through the engine's one pointer dispatch, keys to Input, closing quits. With
// no display, it opens offscreen (SDL's offscreen driver) and says so.
class Window
{
public:
    struct Settings
    {
        glm::ivec2 size{1280, 720};
        bool fullscreen = false;
    };

    // std::runtime_error when no window can be opened at all.
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the pending events; input reaches the game in the next frame's input phase.
    void Poll(Engine& engine);
    void Draw(Engine& engine);
    // Draws the current frame again and saves it as a PNG.
    bool SaveScreenshot(Engine& engine, const std::filesystem::path& file);
    bool Offscreen() const { return offscreen; }
    glm::ivec2 Size() const;

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool offscreen = false;
};
