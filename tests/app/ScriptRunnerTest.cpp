/*
 * Plays short text scripts through ScriptRunner against a real Session and compares the failure
 * text, where an empty string means the script held. ScriptFixture writes a two-scene game to a
 * temporary folder, starts a session on it and hands scripts to a new runner. Buttons and a slider
 * in the menu call methods of the Greeter component, whose log lines and fields the scripts then
 * look at. The Session tests reach past the scripts to the data folder, the note about failed
 * saving and the window of kept log lines. Game state carries over between runs on one fixture.
 */
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "app/script/ScriptCommands.h"
#include "app/script/ScriptLineReader.h"
#include "engine/core/Controls.h"
#include "engine/core/EngineError.h"
#include "engine/core/StaticState.h"
#include "engine/device/Device.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using testing::HasSubstr;

namespace {

class Greeter final : public Component
{
public:
    // Scripts and the scene JSON find these members by the strings given here, as in Greeter.count
    // or "method": "Greet", so a changed string has to be changed in both of them too.
    static void Bind(Binder<Greeter>& b)
    {
        b.Field("count", &Greeter::count).Field("volume", &Greeter::volume);
        // Bound with State where the other two use Field, yet expect-field and until-field read it
        // in the same way.
        b.State("frames", &Greeter::frames);
        b.Method("Greet", &Greeter::Greet).Method("Next", &Greeter::Next).Method("Volume", &Greeter::Volume);
        b.Method("Set", &Greeter::Set).Method("Quit", &Greeter::Quit);
    }
    int count = 0;
    float volume = 0;
    int frames = 0;
    // Counts as well as logs, so a script can confirm a call either by expect-log or by
    // expect-field on count. The name in the line tells which button was clicked: "crew", "first"
    // or "second".
    void Greet(std::string name)
    {
        ++count;
        Log::Debug("Hello {}", name);
    }
    // Index 1 is the second entry of build.json, the yard.
    void Next() { SceneManager::LoadScene(1); }
    void Volume(float v) { volume = v; }
    // Takes two arguments of different types, for the calls that give too few, or one that is no
    // plain value.
    void Set(int new_count, float new_volume)
    {
        count = new_count;
        volume = new_volume;
    }
    void Quit() { Device::Quit(); }

protected:
    void Start() override { Log::Debug("Greeter ready"); }
    // Goes up once a frame, which gives until-field a value that changes without any input.
    void Update() override { ++frames; }
};

// A plain global read through Test.level. Nothing sets it back between tests, so a test that
// expects a value assigns it first.
int level_played = 0;

// A running game in temporary folders. Members are destroyed in reverse order, so the session ends
// first, while the log capture and both folders still exist; keep session declared last.
struct ScriptFixture
{
    TempDir assets;
    TempDir data;
    std::optional<LogCapture> log; // none: the log writes out as a player's run does
    std::unique_ptr<Session> session;

