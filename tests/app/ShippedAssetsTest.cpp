#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/io/AssetRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/LevelSession.h"
#include "tests/support/TestScene.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

// Every texture loads, all of them within the 8 MB the game allows them; one a
// material repeats in metres has sides of powers of two, for its mip levels.
TEST(ShippedAssets, TexturesLoadWithinTheirBudget)
{
    TestScene t;
    RegisterRenderComponents();
    const std::filesystem::path root = ROADCREW_ASSETS_DIR;
    AssetRegistry registry(root);
    uintmax_t bytes = 0;
    int textures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "textures")) {
        SCOPED_TRACE(entry.path().string());
        const glm::ivec2 size = registry.Get<Texture>(entry.path().stem().string())->Size();
        EXPECT_GT(size.x * size.y, 0);
        bytes += entry.file_size();
        ++textures;
    }
    EXPECT_GE(textures, 18);
    EXPECT_LE(bytes, 8u << 20);
    int repeated = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "materials")) {
        SCOPED_TRACE(entry.path().string());
        const auto material = registry.Get<Material>(entry.path().stem().string());
        if (material->tile_metres.x <= 0 || !material->texture)
            continue;
        for (const int side : {material->texture->Size().x, material->texture->Size().y})
            EXPECT_EQ(side & (side - 1), 0) << side << " is not a power of two";
        ++repeated;
    }
    EXPECT_GE(repeated, 18);
}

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

// The town's street names, as a player finds them: on plates at the crossings and on the minimap.
namespace {

nlohmann::json ReadScene(const std::string& name)
{
    std::ifstream in(std::filesystem::path(ROADCREW_ASSETS_DIR) / "scenes" / name);
    return nlohmann::json::parse(in);
}

// A road of the town: a street runs east (along x), an avenue north (along z).
struct Road
{
    bool street;
    float at; // its centre line's z, or x
    glm::vec3 Along() const { return street ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1); }
    float Across(glm::vec3 p) const { return (street ? p.z : p.x) - at; } // from the centre line
};

struct Town
{
    std::vector<Road> roads;
    float half_width, length;

    Town()
    {
        const nlohmann::json graph = ReadScene("level_roads.json");
        for (const float z : graph["streets_z"])
            roads.push_back({true, z});
        for (const float x : graph["avenues_x"])
            roads.push_back({false, x});
        half_width = graph["half_width"];
        length = graph["length"];
    }
    bool OnARoad(glm::vec3 p) const
    {
        return std::any_of(roads.begin(), roads.end(), [&](const Road& r) {
            return std::abs(r.Across(p)) < half_width && std::abs(r.street ? p.x : p.z) < length / 2;
        });
    }
};

// One face of a name plate: the texture it shows (sign_main_street), where it
// is, which way it looks, how long it is along its plate.
struct Face
{
    std::string texture;
    glm::vec3 position, facing, along;
    float length;
};

void FacesUnder(const GameObject& o, std::vector<Face>& faces)
{
    if (const auto* r = o.GetComponent<MeshRenderer>();
        r && !r->materials.empty() && r->materials[0]->texture)
        if (const std::string& texture = r->materials[0]->texture->Name(); texture.starts_with("sign_"))
            faces.push_back({texture, o.Transform().Position(), -o.Transform().Forward(),
                             o.Transform().Right(), o.Transform().LossyScale().x});
    for (size_t i = 0; i < o.ChildCount(); ++i)
        FacesUnder(o.Child(i), faces);
}

std::vector<Face> Faces(Scene& scene)
{
    std::vector<Face> faces;
    for (size_t i = 0; i < scene.RootCount(); ++i)
        FacesUnder(scene.Root(i), faces);
    return faces;
}

// "Main Street" is shown by the texture sign_main_street, which tools/make_sprites.cpp names so.
std::string PlateTexture(std::string street)
{
    std::transform(street.begin(), street.end(), street.begin(),
                   [](char c) { return c == ' ' ? '_' : static_cast<char>(std::tolower(c)); });
    return "sign_" + street;
}

std::string FirstWord(const std::string& name)
{
    return name.substr(0, name.find(' '));
}

// Each road's name, read off the plates that run along it at its crossings, for the driver coming
// up to the crossing on the other road, from either end; empty where a crossing lacks one.
std::map<const Road*, std::vector<std::string>> PlatesRead(const Town& town, const std::vector<Face>& faces)
{
    std::map<const Road*, std::vector<std::string>> read;
    for (const Road& named : town.roads)
        for (const Road& driven : town.roads) {
            if (named.street == driven.street)
                continue;
            const glm::vec3 crossing =
                named.street ? glm::vec3(driven.at, 0, named.at) : glm::vec3(named.at, 0, driven.at);
            for (const float heading : {1.0f, -1.0f}) {
                std::string seen;
                for (const Face& f : faces) {
                    const glm::vec3 to = f.position - crossing;
                    if (std::abs(glm::dot(f.along, named.Along())) > 0.99f &&
                        glm::dot(f.facing, -driven.Along() * heading) > 0.95f &&
                        glm::length(glm::vec2(to.x, to.z)) < 15)
                        seen = f.texture;
                }
                read[&named].push_back(seen);
            }
        }
    return read;
}

} // namespace

