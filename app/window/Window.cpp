#include "app/window/Window.h"

#include "app/window/KeyBindings.h"
#include "app/window/Renderer.h"
#include "app/window/SdlMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/io/DataFile.h"
#include "engine/io/FieldJson.h"
#include "engine/ui/UiPointer.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <glm/common.hpp>
#include <iostream>
#include <optional>
#include <stb_image.h> // the implementations are in Debian's libstb
#include <stb_image_write.h>
#include <stdexcept>

namespace {

// The sizes a window is kept at and sized to.
constexpr glm::ivec2 kMinSize{320, 240}, kMaxSize{7680, 4320};

// As window.json keeps it.
const char* QualityWord(Display::Quality quality)
{
    switch (quality) {
    case Display::Quality::Low:
        return "low";
    case Display::Quality::High:
        return "high";
    case Display::Quality::Medium:
        break;
    }
    return "medium";
}

Renderer::Look LookOf(Display::Quality quality)
{
    switch (quality) {
    case Display::Quality::Low:
        return Renderer::Look::Low;
    case Display::Quality::High:
        return Renderer::Look::High;
    case Display::Quality::Medium:
        break;
    }
    return Renderer::Look::Medium;
}

// What OpenGL a context made without asking for a version offers, as "OpenGL 3.0
// Mesa 22.3.6 (llvmpipe (LLVM 15.0.6, 256 bits))"; empty when not even that can be made.
std::string OfferedOpenGl(SDL_Window* window)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext plain = SDL_GL_CreateContext(window);
    if (!plain)
        return {};
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "unknown");
    };
    std::string offered = "OpenGL " + text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
    SDL_GL_DeleteContext(plain);
    return offered;
}

// The desktop's picture of the window (its title bar, the task switcher): a
// missing or unreadable file leaves the window without one, and says so.
void SetIcon(SDL_Window* window, const std::filesystem::path& file)
{
    if (file.empty())
        return;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!pixels) {
        Log::Warning("{}: the window's icon cannot be read ({})", file.string(), stbi_failure_reason());
        return;
    }
    if (SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, surface); // SDL keeps a copy
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
}

// A window with an OpenGL 3.3 core context, or none. `unfit` says why when the
// window opened but its OpenGL is not what the renderer needs: then drawing
// offscreen would not help a player who has a display.
SDL_Window* Open(const Window::Settings& settings, void*& context, std::string& unfit)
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
    SetIcon(window, settings.icon); // before the context, which can take seconds to make
    context = SDL_GL_CreateContext(window);
    if (!context) {
        const std::string refused = SDL_GetError();
        const std::string offered = OfferedOpenGl(window);
        unfit = "the game needs OpenGL 3.3 (a core profile); this machine's driver offers " +
                (offered.empty() ? "no OpenGL at all (" + refused + ")" : offered);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(settings.vsync && !settings.no_vsync ? 1 : 0);
    return window;
}

} // namespace

Window::Window(const Settings& given)
    : settings(given), keys(given.keys), windowed_size(given.size), opened_size(given.size)
{
    std::string unfit;
    window = Open(settings, context, unfit);
    if (!window && unfit.empty()) {
        // A server or a CI machine: draw offscreen rather than not at all.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        offscreen = true;
        window = Open(settings, context, unfit);
    }
    if (!window)
        throw std::runtime_error(
            unfit.empty() ? std::string("cannot open a window, even offscreen: ") + SDL_GetError() : unfit);
    // SDL may have picked its offscreen driver by itself when nothing else worked.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "offscreen")
        offscreen = true;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    renderer = std::make_unique<Renderer>(glm::ivec2(w, h), false, LookOf(settings.quality));
    Screen::SetSize(glm::vec2(w, h));
    Device::SetOpensLinks(!offscreen);
    Device::SetVibrator([this](float strength, float seconds) { pads.Rumble(strength, seconds); });
    Display::Use(this);
    auto mixer = std::make_unique<SdlMixer>();
    if (mixer->Open())
        Mixer::Use(std::move(mixer));
}