    // Everything the game reads has to be in place before Begin at the end: the scene files, the
    // Greeter class and the exposed value. An empty data_dir means the fixture's own data folder,
    // and quiet = false leaves out the log capture.
    explicit ScriptFixture(std::optional<double> quit_after = std::nullopt,
                           std::filesystem::path data_dir = {}, bool quiet = true)
    {
        if (quiet)
            log.emplace();
        (void)ClassOf<Greeter>();
        // The lambda reads the global when asked, not now, so a test may assign level_played after
        // building the fixture and still see its new value.
        StaticState::Expose("Test.level", [] { return FieldValue{level_played}; });
        // The order of this list gives the build indexes: Menu is 0 and is the scene the game
        // starts in, Yard is 1.
        assets.Write("scenes/build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"},
            {"name": "Yard", "file": "yard.json"}]})");
        // Each child of the canvas stands for one outcome of a click. Play greets and then loads
        // the yard, in that order; Locked refuses input; Hidden is inactive; Under lies beneath
        // Cover, which shares its offset, comes later and has an Image. The three objects named Go
        // share one path apart from their number, and the third is inactive. Music passes its own
        // value to Volume because its handler is marked dynamic.
        assets.Write("scenes/menu.json", R"({"objects": [
            {"name": "Logic", "components": [{"type": "Greeter"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Play", "components": [
                 {"type": "UiRect", "fields": {"offset": [0, -100], "size": [200, 60]}},
                 {"type": "Image"},
                 {"type": "Button", "fields": {"on_click": [
                    {"target": "/Logic", "component": "Greeter", "method": "Greet", "argument": "crew"},
                    {"target": "/Logic", "component": "Greeter", "method": "Next"}]}}],
               "children": [{"name": "Label", "components": [{"type": "UiRect"},
                 {"type": "Text", "fields": {"text": "Play"}}]}]},
              {"name": "Locked", "components": [{"type": "UiRect", "fields": {"offset": [0, 100]}}, {"type": "Image"},
                 {"type": "Button", "fields": {"interactable": false}}]},
              {"name": "Hidden", "active": false, "components": [{"type": "UiRect"}, {"type": "Button"}]},
              {"name": "Under", "components": [{"type": "UiRect", "fields": {"offset": [300, 0]}}, {"type": "Button"}]},
              {"name": "Cover", "components": [{"type": "UiRect", "fields": {"offset": [300, 0], "size": [400, 400]}},
                 {"type": "Image"}]},
              {"name": "Go", "components": [{"type": "UiRect", "fields": {"offset": [-300, 250]}}, {"type": "Image"},
                 {"type": "Button", "fields": {"on_click":
                 [{"target": "/Logic", "component": "Greeter", "method": "Greet", "argument": "first"}]}}]},
              {"name": "Go", "components": [{"type": "UiRect", "fields": {"offset": [-300, -250]}}, {"type": "Image"},
                 {"type": "Button", "fields": {"on_click":
                 [{"target": "/Logic", "component": "Greeter", "method": "Greet", "argument": "second"}]}}]},
              {"name": "Go", "active": false, "components": [{"type": "UiRect"}, {"type": "Button"}]},
              {"name": "Music", "components": [{"type": "UiRect", "fields": {"offset": [-300, 0]}},
                 {"type": "Slider", "fields": {"on_change":
                 [{"target": "/Logic", "component": "Greeter", "method": "Volume", "dynamic": true}]}}]}]}]})");
        assets.Write("scenes/yard.json", R"({"objects": [{"name": "Yard"}]})");
        Options options;
        options.assets = assets.path;
        options.folders = AppFolders::One(data_dir.empty() ? data.path : data_dir);
        options.quit_after = quit_after;
        session = std::make_unique<Session>(options);
        session->Begin(options);
    }

    // Empty when the script held; otherwise the failure message.
    std::string Run(const std::string& script)
    {
        // A new runner for each call counts lines from 1 again, while the session keeps its scene,
        // fields and log from earlier calls. The name given here is the prefix of the failure
        // messages, as in "test.rcs:2:".
        ScriptRunner runner(*session, "test.rcs");
        std::istringstream in(script);
        return runner.Run(in) ? std::string() : runner.Failure();
    }
};

} // namespace

TEST(ScriptRunner, DrivesTheGameAndChecksWhatItSees)
{
    ScriptFixture f;
    level_played = 3;
    // Order matters here. Each log expectation looks only at lines after the previous one, so
    // "Hello crew" cannot be found until Play is clicked near the end. The until-active on Hidden
    // holds at once and costs no frame. The last line names a scene that does not exist: the
    // script still holds because quit ends it before that line is played.
    EXPECT_EQ(f.Run(R"(# the menu, then the yard
expect-scene Menu
expect-scene 0
frames 1
expect-log Greeter ready
expect-text Play
expect-active /Canvas/Hidden false
call Greeter.Greet "the team"     # a comment after a command
expect-log Hello the team
expect-no-log Hello crew
expect-field Greeter.count 1
until-field Greeter.frames 12 1
expect-field Greeter.frames 12
until-active /Canvas/Hidden false 1
slider /Canvas/Music 0.75
expect-field Greeter.volume 0.75
call Greeter.Set 7 0.25
expect-field Greeter.count 7
expect-field Greeter.volume 0.25
set-pref Music 0.5
set-pref Level 4
set-pref Name "Road crew"
expect-pref Level 4
expect-pref Music 0.5
expect-pref Name "Road crew"
expect-static Test.level 3
wait 0.5
tilt 0.4
key w down
wheel -0.5
ads videos at-once
ads init never
ads host absent
ads host present
click /Canvas/Play
until-active /Yard true 1
until-log Hello crew 1
expect-scene Yard
quit
expect-scene Nowhere
)"),
              "");
    EXPECT_EQ(f.session->GetEngine().Scene().Name(), "Yard");
    // Begin, frames 1, one frame each for the calls, the slider and the click, the
    // frames until the twelfth, one until the yard is made, and the wait.
    EXPECT_NEAR(f.session->RunTime(), 16 / 60.0 + 0.5, 1e-4);
}

