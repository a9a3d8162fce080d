/*
 * Runs SceneManager against a small set of scene files written to a temporary folder, and checks
 * what is live after each simulated frame. Loads are requested through static calls, and a test
 * must call Step before it can see the new scene, because the swap waits for the end of a frame. A
 * background load returns a handle whose progress is followed frame by frame while the old scene
 * keeps updating. Other tests cover unreadable scenes, reuse of scenes already read, objects kept
 * across loads, the check of all scenes, and bad build lists.
 */
#include "engine/io/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerNotice.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/io/LoaderFixture.h"
#include "tests/support/Recorder.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Journal = std::vector<std::string>;

// Every object but the first is preceded by a comma, so a count of 2 gives O0 and O1 in one valid
// array. The names run from O0 to O(count - 1), each with a Truck whose speed is 1.
std::string ObjectsScene(int count)
{
    std::string objects;
    for (int i = 0; i < count; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                   R"(", "components": [{"type": "Truck", "fields": {"speed": 1}}]})";
    return R"({"objects": [)" + objects + "]}";
}

// Three scenes: Menu (two objects), Yard (300 trucks), Broken (malformed).
struct ManagerFixture
{
    // Members are destroyed in reverse order: the manager goes before the engine it was given, and
    // the journal outlives the scene whose Recorder may point to it.
    TempDir assets;
    Journal journal;
    TestScene t;
    std::unique_ptr<SceneManager> scenes;

    ManagerFixture()
    {
        (void)ClassOf<Truck>();
        (void)ClassOf<Recorder>();
        // The position in this list is the build index: Menu is 0, Yard is 1 and Broken is 2. The
        // list must be on disk before the manager is made, since its constructor throws on a bad
        // one.
        assets.Write("scenes/build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"},
            {"name": "Yard", "file": "yard.json"}, {"name": "Broken", "file": "broken.json"}]})");
        assets.Write("scenes/menu.json", R"({"objects": [{"name": "Title"},
            {"name": "Watcher", "components": [{"type": "Recorder", "fields": {"label": "menu"}}]}]})");
        assets.Write("scenes/yard.json", ObjectsScene(300));
        // The text stops inside the array, so parsing this scene fails while the build list that
        // names it stays valid.
        assets.Write("scenes/broken.json", R"({"objects": [)");
        scenes = std::make_unique<SceneManager>(t.engine, assets.path);
    }
};

} // namespace

TEST(SceneManager, LoadsByIndexAndNameAtTheEndOfTheFrame)
{
    ManagerFixture f;
    SceneManager::LoadScene("Menu");
    EXPECT_EQ(f.t.Scene().BuildIndex(), -1) << "not before the frame ends";
    f.t.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_NE(f.t.Scene().FindPath("/Title"), nullptr);

    SceneManager::LoadScene(1);
    f.t.Step();
    EXPECT_EQ(f.t.Scene().Name(), "Yard");
    EXPECT_EQ(f.t.Scene().FindPath("/Title"), nullptr);
    EXPECT_EQ(f.t.Scene().RootCount(), 300u);
}

TEST(SceneManager, AScenePastTheListOrOfNoNameLeavesTheCurrentOneRunning)
{
    ManagerFixture f;
    SceneManager::LoadScene(0);
    f.t.Step();
    // Valid indices are 0 to 2. Both bad requests fall in the same frame, and each must leave its
    // own error in the log.
    SceneManager::LoadScene(7);
    SceneManager::LoadScene("Nowhere");
    f.t.Step();
    EXPECT_EQ(f.t.Scene().Name(), "Menu");
    EXPECT_TRUE(f.t.log.HasErrorContaining("no scene with build index 7 (the build list has 3)"));
    EXPECT_TRUE(f.t.log.HasErrorContaining("no scene named \"Nowhere\""));
}

