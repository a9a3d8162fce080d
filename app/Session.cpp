#include "app/Session.h"

#include "app/window/KeyMap.h"
#include "app/window/Window.h"

#include "engine/EngineRegistration.h"
#include "engine/core/EngineError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerNotice.h"
#include "engine/io/Preferences.h"
#include "engine/io/StateHash.h"
#include "engine/services/HostActivity.h"
#include "game/GameComponents.h"
#include "game/SceneContract.h"
#include "game/state/DataStorage.h"

#include <random>

namespace {
// One game per data folder: the second is turned away before it builds anything.
std::unique_ptr<DataFolderLock> HoldDataFolder(const std::filesystem::path& folder)
{
    auto lock = std::make_unique<DataFolderLock>(folder);
    if (lock->Refused())
        throw EngineError("the game is already running with the data folder " + folder.string() +
                          (lock->Holder() > 0 ? " (process " + std::to_string(lock->Holder()) + ")" : "") +
                          ": close it first, or give this one a folder of its own with --data-dir");
    return lock;
}
} // namespace

Session::Session(const Options& options)
    : data_lock(HoldDataFolder(options.folders.data)), frame(1.0f / static_cast<float>(options.fixed_fps)),
      quit_after(options.quit_after)
{
    // An earlier version kept every file in the data folder: those that belong
    // elsewhere move there once, while the lock keeps a second game off them.
    options.folders.MoveFromData(std::string(KeyMap::kFile), options.folders.config);
    options.folders.MoveFromData(std::string(Window::Settings::kFile), options.folders.state);
    Preferences::Open(options.folders.data);
    Random::Seed(options.seed ? *options.seed : std::random_device{}());
    HostActivity::SetPresent(options.host_activity); // after the engine: each run starts from defaults
    Device::SetDocuments(options.assets / "docs");   // the only pages a file link may open
    RegisterEngine();
    RegisterGameComponents();
    // Before any scene: the level scenes' checks and the stored progress's range go by it.
    // Options made by hand (the app's tests) keep the shipped count.
    if (options.level_count > 0)
        DataStorage::SetLevelCount(options.level_count);
    scenes = std::make_unique<SceneManager>(engine, options.assets);
    AddSceneContracts(*scenes);
    scenes->SetHomeScene("Sample"); // the main menu: where a scene that cannot be loaded leads back to
    if (!options.frame_hashes.empty()) {
        frame_hashes = std::make_unique<std::ofstream>(options.frame_hashes);
        if (!*frame_hashes)
            throw EngineError("cannot write the frame hashes to " + options.frame_hashes);
    }
    // The player is told once when the store cannot keep what they do, not only the log.
    engine.AddFrameTask([this] {
        if (const std::optional<std::string> why = Preferences::TakeUnkeptReason())
            PlayerNotice::ShowSaveNote(engine.Scene(), *why);
    });
    // Last: nothing after it throws, so the destructor always takes it away.
    listener = Log::AddListener([this](LogLevel level, std::string_view text) {
        if (level > LogLevel::Info) // every debug and info line, whatever the terminal shows
            return;
        if (game_lines.size() == 2 * kKeptLines) { // let the older half go at once: a line costs nothing more
            game_lines.erase(game_lines.begin(), game_lines.begin() + kKeptLines);
            lines_let_go += kKeptLines;
        }
        game_lines.emplace_back(text);
    });
}

Session::~Session()
{
    // The scenes are torn down while the preferences are open and the listener still gathers
    // lines.
    scenes.reset();
    Preferences::Close();
    Log::RemoveListener(listener);
}

void Session::Begin(const Options& options)
{
    if (!options.level) {
        SceneManager::LoadScene(0);
    } else {
        // As level selection leaves it when the player confirms a level.
        if (!StaticState::Write("DataStorage.current_level", FieldValue{*options.level}))
            Log::Warning("--level: the play state is not built yet; the level scene starts without it");
        SceneManager::LoadScene("Level");
    }
    Frame(); // the first scene takes effect at the end of this frame
}

void Session::Frame(float seconds)
{
    engine.RunFrame(seconds);
    run_time += seconds;
    // Written before the hook, so what the hook does cannot show in this frame's hash. The frame
    // number is decimal, the hash hexadecimal.
    if (frame_hashes)
        *frame_hashes << engine.Clock().frame << " " << std::hex << StateHash::Take(engine) << std::dec
                      << "\n";
    if (after_frame)
        after_frame();
}

std::optional<size_t> Session::FindGameLine(size_t from, std::string_view text) const
{
    for (size_t i = std::max(from, lines_let_go) - lines_let_go; i < game_lines.size(); ++i)
        if (game_lines[i].find(text) != std::string::npos)
            return lines_let_go + i;
    return std::nullopt;
}

bool Session::QuitRequested() const
{
    return GameQuit() || (quit_after && run_time + 1e-9 >= *quit_after);
}

bool Session::GameQuit() const
{
    return Device::QuitRequested();
}
