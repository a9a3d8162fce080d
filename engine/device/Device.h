#pragma once
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

// The phone's services, as the game uses them: the accelerometer, vibration,
// opening a link in the system browser, and quitting.
//
// Links: only http and https links of plain URL characters are opened, and the
// game's own pages as file links, with xdg-open given the link as its one
// argument (posix_spawn, no shell), never waiting for it. Shell metacharacters,
// quotes, blanks and control characters are refused even though no shell is
// involved. A link is read by RFC 3986's rules (uriparser), so the host checked
// is the one a browser visits; a link with user information ("name@") before
// its host is refused. Headless runs record links instead of opening them.
class Device
{
public:
    static void Register(); // its reset and state-dump section; once a process
    static glm::vec3 Acceleration();

    // False (with a warning) when the link is refused or cannot be opened.
    static bool OpenLink(std::string_view url);
    static bool IsOpenableLink(std::string_view url);
    // A page of the game's own (an existing .html file whose resolved path lies
    // inside the documents folder) as a file:// link.
    static bool OpenDocument(const std::filesystem::path& file);
    // The game's own pages: the assets' docs folder. None set: no page opens.
    static void SetDocuments(const std::filesystem::path& folder);
    static void SetOpensLinks(bool open); // the window turns it on
    static const std::vector<std::string>& RequestedLinks();

    // A shake of the given strength (0..1) for a while (at most 2 s). Counted; the
    // window hands it to the gamepads that can rumble.
    static void Vibrate(float strength, float seconds);
    static int Vibrations(); // this run
    static void SetVibrator(std::function<void(float strength, float seconds)> vibrator);

    // The main loop ends at the end of the current frame.
    static void Quit();
    static bool QuitRequested();
};
