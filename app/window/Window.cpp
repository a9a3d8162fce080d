#include "app/window/Window.h"

#include "app/window/Renderer.h"
#include "app/window/SdlMixer.h"
#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRect.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <stb_image_write.h> // the implementation is in Debian's libstb
#include <stdexcept>

namespace {

SDL_Window* Open(const Window::Settings& settings, void*& context)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("Roadcrew", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.size.x, settings.size.y, flags);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    return window;
}

} // namespace

Window::Window(const Settings& given) : settings(given)
{
    window = Open(settings, context);
    if (!window) {
        // A server or a CI machine: draw offscreen rather than not at all.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        offscreen = true;
        window = Open(settings, context);
        if (!window)
            throw std::runtime_error(std::string("cannot open a window, even offscreen: ") + SDL_GetError());
    }
    // SDL may have picked its offscreen driver by itself when nothing else worked.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "offscreen")
        offscreen = true;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    renderer = std::make_unique<Renderer>(glm::ivec2(w, h));
    Screen::SetSize(glm::vec2(w, h));
    Device::SetOpensLinks(!offscreen);
    auto mixer = std::make_unique<SdlMixer>();
    if (mixer->Open())
        Mixer::Use(std::move(mixer));
}

Window::~Window()
{
    Mixer::Use(nullptr); // back to recording, before SDL goes
    renderer.reset();
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const
{
    return renderer->Size();
}

void Window::Poll(Engine& engine)
{
    int window_w = 1, window_h = 1;
    SDL_GetWindowSize(window, &window_w, &window_h);
    const glm::vec2 to_pixels =
        glm::vec2(renderer->Size()) / glm::vec2(std::max(window_w, 1), std::max(window_h, 1));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            Device::Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                LoseFocus(engine);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                Mixer::Current().PauseAll(false);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0, h = 0;
                SDL_GL_GetDrawableSize(window, &w, &h);
                renderer->Resize({w, h});
                Screen::SetSize(glm::vec2(w, h));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            const glm::vec2 at = glm::vec2(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x,
                                           e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y) *
                                 to_pixels;
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
                engine.PostInput([at] { UiPointer::Down(at); });
            else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
                engine.PostInput([at] { UiPointer::Up(at); });
            else if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_LMASK))
                engine.PostInput([at] { UiPointer::Move(at); });
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat)
                break;
            const std::string key = KeyMap::NameOf(e.key.keysym.sym);
            const bool down = e.type == SDL_KEYDOWN;
            Input::SetKey(key, down);
            if (auto it = settings.keys.press.find(key); it != settings.keys.press.end())
                if (!PressControl(engine, key, it->second, down))
                    for (const std::string& control : it->second)
                        SteerWithoutButtons(key, control, down);
            if (auto it = settings.keys.flip.find(key); down && it != settings.keys.flip.end())
                FlipSlider(engine, key, it->second);
            if (key == settings.keys.tilt_left || key == settings.keys.tilt_right)
                tilt = Input::KeyDown(settings.keys.tilt_right) - Input::KeyDown(settings.keys.tilt_left);
            if (down && key == settings.keys.screenshot && !settings.screenshots.empty()) {
                std::filesystem::create_directories(settings.screenshots);
                const auto name = "roadcrew-" + std::to_string(SDL_GetTicks64()) + ".png";
                SaveScreenshot(engine, settings.screenshots / name);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Every finger is a pointer of its own; the mouse is pointer 0.
            const glm::vec2 at = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(renderer->Size());
            const int finger = 1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
            if (e.type == SDL_FINGERDOWN)
                engine.PostInput([at, finger] { UiPointer::Down(at, finger); });
            else if (e.type == SDL_FINGERUP)
                engine.PostInput([at, finger] { UiPointer::Up(at, finger); });
            else
                engine.PostInput([at, finger] { UiPointer::Move(at, finger); });
            break;
        }
        default:
            break;
        }
    }
}

// With the tilt or the wheel scheme on there are no steer buttons to press: the
// steer keys then turn the wheel and lean the phone, and the scheme reads its own.
void Window::SteerWithoutButtons(const std::string& key, const std::string& control, bool down)
{
    const int way = control == "SteerLeft" ? -1 : control == "SteerRight" ? 1 : 0;
    if (way == 0)
        return;
    if (down)
        steering_keys[key] = way;
    else if (!steering_keys.erase(key))
        return;
    key_steer = 0;
    for (const auto& [held, held_way] : steering_keys)
        key_steer += held_way;
    key_steer = std::clamp(key_steer, -1, 1);
    if (key_steer != 0)
        Input::HoldWheel(static_cast<float>(key_steer));
    else
        Input::ReleaseWheel();
}

// The key presses the first of its controls that a finger could press, at its
// centre, with a pointer of the key's own; letting go of the key lifts that
// pointer there, which clicks the control unless something now covers it.
int Window::KeyPointer(const std::string& key)
{
    return key_pointers.try_emplace(key, -1 - static_cast<int>(key_pointers.size())).first->second;
}

bool Window::PressControl(Engine& engine, const std::string& key, const std::vector<std::string>& names,
                          bool down)
{
    const int pointer = KeyPointer(key);
    if (!down) {
        if (!keys_pressing.erase(key))
            return false;
        engine.PostInput([pointer] { UiPointer::Release(pointer); });
        return true;
    }
    for (const std::string& name : names) {
        if (GameObject* control = UiPointer::PressableNamed(name)) {
            keys_pressing.insert(key);
            Handle<GameObject> target = control;
            engine.PostInput([target, pointer] {
                if (GameObject* pressed = target.Get())
                    UiPointer::Down(UiRect::Of(*pressed).Centre(), pointer);
            });
            return true;
        }
    }
    return false;
}

// The key taps the slider near the end its knob is away from.
void Window::FlipSlider(Engine& engine, const std::string& key, const std::string& name)
{
    GameObject* control = UiPointer::PressableNamed(name);
    const Slider* slider = control ? control->GetComponent<Slider>() : nullptr;
    if (!slider)
        return;
    const Rect r = UiRect::Of(*control);
    const float inset = std::min(2.0f, r.size.x / 4);
    const glm::vec2 at(slider->NormalizedValue() > 0.5f ? r.min.x + inset : r.Max().x - inset, r.Centre().y);
    const int pointer = KeyPointer(key);
    engine.PostInput([at, pointer] {
        UiPointer::Down(at, pointer);
        UiPointer::Up(at, pointer);
    });
}

void Window::LoseFocus(Engine& engine)
{
    Mixer::Current().PauseAll(true);
    const std::vector<std::string> pause = {settings.keys.pause_control};
    if (PressControl(engine, "focus", pause, true))
        PressControl(engine, "focus", pause, false);
}

void Window::Draw(Engine& engine)
{
    // The tilt keys lean the phone smoothly, and it rights itself when let go.
    glm::vec3 g = Input::Acceleration();
    g.x += (static_cast<float>(std::clamp(tilt + key_steer, -1, 1)) - g.x) * 0.15f;
    Input::SetAcceleration(g);
    renderer->Draw(engine.Scene());
    SDL_GL_SwapWindow(window);
}

bool Window::SaveScreenshot(Engine& engine, const std::filesystem::path& file)
{
    // After a swap the back buffer holds nothing defined: draw the frame again.
    renderer->Draw(engine.Scene());
    const std::vector<unsigned char> pixels = renderer->ReadPixels();
    const glm::ivec2 s = renderer->Size();
    return stbi_write_png(file.c_str(), s.x, s.y, 4, pixels.data(), s.x * 4) != 0;
}