Window::Settings Window::Settings::Remembered(const std::filesystem::path& file, Settings fallback)
{
    // A few numbers: a file that is more, or no plain file at all, is none of ours.
    constexpr std::uintmax_t kMaxStateBytes = 4096;
    const DataFile::Contents contents = DataFile::Read(file, kMaxStateBytes);
    if (contents.status == DataFile::Contents::Status::Refused)
        Log::Warning("{}: the window's size is not read ({}); it opens at its default", file.string(),
                     contents.why);
    if (contents.status != DataFile::Contents::Status::Read)
        return fallback;
    try {
        const nlohmann::json j = ParseJsonText(contents.text, 2);
        // A whole number in range, or none: 1.2e81 is no width, and would not fit an int.
        const auto whole = [&j](const char* key, int low, int high) -> std::optional<int> {
            const auto it = j.find(key);
            if (it == j.end() || !it->is_number_integer() || *it < low || *it > high)
                return std::nullopt;
            return it->get<int>();
        };
        if (const std::optional<int> fps =
                whole("max_fps", 0, 1000)) // files written before it was kept have none
            fallback.max_fps = *fps;
        const std::optional<int> width = whole("width", kMinSize.x, kMaxSize.x),
                                 height = whole("height", kMinSize.y, kMaxSize.y);
        if (width && height)
            fallback.size = {*width, *height};
        if (const auto vsync = j.find("vsync"); vsync != j.end() && vsync->is_boolean())
            fallback.vsync = vsync->get<bool>(); // files written before it was kept have none
        if (const auto quality = j.find("quality"); quality != j.end() && quality->is_string())
            for (const Display::Quality q : Display::kQualities)
                if (*quality == QualityWord(q))
                    fallback.quality = q;
        fallback.fullscreen = j.at("fullscreen").get<bool>();
    } catch (const std::exception&) {
        // Not what this window writes: the defaults, and it is written anew at the end.
    }
    return fallback;
}

void Window::Remember()
{
    if (settings.remember.empty())
        return;
    // The window's own size, as the player left it; full screen, the size it had before.
    if (settings.fullscreen)
        settings.size = windowed_size;
    else
        SDL_GetWindowSize(window, &settings.size.x, &settings.size.y);
    settings.Keep();
}

bool Window::Settings::Keep() const
{
    std::error_code error;
    std::filesystem::create_directories(remember.parent_path(), error);
    const std::string failure = DataFile::Write(remember, nlohmann::json{{"width", size.x},
                                                                         {"height", size.y},
                                                                         {"fullscreen", fullscreen},
                                                                         {"vsync", vsync},
                                                                         {"quality", QualityWord(quality)},
                                                                         {"max_fps", max_fps}}
                                                                  .dump(2) +
                                                              "\n");
    if (!failure.empty())
        Log::Warning("{}: the window's size could not be kept for the next run: {}", remember.string(),
                     failure);
    return failure.empty();
}

void Window::ToggleFullscreen()
{
    // Flipped first, because Remember below reads the new state to choose which size to write.
    settings.fullscreen = !settings.fullscreen;
    if (settings.fullscreen) {
        // Read before the switch, since afterwards SDL would give the full-screen size. A window
        // dragged to 1000x600 comes back at 1000x600.
        SDL_GetWindowSize(window, &windowed_size.x, &windowed_size.y);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, windowed_size.x, windowed_size.y);
    }
    Remember();
}

void Window::SetFullscreen(bool on)
{
    if (on != settings.fullscreen)
        ToggleFullscreen();
}

std::vector<glm::ivec2> Window::Sizes() const
{
    // The window's own: the size it opened at, so that the player can go back to it, and its size now.
    std::vector<glm::ivec2> sizes = {opened_size, WindowSize()};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i)
        // The offscreen driver lists a mode of no size at all.
        if (SDL_DisplayMode mode{};
            SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w >= kMinSize.x && mode.h >= kMinSize.y)
            sizes.emplace_back(mode.w, mode.h);
    // A mode is listed once for each refresh rate and pixel format it comes in.
    const auto area = [](glm::ivec2 s) { return static_cast<long>(s.x) * s.y; };
    std::sort(sizes.begin(), sizes.end(), [&](glm::ivec2 a, glm::ivec2 b) {
        return area(a) < area(b) || (area(a) == area(b) && a.x < b.x);
    });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