TEST(ScriptRunner, AFailureNamesTheLineAndWhatWasFound)
{
    struct Case
    {
        std::string script;
        const char* failure;
    };
    // 400,000 bytes of brackets, nested 200,000 deep. That is still under the 1,048,576 bytes a
    // line may have, so the refusal comes from the nesting limit and not from the line length.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    // Wide but only one level deep: 100,001 ones in a single array. It passes the nesting limit
    // and is refused as an argument, with its text cut short in the message.
    std::string wide = "[";
    for (int i = 0; i < 100'000; ++i)
        wide += "1,";
    wide += "1]";
    // Entries that begin with "test.rcs:" pin the line number and the echoed command as well; the
    // shorter ones pin just the reason. The two upper limits agree with each other: 86400 seconds
    // at 60 frames a second are 5184000 frames.
    const Case cases[] = {
        {"wait 0.1\njump", "test.rcs:2: jump: unknown command \"jump\""},
        {"expect-scene Yard", "test.rcs:1: expect-scene Yard: the scene is \"Menu\" (build index 0)"},
        {"click /Canvas/Hidden", "test.rcs:1: click /Canvas/Hidden: /Canvas/Hidden is inactive"},
        {"click /Canvas/Locked", "/Canvas/Locked is not interactable"},
        {"click /Canvas/Nothing", "no object at /Canvas/Nothing in scene \"Menu\""},
        {"click /Canvas/Go#3", "/Canvas/Go#3 is inactive"},
        {"expect-active /Canvas/Go#4 false", "no object at /Canvas/Go#4 in scene \"Menu\""},
        {"slider /Canvas/Play 1", "/Canvas/Play has no control that takes this input"},
        {"click /Canvas/Under", "/Canvas/Under is covered by /Canvas/Cover"},
        {"expect-log Hello", "no line containing \"Hello\" since the last expectation"},
        {"frames 1\nexpect-log Greeter\nexpect-log Greeter",
         "test.rcs:3: expect-log Greeter: no line containing"},
        {"frames 1\nexpect-no-log ready", "a line contains \"ready\""},
        {"until-log never 0.5", "no line containing \"never\" within 0.5 s"},
        {"until-active /Canvas/Hidden true 0.2", "/Canvas/Hidden is not active within 0.2 s"},
        {"until-field Greeter.count 5 0.2", "Greeter.count is 0 after 0.2 s"},
        {"until-field Greeter.colour 5 0.2", "no field Greeter.colour"},
        {"until-active /Canvas/Play 1", "expects until-active PATH true|false SECONDS"},
        {"call Greeter.Shout", "Greeter has no method \"Shout\""},
        {"call Greeter.Greet 3", "Greeter.Greet takes a string, not an int"},
        {"call Greeter.Set 7", "Greeter.Set takes an int, a float, not an int"},
        {"call Greeter.Greet a b", "Greeter.Greet takes one argument at most, not a string, a string"},
        {"call Greeter.Greet [1]", "test.rcs:1: call Greeter.Greet [1]: expects an argument (a number"},
        {"call Greeter.Greet " + wide,
         "(a number, true, false or a string), not [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,..."},
        {"call Greeter.Greet " + deep, "expects a value nested at most 64 levels deep, not [[[["},
        {"call Greeter.Set 1 " + deep, "nested at most 64 levels deep"},
        {"set-static Test.level " + deep, "nested at most 64 levels deep"},
        {"call Nobody.Greet", "unknown component type \"Nobody\""},
        {"expect-field Greeter.count 2", "it is 0"},
        {"expect-field Greeter.colour 2", "Greeter has no field \"colour\""},
        {"expect-pref Level 1", "no preference is stored under Level"},
        {"expect-static Nothing 1", "no process-wide value is named Nothing"},
        {"expect-text Quit", "no active label shows it (they show \"Play\")"},
        {"expect-active /Canvas/Play false", "/Canvas/Play is active"},
        {"wait soon", "\"soon\" is not a number"},
        {"key w sideways", "expects down or up, not sideways"},
        {"ads videos sometimes", "expects ads init succeed|never, ads videos complete|at-once|never"},
        // Counts that would round to nothing, or run for ever, are refused.
        {"wait 1e300", "test.rcs:1: wait 1e300: expects 0 to 86400 seconds, not 1e300"},
        {"wait -0.5", "expects 0 to 86400 seconds, not -0.5"},
        {"frames 9.3e18", "test.rcs:1: frames 9.3e18: expects 0 to 5184000 frames, not 9.3e18"},
        {"frames -1", "expects 0 to 5184000 frames, not -1"},
        {"until-log never 1e300", "expects 0 to 86400 seconds, not 1e300"},
        {"until-active /Canvas/Hidden true 1e300", "expects 0 to 86400 seconds, not 1e300"},
        {"until-field Greeter.count 5 -1", "expects 0 to 86400 seconds, not -1"},
        // Only a name a real key reaches the game under presses anything.
        {"key NoSuchKey down", "test.rcs:1: key NoSuchKey down: no key is named \"NoSuchKey\""},
        {"key W down", "no key is named \"W\""},
        {"key \"\" down", "no key is named \"\""},
        // A number beyond a float's range is refused where a float takes it, never made infinite.
        {"tilt 1e39", "test.rcs:1: tilt 1e39: \"1e39\" is beyond a float's range"},
        {"wheel -1e300", "\"-1e300\" is beyond a float's range"},
        {"call Greeter.Volume 1e300", "expects a number within a float's range, not 1e+300"},
        {"call Greeter.Greet [1e999]",
         "test.rcs:1: call Greeter.Greet [1e999]: expects numbers a double can hold"},
        // An argument a method cannot take at all.
        {"call Greeter.Greet [1]", "test.rcs:1: call Greeter.Greet [1]: expects an argument"},
        {"call Greeter.Set [1] 2", "test.rcs:1: call Greeter.Set [1] 2: expects an argument"},
        {"set-static Test.level {}", "test.rcs:1: set-static Test.level {}: expects an argument"},
    };
    // A new game for each case, so no log line, field or scene left by one script can satisfy or
    // upset the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 40));
        ScriptFixture f;
        const std::string failure = f.Run(c.script);
        EXPECT_THAT(failure, HasSubstr(c.failure));
        // The cases with huge arguments are what this bound is for: echoing such a line whole
        // would make a message of hundreds of thousands of bytes.
        EXPECT_LT(failure.size(), 300u) << "a long line is shown cut";
    }
}

