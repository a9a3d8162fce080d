#include "engine/device/Device.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/io/StateDump.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

struct DeviceState
{
    bool opens_links = false;
    bool quit = false;
    std::vector<std::string> links;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool HostCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// What may follow the host: RFC 3986 characters less the ones a shell or a
// quoting mistake could make anything of.
bool PathCharacter(char c)
{
    if (std::isalnum(static_cast<unsigned char>(c)))
        return true;
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!&*+,=%";
    return kAllowed.find(c) != std::string_view::npos;
}

// Records the link and, where the front end lets us, hands it to xdg-open.
bool Launch(const std::string& link)
{
    State().links.push_back(link);
    if (!State().opens_links)
        return true;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(link.c_str()), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (error != 0) {
        Log::Warning("cannot start xdg-open to open a link");
        return false;
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach(); // reaped without holding up the frame
    return true;
}

} // namespace

void Device::Register()
{
    StaticState::Register([] {
        const bool opens = State().opens_links;
        State() = DeviceState{};
        State().opens_links = opens; // a setting of the front end, not play state
    });
    // The links asked for and whether the game asked to quit, in every state dump.
    StateDump::AddSection("device", [] {
        return nlohmann::json{{"links", State().links}, {"quit_requested", State().quit}};
    });
}

glm::vec3 Device::Acceleration()
{
    return Input::Acceleration();
}

bool Device::IsOpenableLink(std::string_view url)
{
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    const size_t host_end = rest.find_first_of(":/?#");
    const std::string_view host = rest.substr(0, host_end);
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' ||
        !std::all_of(host.begin(), host.end(), HostCharacter))
        return false;
    const std::string_view tail =
        host_end == std::string_view::npos ? std::string_view() : rest.substr(host_end);
    return url.size() <= 2048 && std::all_of(tail.begin(), tail.end(), PathCharacter);
}

bool Device::OpenLink(std::string_view url)
{
    if (!IsOpenableLink(url)) {
        Log::Warning("refused to open a link that is not a plain http or https address");
        return false;
    }
    return Launch(std::string(url));
}

bool Device::OpenDocument(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(file, error);
    const std::string text = path.string();
    if (error || !std::filesystem::is_regular_file(path, error) || path.extension() != ".html" ||
        !std::all_of(text.begin(), text.end(), PathCharacter)) {
        Log::Warning("refused to open {}: not a page of the game's own", file.string());
        return false;
    }
    return Launch("file://" + text);
}

void Device::SetOpensLinks(bool open)
{
    State().opens_links = open;
}

const std::vector<std::string>& Device::RequestedLinks()
{
    return State().links;
}

void Device::Quit()
{
    State().quit = true;
}

bool Device::QuitRequested()
{
    return State().quit;
}
