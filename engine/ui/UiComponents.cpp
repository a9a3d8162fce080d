#include "engine/ui/UiComponents.h"

#include "engine/core/EngineError.h"
#include "engine/io/AssetRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Pager.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/TallRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace {

// Width and height from a PNG's header; EngineError when it is not a PNG.
glm::ivec2 PngSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
        std::string(head.begin() + 12, head.begin() + 16) != "IHDR")
        throw EngineError(file.string() + " is not a PNG image");
    auto be32 = [&](size_t at) {
        return static_cast<int>((uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
                                (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]));
    };
    return {be32(16), be32(20)};
}

std::shared_ptr<Asset> LoadSprite(AssetRegistry& registry, const std::string& name)
{
    const std::filesystem::path file = registry.FileOf("Sprite", "sprites", name, ".png");
    return std::make_shared<Sprite>(name, file, PngSize(file));
}

} // namespace

void RegisterUiComponents()
{
    (void)ClassOf<Canvas>();
    (void)ClassOf<UiRect>();
    (void)ClassOf<TallRect>();
    (void)ClassOf<Image>();
    (void)ClassOf<Text>();
    (void)ClassOf<Button>();
    (void)ClassOf<PointerEvents>();
    (void)ClassOf<PointerRelay>();
    (void)ClassOf<Slider>();
    (void)ClassOf<SteeringWheel>();
    (void)ClassOf<Pager>();
    AssetRegistry::RegisterLoader("Sprite", LoadSprite);
}