// A damaged scene file left the loading screen at 0 % for good, or the splash
// screen up for ever. The player is shown which file cannot be loaded, asked to
// reinstall, and led back to the home scene or out of the game.
TEST(SceneManager, ASceneThatCannotBeReadShowsTheFileAndLeadsBackOrOut)
{
    struct Case
    {
        const char* what;
        bool in_background;
        bool on_thread;
        const char* home;
        // Whether a Back button is expected: not when the home scene is the broken one or when
        // none is set, as there is then nowhere to return to.
        bool back;
    };
    const Case cases[] = {
        {"loaded at once", false, false, "Menu", true},
        {"loaded in the background", true, false, "Menu", true},
        {"read on a thread", true, true, "Menu", true},
        {"the home scene itself", false, false, "Broken", false},
        {"no home scene", false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManagerFixture f;
        f.scenes->SetReadsOnThread(c.on_thread);
        f.scenes->SetHomeScene(c.home);
        SceneManager::LoadScene(0);
        f.t.Step();
        if (c.in_background)
            SceneManager::LoadSceneAsync(2);
        else
            SceneManager::LoadScene("Broken");
        // Leaves as soon as Menu is replaced. The limit keeps a load that never ends from hanging
        // the test, and the sleep gives a reading thread real time to finish.
        for (int frames = 0; f.t.Scene().Name() == "Menu" && frames < 10000; ++frames) {
            if (c.on_thread)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            f.t.Step();
        }
        ASSERT_EQ(f.t.Scene().Name(), PlayerNotice::kCannotLoadScene);
        EXPECT_TRUE(f.t.log.HasErrorContaining("scenes/broken.json: malformed JSON"))
            << "and the log says why";
        const Text* message = f.t.Scene().FindPath("/Canvas/Message")->GetComponent<Text>();
        ASSERT_NE(message, nullptr);
        EXPECT_THAT(message->text, HasSubstr((f.assets.path / "scenes" / "broken.json").string()));
        EXPECT_THAT(message->text, HasSubstr("Reinstalling the game"));
        GameObject* back = f.t.Scene().FindPath("/Canvas/Back");
        ASSERT_EQ(back != nullptr, c.back);
        if (back) {
            // The click only requests the home scene, so one more Step is needed before its name
            // shows.
            back->GetComponent<Button>()->on_click.Invoke();
            f.t.Step();
            EXPECT_EQ(f.t.Scene().Name(), c.home);
        } else {
            f.t.Scene().FindPath("/Canvas/Quit")->GetComponent<Button>()->on_click.Invoke();
            EXPECT_TRUE(Device::QuitRequested());
        }
    }
}

TEST(SceneManager, AClearSceneIsReadOnceARunAndABrokenOneEveryTime)
{
    ManagerFixture f;
    SceneManager::LoadScene("Menu");
    f.t.Step();
    f.assets.Write("scenes/menu.json", R"({"objects": [{"name": "Changed"}]})");
    SceneManager::LoadScene("Menu");
    f.t.Step();
    EXPECT_NE(f.t.Scene().FindPath("/Title"), nullptr) << "built again from what was read the first time";
    EXPECT_NE(f.t.Scene().FindPath("/Watcher"), nullptr);
    // Both requests and the repair happen before a single Step, so the failed first attempt must
    // not stop the second from using the mended file.
    SceneManager::LoadScene("Broken");
    f.assets.Write("scenes/broken.json", R"({"objects": [{"name": "Mended"}]})");
    SceneManager::LoadScene("Broken");
    f.t.Step();
    EXPECT_EQ(f.t.Scene().Name(), "Broken");
    EXPECT_NE(f.t.Scene().FindPath("/Mended"), nullptr) << "a file that could not be used is read afresh";
}

TEST(SceneManager, BackgroundLoadRisesToOneShowsItForAFrameThenReplacesTheScene)
{
    for (const bool on_thread : {false, true}) {
        SCOPED_TRACE(on_thread ? "file read on a thread" : "file read in a frame");
        ManagerFixture f;
        f.scenes->SetReadsOnThread(on_thread);
        SceneManager::LoadScene(0);
        f.t.Step();
        Recorder* watcher = f.t.Scene().FindPath("/Watcher")->GetComponent<Recorder>();
        // Attached once Menu is live, so the journal counts only updates from the frames stepped
        // below.
        watcher->journal = &f.journal;

        auto load = SceneManager::LoadSceneAsync(1);
        std::vector<float> progress{load->Progress()};
        int frames = 0, frames_at_one = 0;
        while (!load->IsDone() && frames < 10000) {
            EXPECT_EQ(f.t.Scene().Name(), "Menu") << "the old scene runs on while the new one builds";
            // Counts passes that start with progress at 1 but the load not done. If step k brings
            // it to 1, passes k+1 and k+2 are counted, and the scene is replaced at the end of the
            // latter.
            frames_at_one += load->Progress() == 1;
            if (on_thread) // frames of the real world, which the read on its thread keeps pace with
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            f.t.Step();
            ++frames;
            progress.push_back(load->Progress());
        }
        ASSERT_TRUE(load->IsDone());
        EXPECT_EQ(f.t.Scene().Name(), "Yard");
        EXPECT_EQ(f.t.Scene().RootCount(), 300u);
        EXPECT_GE(frames, 5) << "300 objects and their fields take several frames";
        EXPECT_EQ(frames_at_one, 2) << "a whole frame of the old scene sees the load complete";
        EXPECT_FLOAT_EQ(progress.front(), 0);
        EXPECT_FLOAT_EQ(progress.back(), 1);
        // Equal neighbours count as sorted, so progress may stand still but must not fall.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_GT(std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }), 3);
        // One update per step, including the last, shows that the old scene missed no frame during
        // the load.
        EXPECT_EQ(std::count(f.journal.begin(), f.journal.end(), "menu:Update"), frames);

        Truck* truck = f.t.Scene().FindPath("/O299")->GetComponent<Truck>();
        EXPECT_FLOAT_EQ(truck->speed_at_awake, 1) << "woke in the new scene, with its fields set";
    }
}

TEST(SceneManager, MarkedObjectsSurviveLoads)
{
    ManagerFixture f;
    GameObject& settings = f.t.Object("Settings");
    settings.KeepAcrossLoads();
    f.t.Object("Menu leftovers");
    SceneManager::LoadScene(0);
    f.t.Step();
    SceneManager::LoadSceneAsync(1);
    for (int i = 0; i < 20; ++i)
        f.t.Step();
    EXPECT_EQ(f.t.Scene().Name(), "Yard");
    // Comparing addresses proves that this is the same object after two loads, not a copy. It also
    // comes ahead of Yard's 300 roots, which makes 301.
    EXPECT_EQ(&f.t.Scene().Root(0), &settings);
    EXPECT_EQ(f.t.Scene().FindPath("/Menu leftovers"), nullptr);
    EXPECT_EQ(f.t.Scene().RootCount(), 301u);
}

TEST(SceneManager, CheckReportsTheProblemsOfEveryScene)
{
    ManagerFixture f;
    // Two faults in one component: text where a number belongs, and a path to an object the scene
    // lacks. Both must be reported, so checking cannot stop at the first.
    f.assets.Write("scenes/yard.json", R"({"objects": [{"name": "T", "components": [{"type": "Truck",
        "fields": {"speed": "fast", "driver": "/Nobody"}}]}]})");
    EXPECT_THAT(f.scenes->CheckAll(),
                testing::UnorderedElementsAre(HasSubstr("scenes/yard.json: /T: Truck.speed"),
                                              HasSubstr("scenes/yard.json: /T: Truck.driver"),
                                              HasSubstr("scenes/broken.json: malformed JSON")));
    EXPECT_EQ(f.t.Scene().RootCount(), 0u) << "checking builds nothing into the running scene";
}

TEST(SceneManager, ABadBuildListIsAnErrorNamingTheFile)
{
    // ManagerFixture is not used here because it writes a valid list and builds a manager from it.
    TempDir assets;
    TestScene t;
    // In turn: an empty file, a scene without a file, and two scenes sharing a name.
    for (const char* list : {"", R"({"scenes": [{"name": "A"}]})",
                             R"({"scenes": [{"name": "A", "file": "a"}, {"name": "A", "file": "b"}]})"}) {
        SCOPED_TRACE(list);
        assets.Write("scenes/build.json", list);
        try {
            SceneManager scenes(t.engine, assets.path);
            // Reached only if the constructor did not throw. It records a failure and lets the
            // remaining lists run.
            ADD_FAILURE() << "accepted";
        } catch (const EngineError& e) {
            EXPECT_THAT(e.what(), HasSubstr("scenes/build.json"));
        }
    }
}
