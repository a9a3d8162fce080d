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
#include <uriparser/Uri.h>

extern char** environ;

namespace {

struct DeviceState
{
    bool opens_links = false;
    std::filesystem::path documents; // the game's own pages, resolved
    bool quit = false;
    std::vector<std::string> links;
    int vibrations = 0;
    std::function<void(float, float)> vibrator;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter: tolower is undefined for a negative char.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The view points into the parsed text and is good only while that text lives. A component the URL
// lacks has null pointers and gives an empty view.
std::string_view Part(const UriTextRangeA& range)
{
    if (!range.first || !range.afterLast)
        return {};
    return {range.first, static_cast<size_t>(range.afterLast - range.first)};
}

// An IPv6 host fails here for its colons, a percent-encoded one for its '%'.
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
    // Of RFC 3986's reserved characters, $ ' ( ) and ; are left out, so one of them anywhere
    // refuses the whole link.
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!&*+,=%";
    return kAllowed.find(c) != std::string_view::npos;
}

// Records the link and, where the front end lets us, hands it to xdg-open.
bool Launch(const std::string& link)
{
    // Recorded before the launch is tried, so a link whose launch then fails is in the list too.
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
    // The result is an error number itself, not -1 with errno. Zero means a child was started;
    // what xdg-open then makes of the link is not reported back.
    const int error = posix_spawnp(&child, program, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (error != 0) {
        Log::Warning("cannot start xdg-open to open a link");
        return false;
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach(); // reaped without holding up the frame
    return true;
}

// Inside the folder by its resolved path: no "..", no link in the folder, leads out.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    const auto [end, where] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return !folder.empty() && end == folder.end() && where != path.end();
}

} // namespace

void Device::Register()
{
    StaticState::Register([] {
        const bool opens = State().opens_links;
        auto vibrator = std::move(State().vibrator);
        auto documents = std::move(State().documents);
        State() = DeviceState{};
        // Settings of the front end and the assets, not play state.
        State().opens_links = opens;
        State().vibrator = std::move(vibrator);
        State().documents = std::move(documents);
    });
    // The links asked for, the shakes and whether the game asked to quit, in every state dump.
    StateDump::AddSection("device", [] {
        return nlohmann::json{
            {"links", State().links}, {"vibrations", State().vibrations}, {"quit_requested", State().quit}};
    });
}

void Device::Vibrate(float strength, float seconds)
{
    // Counted even when no vibrator is set, so headless runs can check it too.
    ++State().vibrations;
    // A strength of 1.5 for 5 seconds reaches the vibrator as 1 for 2 seconds.
    if (State().vibrator)
        State().vibrator(std::clamp(strength, 0.0f, 1.0f), std::clamp(seconds, 0.0f, 2.0f));
}

int Device::Vibrations()
{
    return State().vibrations;
}

void Device::SetVibrator(std::function<void(float, float)> vibrator)
{
    State().vibrator = std::move(vibrator);
}

glm::vec3 Device::Acceleration()
{
    return Input::Acceleration();
}

bool Device::IsOpenableLink(std::string_view url)
{
    // Read as a URL parser reads it (RFC 3986), so the host checked is the host
    // the browser goes to; then only plain characters, nothing a shell could use.
    if (url.empty() || url.size() > 2048 || !std::all_of(url.begin(), url.end(), PathCharacter))
        return false;
    // The parser needs terminated text, and its ranges point into this copy, so it must outlive
    // the views below.
    const std::string text(url);
    UriUriA uri;
    const char* error = nullptr;
    if (uriParseSingleUriA(&uri, text.c_str(), &error) != URI_SUCCESS)
        return false;
    const std::string_view scheme = Part(uri.scheme), host = Part(uri.hostText), port = Part(uri.portText);
    // The empty test has to precede front(), which needs a character. A missing port passes as
    // zero digits; 8080 passes, while 123456 fails for its length.
    const bool plain = (EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https")) &&
                       !uri.userInfo.first && !host.empty() && host.size() <= 253 && host.front() != '.' &&
                       host.front() != '-' && std::all_of(host.begin(), host.end(), HostCharacter) &&
                       port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
                           return std::isdigit(static_cast<unsigned char>(c));
                       });
    // Whatever parsed must be freed, which is why the checks above gather into one bool instead of
    // returning early.
    uriFreeUriMembersA(&uri);
    return plain;
}

bool Device::OpenLink(std::string_view url)
{
    if (!IsOpenableLink(url)) {
        Log::Warning("refused to open a link that is not a plain http or https address");
        return false;
    }
    return Launch(std::string(url));
}

void Device::SetDocuments(const std::filesystem::path& folder)
{
    std::error_code error;
    State().documents = std::filesystem::canonical(folder, error);
    if (error)
        State().documents.clear();
}

bool Device::OpenDocument(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(file, error);
    const std::string text = path.string();
    if (error || !Inside(path, State().documents) || !std::filesystem::is_regular_file(path, error) ||
        path.extension() != ".html" || !std::all_of(text.begin(), text.end(), PathCharacter)) {
        Log::Warning("refused to open {}: not a page of the game's own", file.string());
        return false;
    }
    return Launch("file://" + text);
}

void Device::SetOpensLinks(bool open)
{
    State().opens_links = open;
}

// This is the live list: later links are added to it and a reset empties it, so copy it to keep
// it.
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
