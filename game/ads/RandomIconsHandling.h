#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

class SceneProblems;

// A strip of slots advertising other games: while it runs, every five seconds
// each slot shows a fresh pick of distinct icons, and each slot's button opens
// the link of the icon it shows.
class RandomIconsHandling final : public Component
{
public:
    static void Bind(Binder<RandomIconsHandling>& b);
    // What it reads of its scene, for `--check-scenes`.
    static void CheckScene(const RandomIconsHandling& self, SceneProblems& problems);

    void StartUpdateIcon();
    void StopUpdateIcon();
    void UpdateIcons();
    int DuplicationCheck(int index);
    void GameLinks(const std::string& name);

    // The icon shown in each slot; -1 while a slot is being refilled.
    const std::vector<int>& LinkIndex() const { return link_index; }
    bool Updating() const { return update_icon; }

protected:
    void Awake() override;
    void Update() override;

private:
    static constexpr float kPeriod = 5;
    static constexpr int kSlotCount = 3; // every strip in the scenes has three

    // Icons a pick may draw from: the configured number, but never more than
    // there are pictures and links for.
    int IconCount() const;
    void Prepare();

    // Scene data.
    int maximum_icons = 0;
    std::vector<Handle<Image>> icon_positions;
    std::vector<std::shared_ptr<Sprite>> icons;
    std::vector<std::string> links;

    std::vector<Handle<Animation>> anim;
    std::vector<int> link_index;
    bool update_icon = false;
    float time = 0;
    bool prepared = false;
};
