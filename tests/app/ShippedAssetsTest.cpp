/*
 * Loads the shipped sprites, sounds and a list of named clips through one AssetRegistry and checks
 * that each has a size or a length. Sprites and sounds are found by walking their folders, so a
 * newly added file is covered without a change here; clips and button pictures are asked for by
 * name.
 */
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/io/AssetRegistry.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

// Every sprite, sound and named clip the game ships loads, and is what its name promises.
TEST(ShippedAssets, SpritesAndSoundsLoad)
{
    TestScene t;
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterAnimComponents();
    const std::filesystem::path root = ROADCREW_ASSETS_DIR;
    AssetRegistry registry(root);
    int sprites = 0, sounds = 0;
    // The file's stem is its registry name, and the walk does not enter subfolders. Any file put
    // here must load as a sprite.
    for (const auto& entry : std::filesystem::directory_iterator(root / "sprites")) {
        SCOPED_TRACE(entry.path().string());
        const auto sprite = registry.Get<Sprite>(entry.path().stem().string());
        EXPECT_GT(sprite->Size().x, 0);
        EXPECT_GT(sprite->Size().y, 0);
        ++sprites;
    }
    for (const auto& entry : std::filesystem::directory_iterator(root / "audio")) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_GT(registry.Get<AudioClip>(entry.path().stem().string())->Length(), 0.05);
        ++sounds;
    }
    for (const char* clip :
         {"Open", "End", "BoxOpen", "FadeIn", "FadeOut", "Suck", "FillPatch", "Take 001"}) {
        SCOPED_TRACE(clip);
        EXPECT_GT(registry.Get<AnimationClip>(clip)->Length(), 0);
    }
    // Without these floors an empty folder would pass, since the loops above would check nothing.
    EXPECT_GE(sprites, 40);
    EXPECT_GE(sounds, 12);
    // Each name needs two pictures: "brake" stands for brake_normal and brake_pressed.
    for (const char* pair : {"pause", "resume", "retry", "home", "next", "level", "steer_left", "steer_right",
                             "accelerator", "brake"}) {
        EXPECT_NO_THROW(registry.Find("Sprite", std::string(pair) + "_normal")) << pair;
        EXPECT_NO_THROW(registry.Find("Sprite", std::string(pair) + "_pressed")) << pair;
    }
}