TEST(ShippedLevel, EveryCrossingNamesBothItsRoadsToTheDriversComingUpToIt)
{
    LevelSession level(0);
    const Town town;
    const std::vector<Face> faces = Faces(level.Scene());
    ASSERT_FALSE(faces.empty());
    std::vector<std::string> names;
    for (const auto& [road, seen] : PlatesRead(town, faces)) {
        SCOPED_TRACE(testing::Message()
                     << (road->street ? "the street at z " : "the avenue at x ") << road->at);
        ASSERT_EQ(seen.size(), 6u) << "three crossings, drivers from two sides at each";
        for (const std::string& name : seen) {
            EXPECT_FALSE(name.empty()) << "a driver coming up to a crossing finds no plate naming it";
            EXPECT_EQ(name, seen[0]) << "one name all along the road";
        }
        names.push_back(seen[0]);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "no two roads of one name";
    for (const Face& f : faces) {
        SCOPED_TRACE(testing::Message() << f.texture << " at " << f.position.x << ", " << f.position.z);
        // Over the pavement, where nothing drives, and above a walker's head.
        EXPECT_FALSE(town.OnARoad(f.position + f.along * (f.length / 2)));
        EXPECT_FALSE(town.OnARoad(f.position - f.along * (f.length / 2)));
        EXPECT_GT(f.position.y, 2.0f);
    }
}

// The jobs send the player to streets by name: each is on its plates and on
// the minimap, and the first one named is the road the level's site is on,
// on the side of any road it is said to lie north, south, east or west of.
TEST(ShippedLevel, EveryStreetTheJobsNameIsOnItsPlatesAndTheMapAndTheSiteIsWhereTheyPutIt)
{
    LevelSession level(0);
    const Town town;
    std::map<std::string, const Road*> road_of; // by plate texture
    for (const auto& [road, seen] : PlatesRead(town, Faces(level.Scene())))
        road_of[seen[0]] = road;
    std::vector<std::string> jobs;
    const nlohmann::json objective = ReadScene("objective.json");
    for (const nlohmann::json& o : objective["objects"])
        for (const nlohmann::json& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "Objective")
                jobs = c["fields"]["objectives_text"].get<std::vector<std::string>>();
    ASSERT_EQ(jobs.size(), 10u);
    const GameObject& map_names = level.At("/StreetNames");
    const std::regex street_named("(north |south |east |west )?(of )?([A-Z][a-z]+ (Street|Avenue))");
    for (size_t k = 0; k < jobs.size(); ++k) {
        SCOPED_TRACE(jobs[k]);
        // The site: where the level's cones stand.
        glm::vec3 site(0);
        int cones = 0;
        const GameObject& layout = level.At("/Levels/Level" + std::to_string(k));
        for (size_t i = 0; i < layout.ChildCount(); ++i)
            if (layout.Child(i).Name().starts_with("Cone")) {
                site += layout.Child(i).Transform().Position();
                ++cones;
            }
        ASSERT_GT(cones, 0);
        site /= static_cast<float>(cones);
        int named = 0;
        for (std::sregex_iterator m(jobs[k].begin(), jobs[k].end(), street_named), end; m != end;
             ++m, ++named) {
            const std::string street = (*m)[3];
            SCOPED_TRACE(street);
            const auto found = road_of.find(PlateTexture(street));
            ASSERT_NE(found, road_of.end()) << "no plate in town says " << street;
            const Road& road = *found->second;
            if (named == 0) { // the cones line the kerb
                EXPECT_LT(std::abs(road.Across(site)), town.half_width + 1) << "the site is on it";
            }
            if (const std::string side = (*m)[1]; !side.empty() && (*m)[2].matched) {
                const float beyond = road.Across(site) * ((side == "north " || side == "east ") ? 1 : -1);
                EXPECT_GT(beyond, town.half_width) << "the site lies " << side << "of it";
            }
            bool on_map = false;
            for (size_t i = 0; i < map_names.ChildCount(); ++i) {
                const Transform& t = map_names.Child(i).Transform();
                on_map = on_map || (std::abs(road.Across(t.Position())) < 0.01f &&
                                    std::abs(glm::dot(t.Right(), road.Along())) > 0.99f &&
                                    FirstWord(map_names.Child(i).Name()) == FirstWord(street));
            }
            EXPECT_TRUE(on_map) << "the minimap names it, if shorter";
        }
        EXPECT_GT(named, 0);
    }
}
