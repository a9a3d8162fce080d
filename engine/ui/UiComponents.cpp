/*
 * Makes the UI classes and the sprite files available to the engine by name. RegisterUiComponents
 * calls ClassOf for each component, dropping the result because only the registration is wanted,
 * then gives the asset registry LoadSprite, which turns a sprite's name into a Sprite.
 */
#include "engine/ui/UiComponents.h"

#include "engine/io/AssetRegistry.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Pager.h"
#include "engine/ui/PngSize.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/PopupButtons.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/TallRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace {

std::shared_ptr<Asset> LoadSprite(AssetRegistry& registry, const std::string& name)
{
    // PngSize throws EngineError for a file that is not a PNG, so such a picture fails here,
    // before a Sprite is made.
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
    (void)ClassOf<PopupButtons>();
    (void)ClassOf<Pager>();
    (void)ClassOf<FocusPanel>();
    // The type name here is the one LoadSprite passes to FileOf.
    AssetRegistry::RegisterLoader("Sprite", LoadSprite);
}
