#pragma once
#include "engine/ui/Image.h"
#include "game/EntryAt.h"

#include <memory>
#include <vector>

// Marks the chosen one of a row of choice buttons (the steering schemes): its
// image gets its pressed sprite, every other its normal one. A choice outside
// the row, a stored scheme of 7 say, marks none and reads no sprite past the end.
inline void ShowChoice(const std::vector<Handle<Image>>& buttons,
                       const std::vector<std::shared_ptr<Sprite>>& pressed,
                       const std::vector<std::shared_ptr<Sprite>>& unpressed, int chosen)
{
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        Image* button = HandleAt(buttons, i);
        if (!button)
            continue;
        const auto* sprite = i == chosen ? EntryAt(pressed, i) : EntryAt(unpressed, i);
        button->sprite = sprite ? *sprite : nullptr;
    }
}
