// roadcrew: the game's executable.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/GameComponents.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <optional>
#include <random>

int main(int argc, char** argv)
{
    CLI::App cli{"Roadcrew: drive work vehicles through a small town and fix its roads."};
    bool headless = false;
    double quit_after = 1.0;
    int fixed_fps = 60;
    std::optional<uint32_t> seed;
    cli.add_flag("--headless", headless, "Run without a window (the only mode so far)");
    cli.add_option("--quit-after", quit_after, "Quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--fixed-fps", fixed_fps, "Frames per second of game time")->check(CLI::Range(1, 1000));
    cli.add_option("--seed", seed, "Seed of the random generator, for repeatable runs");
    CLI11_PARSE(cli, argc, argv);

    RegisterGameComponents();
    Engine engine;
    Random::Seed(seed ? *seed : std::random_device{}());

    const float frame = 1.0f / static_cast<float>(fixed_fps);
    const auto frames = static_cast<long>(std::ceil(quit_after * fixed_fps));
    for (long i = 0; i < frames; ++i)
        engine.RunFrame(frame);
    Log::Info("Roadcrew ran {} frames headless", frames);
    return 0;
}