glm::ivec2 Window::WindowSize() const
{
    if (settings.fullscreen)
        return windowed_size;
    glm::ivec2 size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

void Window::SetWindowSize(glm::ivec2 size)
{
    size = glm::clamp(size, kMinSize, kMaxSize);
    windowed_size = size;
    if (!settings.fullscreen) {
        SDL_SetWindowSize(window, size.x, size.y);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    Remember();
}

bool Window::Vsync() const
{
    return settings.vsync && !settings.no_vsync;
}

void Window::SetVsync(bool on)
{
    settings.vsync = on;
    settings.no_vsync = false; // the player's choice from now on
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
        Log::Warning("vsync cannot be turned {} here: {}", on ? "on" : "off", SDL_GetError());
    Remember();
}

void Window::SetQuality(Display::Quality quality)
{
    settings.quality = quality;
    renderer->SetLook(LookOf(quality));
    Remember();
}

void Window::DrawFirstLook(bool first)
{
    renderer->SetLook(first ? Renderer::Look::First : LookOf(settings.quality));
}

std::vector<Display::Binding> Window::Bindings() const
{
    std::vector<Display::Binding> list;
    for (size_t i = 0; i < KeyBindings::Actions().size(); ++i) {
        Display::Binding& binding = list.emplace_back();
        binding.action = KeyBindings::Actions()[i].name;
        for (const std::string& key : KeyBindings::KeysOf(keys.Map(), static_cast<int>(i))) {
            std::string& line = KeyBindings::IsPad(key) ? binding.pad : binding.keys;
            line += (line.empty() ? "" : ", ") + KeyBindings::Label(key);
        }
    }
    return list;
}

void Window::CaptureKey(int action)
{
    if (action < 0 || static_cast<size_t>(action) >= KeyBindings::Actions().size())
        return;
    capturing = action;
}

void Window::CancelCapture()
{
    if (capturing >= 0)
        Captured(Display::Capture::Outcome::Cancelled, "");
}

void Window::Captured(Display::Capture::Outcome outcome, const std::string& key)
{
    captured = {};
    captured.outcome = outcome;
    captured.action = capturing;
    capturing = -1;
    if (key.empty())
        return;
    captured.key = KeyBindings::IsPad(key) ? "Pad " + KeyBindings::Label(key) : KeyBindings::Label(key);
    swallowed.insert(key); // its release is the editor's too
    if (outcome != Display::Capture::Outcome::Bound)
        return;
    KeyMap map = keys.Map();
    captured.taken_from = KeyBindings::Bind(map, captured.action, key);
    UseKeys(map);
}

void Window::ResetBindings()
{
    CancelCapture();
    UseKeys(KeyMap::Defaults());
}

void Window::UseKeys(const KeyMap& map)
{
    // Only in the menu's panel: nothing is held that the new controls would need to let go.
    keys = KeyControls(map);
    settings.keys = map;
    if (!settings.keys_folder.empty())
        map.Save(settings.keys_folder); // it warns when it cannot
}

bool Window::Capture(const SDL_Event& e)
{
    using Outcome = Display::Capture::Outcome;
    // What was captured is let go without the game seeing it.
    const auto release = [this](const std::string& key) { return swallowed.erase(key) > 0; };
    switch (e.type) {
    case SDL_KEYUP:
        return release(KeyMap::NameOf(e.key.keysym.scancode, e.key.keysym.sym));
    case SDL_CONTROLLERBUTTONUP:
        return release(KeyMap::PadButtonName(e.cbutton.button));
    case SDL_CONTROLLERAXISMOTION: {
        const bool trigger = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                             e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        const bool pushed = std::abs(e.caxis.value) >= 16384; // past half way, as the pads press
        const std::string name = KeyMap::PadAxisName(e.caxis.axis);
        if (swallowed.contains(name)) {
            if (!pushed)
                swallowed.erase(name);
            return true;
        }
        if (capturing < 0 || !pushed)
            return false;
        // A trigger binds; a stick only steers and moves the focus, and does nothing while the editor waits.
        if (trigger) {
            Input::Use(InputKind::Pad);
            Captured(Outcome::Bound, name);
        }
        return true;
    }
    default:
        break;
    }
    if (capturing < 0)
        return false;
    if (e.type == SDL_KEYDOWN) {
        if (e.key.repeat)
            return true;
        const std::string key = KeyMap::NameOf(e.key.keysym.scancode, e.key.keysym.sym);
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        Input::Use(InputKind::Keys);
        if (e.key.keysym.sym == SDLK_ESCAPE) {
            Captured(Outcome::Cancelled, key);
        } else if (e.key.keysym.sym == SDLK_F11 || (alt && e.key.keysym.sym == SDLK_RETURN)) {
            Captured(Outcome::Refused, key); // the window's full-screen keys
            captured.key = alt ? "Alt+Enter" : "F11";
        } else {
            Captured(Outcome::Bound, key);
        }
        return true;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        const std::string button = KeyMap::PadButtonName(e.cbutton.button);
        Input::Use(InputKind::Pad);
        Captured(e.cbutton.button == SDL_CONTROLLER_BUTTON_B ? Outcome::Cancelled : Outcome::Bound, button);
        return true;
    }
    return false;
}

Window::~Window()
{
    Remember();
    Display::Use(nullptr);
    Device::SetVibrator(nullptr);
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

int Window::DrawCalls() const
{
    return renderer->DrawCalls();
}

void Window::Poll(Engine& engine)
{
    int window_w = 1, window_h = 1;
    SDL_GetWindowSize(window, &window_w, &window_h);
    const glm::vec2 to_pixels =
        glm::vec2(renderer->Size()) / glm::vec2(std::max(window_w, 1), std::max(window_h, 1));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (Capture(e))
            continue;
        if (pads.Handle(e, engine, keys))
            continue;
        switch (e.type) {
        case SDL_QUIT:
            Device::Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                Mixer::Current().PauseAll(true);
                keys.LoseFocus(engine);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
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
            // The window's own keys, not the game's.
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (e.key.keysym.sym == SDLK_F11 || (alt && e.key.keysym.sym == SDLK_RETURN)) {
                if (e.type == SDL_KEYDOWN)
                    ToggleFullscreen();
                break;
            }
            const std::string key = KeyMap::NameOf(e.key.keysym.scancode, e.key.keysym.sym);
            const bool down = e.type == SDL_KEYDOWN;
            if (down)
                Input::Use(InputKind::Keys);
            keys.Key(engine, key, down);
            if (down && key == keys.Map().screenshot && !settings.screenshots.empty()) {
                std::error_code unmade; // then the picture is not kept, and the game plays on
                std::filesystem::create_directories(settings.screenshots, unmade);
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

void Window::StepControls(Engine& engine)
{
    keys.Frame(engine, Time::UnscaledDeltaTime());
}

void Window::Draw(Engine& engine)
{
    StepControls(engine);
    renderer->Draw(engine.Scene());
    SDL_GL_SwapWindow(window);
}

bool Window::SaveScreenshot(Engine& engine, const std::filesystem::path& file)
{
    // After a swap the back buffer holds nothing defined: draw the frame again.
    renderer->Draw(engine.Scene());
    const std::vector<unsigned char> pixels = renderer->ReadPixels();
    const glm::ivec2 s = renderer->Size();
    // Four bytes a pixel in tightly packed rows, so a picture 1280 wide has a stride of 5120
    // bytes. False means the file could not be written.
    return stbi_write_png(file.c_str(), s.x, s.y, 4, pixels.data(), s.x * 4) != 0;
}
