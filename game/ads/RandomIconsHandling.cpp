/*
 * Fills a row of image slots with random icons and opens the link that goes with a pressed slot.
 * While updating is on, Update adds up frame time and has UpdateIcons refill the slots after each
 * period; StartUpdateIcon refills at once. The parts meet in link_index: UpdateIcons writes the
 * icon drawn for each slot, DuplicationCheck reads the entries before its own, and GameLinks turns
 * a slot back into a link. Prepare must size the lists first, so UpdateIcons and GameLinks call it
 * themselves.
 */
#include "game/ads/RandomIconsHandling.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/reflect/Binder.h"
#include "game/EntryAt.h"
#include "game/SceneChecks.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

void RandomIconsHandling::Bind(Binder<RandomIconsHandling>& b)
{
    b.Field("maximum_icons", &RandomIconsHandling::maximum_icons)
        .Field("icon_positions", &RandomIconsHandling::icon_positions)
        .Field("icons", &RandomIconsHandling::icons)
        .Field("links", &RandomIconsHandling::links)
        .Field("link_index", &RandomIconsHandling::link_index)
        .Field("update_icon", &RandomIconsHandling::update_icon);
    b.Method("StartUpdateIcon", &RandomIconsHandling::StartUpdateIcon)
        .Method("StopUpdateIcon", &RandomIconsHandling::StopUpdateIcon)
        .Method("UpdateIcons", &RandomIconsHandling::UpdateIcons)
        .Method("GameLinks", &RandomIconsHandling::GameLinks);
}

void RandomIconsHandling::CheckScene(const RandomIconsHandling& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    const size_t slots = f.Objects("icon_positions", kSlotCount).size();
    const std::optional<int> maximum = f.Int("maximum_icons");
    const size_t pictures = f.List("icons", 0).size(), links = f.List("links", 0).size();
    // With 3 slots, 8 icons and 6 links, a maximum of 3 to 6 passes. The order of the tests
    // matters: a missing value is caught before it is read, and a negative one before the cast to
    // an unsigned type.
    if (!maximum || *maximum < static_cast<int>(slots) ||
        static_cast<size_t>(*maximum) > std::min(pictures, links))
        f.Fail("maximum_icons", fmt::format("must lie between the {} slots and the {} icons and {} links",
                                            slots, pictures, links));
}

void RandomIconsHandling::Awake()
{
    Prepare();
}

// The strip may be started before its object is first switched on (the
// all-levels-complete panel is shown right after), so the slots are set up on
// whichever comes first, once.
void RandomIconsHandling::Prepare()
{
    if (prepared)
        return;
    prepared = true;
    // An empty slot still adds a null entry, so that anim and icon_positions can share one index.
    for (const Handle<Image>& slot : icon_positions)
        anim.emplace_back(slot ? slot->GetComponent<Animation>() : nullptr);
    link_index.assign(icon_positions.size(), 0);
}

void RandomIconsHandling::Update()
{
    if (!update_icon)
        return;
    time += Time::DeltaTime(); // scaled: the strip stands still while paused
    // UpdateIcons sets time back to zero, so what runs over the period is dropped and not carried
    // into the next one.
    if (time >= kPeriod)
        UpdateIcons();
}

void RandomIconsHandling::StartUpdateIcon()
{
    update_icon = true;
    UpdateIcons();
}

// Ends the refills only: the icons on show stay, and link_index still leads to their links.
void RandomIconsHandling::StopUpdateIcon()
{
    update_icon = false;
}

int RandomIconsHandling::IconCount() const
{
    // The smallest of the three makes each index below it valid in both lists: 8, 6 and 7 give 6.
    // A maximum of zero or less comes through unchanged, which is why callers test for it.
    return std::min({maximum_icons, static_cast<int>(icons.size()), static_cast<int>(links.size())});
}

void RandomIconsHandling::UpdateIcons()
{
    Prepare();
    time = 0;
    // Clears each slot before the icon count is tested, so that the early return below leaves no
    // entry pointing at the link of an icon that is no longer shown.
    for (size_t i = 0; i < link_index.size(); ++i) {
        link_index[i] = -1;
        if (Image* slot = icon_positions[i].Get())
            slot->sprite = nullptr;
        if (Animation* a = anim[i].Get())
            a->Stop();
    }
    if (IconCount() <= 0)
        return; // nothing to show: the slots stay empty
    for (size_t i = 0; i < link_index.size(); ++i) {
        // The slots must be filled in ascending order, because each draw compares itself with the
        // entries before it.
        link_index[i] = DuplicationCheck(static_cast<int>(i));
        if (Image* slot = icon_positions[i].Get())
            slot->sprite = icons[static_cast<size_t>(link_index[i])];
        if (Animation* a = anim[i].Get())
            a->Play();
    }
}

// Draws again until the pick differs from those of the earlier slots. With 4 icons and link_index
// starting 2, 0, a call for index 2 rejects 2 and 0 and returns 1 or 3. The loop can end because
// index is below count there, so the earlier slots cannot have used up every icon.
int RandomIconsHandling::DuplicationCheck(int index)
{
    const int count = IconCount();
    if (index < 0 || count <= 0)
        return 0;
    // With fewer icons than slots the later slots repeat icons: a pick of
    // distinct ones does not exist, and drawing for one would never end.
    if (index == 0 || index >= count)
        return Random::Range(0, count);
    // An index past the end of the list is cut to its length, so the search stays inside
    // link_index.
    const auto before = link_index.begin() + std::min<ptrdiff_t>(index, std::ssize(link_index));
    for (;;) {
        const int pick = Random::Range(0, count);
        if (std::find(link_index.begin(), before, pick) == before)
            return pick;
    }
}

void RandomIconsHandling::GameLinks(const std::string& name)
{
    Prepare();
    // Stays -1 for a name other than the three below; a slot or icon without an entry ends the
    // press with no link opened.
    int slot = -1;
    if (name == "1")
        slot = 0;
    else if (name == "2")
        slot = 1;
    else if (name == "3")
        slot = 2;
    const int* icon = EntryAt(link_index, slot);
    if (!icon)
        return;
    if (const std::string* link = EntryAt(links, *icon))
        Device::OpenLink(*link);
}