TEST(ScriptRunner, AGameThatQuitsWithLinesLeftFailsAtTheFirstLineNotPlayed)
{
    struct Case
    {
        std::string script;
        const char* failure; // empty when the script holds
        std::optional<double> quit_after = std::nullopt;
    };
    const Case cases[] = {
        {"call Greeter.Quit\nexpect-quit", ""},
        {"call Greeter.Quit\nwait 1\n# gone\n",
         "test.rcs:2: wait 1: not played: the game quit before this line (a script that means it to quit"},
        {"call Greeter.Quit\nexpect-quit\nexpect-scene Menu", "test.rcs:3: expect-scene Menu: not played"},
        {"frames 1\nexpect-quit", "test.rcs:2: expect-quit: the game has not quit"},
        {"quit\nexpect-scene Nowhere", ""},
        {"wait 1\nexpect-scene Menu",
         "test.rcs:2: expect-scene Menu: not played: --quit-after ran out before this line", 0.5},
        {"wait 1\nexpect-quit", "test.rcs:2: expect-quit: not played: --quit-after ran out", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptFixture f(c.quit_after);
        const std::string failure = f.Run(c.script);
        // An empty expectation needs its own branch, since every string contains the empty one and
        // HasSubstr would pass on a failure.
        if (*c.failure)
            EXPECT_THAT(failure, HasSubstr(c.failure));
        else
            EXPECT_EQ(failure, "");
    }
}

TEST(ScriptRunner, SameNamedSiblingsAreReachedByTheNumberedPathsOfTheDump)
{
    ScriptFixture f;
    const std::string dump = (f.data.path / "dump.json").string();
    // The number belongs to the path when # stands inside a word, as in Go#2; the first sibling
    // needs none. A hold followed by a release on the same button counts as a click, hence the
    // second "Hello second". Placing works on the inactive third object too.
    EXPECT_EQ(f.Run(R"(click /Canvas/Go#2
expect-log Hello second
click /Canvas/Go
expect-log Hello first
hold /Canvas/Go#2
release /Canvas/Go#2
expect-log Hello second
expect-active /Canvas/Go#2 true #3: a comment still starts a word
expect-active /Canvas/Go#3 false
until-active /Canvas/Go#3 false 1
place /Canvas/Go#3 1 2 3
dump-state )" + dump),
              "");
    // Counting the canvas's children from 0 in the menu JSON, the three Go objects are 5, 6 and 7,
    // so this is Go#3 found without using its numbered path.
    const GameObject& third = f.session->GetEngine().Scene().FindPath("/Canvas")->Child(7);
    EXPECT_EQ(third.Transform().Position(), glm::vec3(1, 2, 3));
    const nlohmann::json objects = nlohmann::json::parse(f.data.Read("dump.json"))["objects"];
    // The dump keys its objects by the same numbered paths that scripts use, so a path can be
    // copied from one to the other.
    EXPECT_EQ(objects["/Canvas/Go#3"]["transform"]["position"], nlohmann::json({1.0, 2.0, 3.0}));
}

TEST(ScriptRunner, KeysGoByTheNamesTheWindowGivesThem)
{
    // Names are matched by case: "w" works here while "W" is refused in the failure table. A name
    // with a space has to be quoted to stay one word.
    for (const char* name : {"w", "space", "up", "escape", "return", "f12", "\"left shift\"", "1"}) {
        SCOPED_TRACE(name);
        ScriptFixture f;
        EXPECT_EQ(f.Run(std::string("key ") + name + " down\nkey " + name + " up"), "");
    }
}

TEST(ScriptRunner, WaitsAndFrameCountsRunToTheirEdges)
{
    struct Case
    {
        const char* script;
        int frames; // after Begin's
    };
    // Zero is allowed and plays nothing. A fractional frame count is rounded, 2.4 to 2, and a wait
    // becomes frames at 60 a second: 0.05 * 60 = 3.
    for (const Case c : {Case{"wait 0", 0}, Case{"frames 0", 0}, Case{"frames 2.4", 2}, Case{"wait 0.05", 3},
                         Case{"frames 60", 60}}) {
        SCOPED_TRACE(c.script);
        ScriptFixture f;
        const double before = f.session->RunTime();
        EXPECT_EQ(f.Run(c.script), "");
        // Measured from after Begin, whose own frame would otherwise be counted. The tolerance is
        // far below one frame (about 0.0167 s), so a single frame too many or too few fails.
        EXPECT_NEAR(f.session->RunTime() - before, c.frames / 60.0, 1e-4);
    }
}

TEST(ScriptRunner, AWrongCountOfWordsFailsWithTheCommandsUsageBeforeItRuns)
{
    ScriptFixture f;
    // Walks the command table itself, so a command added there is tested without a change here.
    // One fixture serves for the whole loop because a line with the wrong count is refused before
    // it can touch the game.
    for (const ScriptCommand& command : ScriptCommands()) {
        const std::string expects =
            "expects " + std::string(command.expects.empty() ? command.usage : command.expects);
        // The counts just outside the allowed range. With a minimum of 1 and a maximum of 2, the
        // lines tried have 0 and 3 words. A minimum of 0 has nothing below it, and subtracting
        // from it would wrap round; a maximum of 8 or more is not tried from above.
        std::vector<size_t> wrong;
        if (command.args.min > 0)
            wrong.push_back(command.args.min - 1);
        if (command.args.max < 8)
            wrong.push_back(command.args.max + 1);
        for (const size_t count : wrong) {
            std::string line(command.name);
            for (size_t i = 0; i < count; ++i)
                line += " 1";
            SCOPED_TRACE(line);
            // Compares the whole message, so a complaint about the word "1" itself, such as a bad
            // path, would fail: the count has to be checked before the words are read.
            EXPECT_EQ(f.Run(line), "test.rcs:1: " + line + ": " + expects);
        }
    }
}

// Two games on one data folder would each save their whole store over the
// other's: the second, in another process, is turned away with the folder named.
TEST(Session, ASecondGameOnTheSameDataFolderIsTurnedAwayAndTheFolderNamed)
{
    auto f = std::make_unique<ScriptFixture>();
    Options options;
    options.assets = f->assets.path;
    options.folders = AppFolders::One(f->data.path);
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    // The fixture's session already holds the folder at this point, and the child inherits both
    // ends of the pipe to report back through.
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        // Stays as it is if the second session is let in, which then fails the expectation in the
        // parent.
        std::string said = "started";
        try {
            Session another(options);
        } catch (const EngineError& e) {
            said = e.what();
        }
        (void)!write(answer[1], said.data(), said.size());
        // Leaves at once, without the destructors and exit handlers copied from the parent; a
        // normal return would go on running tests in the child and remove the temporary folders
        // the parent still uses.
        _exit(0);
    }
    // The parent has to give up its own write end, or the read loop below would never see the end
    // of the pipe.
    close(answer[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    close(answer[0]);
    waitpid(second, nullptr, 0);
    // getpid() is the parent's here, and the parent runs the first game, so the message must name
    // the holder of the folder and not the process turned away.
    EXPECT_THAT(said, HasSubstr("the game is already running with the data folder " + f->data.path.string() +
                                " (process " + std::to_string(getpid()) + ")"));

    // Ending the session gives the folder up while the TempDir keeps it on disk, so the next line
    // tries the very same folder again.
    f->session.reset(); // the first game ends
    EXPECT_NO_THROW(Session again(options));
}

// A store that cannot keep what the player does says so on screen, once, over
// every scene until it is dismissed, not only in the log.
TEST(Session, AStoreThatCannotBeSavedSaysSoOnScreenOnceUntilDismissed)
{
    // Declared before the fixture so that it outlives the session. "a file" is an ordinary file,
    // which makes a folder beneath it impossible to create, whatever the user's permissions.
    TempDir elsewhere;
    elsewhere.Write("a file", "");
    ScriptFixture f(std::nullopt, elsewhere.path / "a file" / "roadcrew");
    EXPECT_EQ(f.Run(R"(frames 1
expect-active /SaveNote true
load-scene Yard
frames 2
expect-scene Yard
expect-active /SaveNote true
)"),
              "");
    // Points into the running scene, so it is read before the next script dismisses the note.
    const Text* message =
        f.session->GetEngine().Scene().FindPath("/SaveNote/Panel/Message")->GetComponent<Text>();
    EXPECT_THAT(message->text, HasSubstr("cannot be saved"));
    EXPECT_THAT(message->text, HasSubstr((elsewhere.path / "a file" / "roadcrew").string() +
                                         ": cannot make the preferences folder"));
    // Loading the menu after the dismissal shows that a new scene does not bring the note back.
    EXPECT_EQ(f.Run("click /SaveNote/Panel/Dismiss\nframes 2\nload-scene Menu\nframes 2\nexpect-scene Menu"),
              "");
    EXPECT_EQ(f.session->GetEngine().Scene().FindPath("/SaveNote"), nullptr) << "said once";
}

namespace {
// A stream that gives its text, then fails to read, as a disk or a pipe can.
class FailingBuffer : public std::streambuf
{
public:
    explicit FailingBuffer(std::string text) : text(std::move(text)) {}

protected:
    // The first call hands over the whole text at once, and the call after it throws. The text
    // must not be empty, because front() is returned as the next character. The get area points
    // into the member string, so the string has to stay unchanged while it is read.
    int_type underflow() override
    {
        if (given)
            throw std::ios_base::failure("the read failed");
        given = true;
        setg(text.data(), text.data(), text.data() + text.size());
        return traits_type::to_int_type(text.front());
    }

private:
    std::string text;
    bool given = false;
};
} // namespace

// A read that fails, or a line with no end (/dev/zero), used to end the script
// as if it were done, and the run passed. It fails, naming the line.
TEST(ScriptRunner, AScriptThatCannotBeReadFailsNamingTheLine)
{
    // Exactly the longest line allowed: one # and 1,048,575 x's make 1,048,576 bytes, with the
    // newline not counted. Being a comment, it plays nothing.
    const std::string longest = "#" + std::string(kMaxScriptLineBytes - 1, 'x');
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<std::istream>()> open;
        const char* failure; // empty when the script holds
    };
    FailingBuffer failing("frames 1\nexpect-scene Menu\n");
    const Case cases[] = {
        {"a line too long",
         [] {
             return std::make_unique<std::istringstream>("frames 1\n" +
                                                         std::string(kMaxScriptLineBytes + 1, 'x'));
         },
         "test.rcs:2: the line runs past the 1048576 bytes a line may have"},
        {"/dev/zero", [] { return std::make_unique<std::ifstream>("/dev/zero"); },
         "test.rcs:1: the line runs past the 1048576 bytes"},
        {"a read that fails", [&] { return std::make_unique<std::istream>(&failing); },
         "test.rcs:3: the script cannot be read from this line on"},
        {"the longest line", [&] { return std::make_unique<std::istringstream>(longest + "\nframes 1"); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptFixture f;
        ScriptRunner runner(*f.session, "test.rcs");
        const std::unique_ptr<std::istream> script = c.open();
        // Both checks are needed: an empty expected text is contained in any failure, so for the
        // script that holds it is this result that decides.
        EXPECT_EQ(runner.Run(*script), *c.failure == 0);
        EXPECT_THAT(runner.Failure(), HasSubstr(c.failure));
    }
}

// The terminal shows warnings unless told, but a script waits for and expects
// the game's debug lines all the same.
TEST(ScriptRunner, SeesDebugLinesTheTerminalDoesNotShow)
{
    const LogLevel was = Log::Level();
    // Set before the fixture starts, so that the game's first lines are already below the level
    // shown.
    Log::SetLevel(LogLevel::Warning);
    testing::internal::CaptureStdout();
    std::string failure;
    {
        // Without the log capture, lines go the way they do for a player. The inner block ends the
        // session before the output is collected, so anything printed at shutdown is looked at
        // too.
        ScriptFixture f(std::nullopt, {}, false);
        failure = f.Run("until-log \"Greeter ready\" 1\ncall Greeter.Greet crew\nexpect-log Hello crew\n"
                        "call Greeter.Greet again\nuntil-log \"Hello again\" 1");
    }
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Put back for the tests that follow, since the level is shared by the whole process.
    Log::SetLevel(was);
    EXPECT_EQ(failure, "");
    EXPECT_THAT(printed, testing::Not(HasSubstr("Hello")));
    EXPECT_THAT(printed, testing::Not(HasSubstr("Greeter ready")));
}

// A long run kept every game line (20,000 scene loads grew it by 20 MB): the
// session keeps a window of the recent ones, which is what the scripts' waits
// and expectations look at.
TEST(Session, KeepsAWindowOfRecentGameLinesEnoughForTheScripts)
{
    ScriptFixture f;
    // Far more than the window holds, and not a multiple of it, so old lines have to be dropped
    // several times and the end does not fall on a round count.
    const size_t logged = 5 * Session::kKeptLines + 7;
    // Lines logged while the game started count as well, so later totals are measured from here.
    const size_t before = f.session->GameLineCount();
    for (size_t i = 0; i < logged; ++i)
        Log::Debug("line {}", i);
    // The window may grow to twice kKeptLines before it is trimmed, but never holds fewer than
    // kKeptLines once that many have been logged.
    EXPECT_LE(f.session->GameLines().size(), 2 * Session::kKeptLines);
    EXPECT_GE(f.session->GameLines().size(), Session::kKeptLines);
    EXPECT_EQ(f.session->GameLines().back(), "line " + std::to_string(logged - 1));
    // The total, and the positions FindGameLine returns, count from the first line ever logged and
    // not from the start of the window, so a position stays valid after older lines are dropped.
    EXPECT_EQ(f.session->GameLineCount(), before + logged);
    EXPECT_EQ(f.session->FindGameLine(0, "line 3"), std::nullopt) << "let go";
    EXPECT_EQ(f.session->FindGameLine(0, "line " + std::to_string(logged - 1)), before + logged - 1);
    // The script can still find a line logged before it began, as long as the window holds it.
    // Each match moves the search past itself, so neither the second look for "Hello crew" nor the
    // closing one for "line" finds anything.
    EXPECT_EQ(f.Run("expect-log line " + std::to_string(logged - 1) +
                    "\ncall Greeter.Greet crew\nexpect-log Hello crew\nexpect-no-log Hello crew\n"
                    "call Greeter.Greet again\nuntil-log \"Hello again\" 1\nexpect-no-log line"),
              "");
}
