#include "app/window/Renderer.h"

#include "engine/services/AdService.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

// Drawn after every canvas, so nothing of the game's UI shows over the ads.
void Renderer::DrawOverlay()
{
    if (AdService::Instance().BannerShown()) {
        // The banner sits along the bottom edge, where the menus keep clear.
        const float width = std::min(static_cast<float>(size.x), 640.0f), height = 56;
        const Rect banner{{(static_cast<float>(size.x) - width) / 2, static_cast<float>(size.y) - height},
                          {width, height}};
        Fill(banner, 0, {0.96f, 0.96f, 0.98f, 0.95f});
        Label(banner, "Ad: more road games from our friends", 24, 4, false, {0.2f, 0.2f, 0.25f, 1});
    }
    if (AdService::Instance().IsCovering()) {
        const Rect screen{glm::vec2(0), glm::vec2(size)};
        Fill(screen, 0, {0.05f, 0.05f, 0.08f, 1}); // an ad covers all
        Label({glm::vec2(0, size.y * 0.4f), glm::vec2(size.x, 60)}, "Advertisement", 48, 4, false,
              {1, 1, 1, 1});
        const Rect close{glm::vec2(size.x - 110, 10), glm::vec2(100, 100)};
        Fill(close, 0, {0.9f, 0.9f, 0.9f, 0.9f});
        Label(close, "X", 56, 4, false, {0.1f, 0.1f, 0.1f, 1});
        if (UiFocus::Shown()) // the keys' accept and back close it
            FocusFrame(close, 1);
    }
}
