#pragma once
#include "engine/core/GameObject.h"

#include <optional>
#include <vector>

// Slides its object sideways between pages: a strip of buttons too wide for the
// screen, shown a page at a time. The page is the one whose position is nearest
// where the strip is (or is gliding to), so whoever else places the strip is
// followed. The previous and next controls are hidden at the ends; the one
// hiding hands the keyboard's focus to the other.
class Pager final : public Component
{
public:
    static void Bind(Binder<Pager>& b);

    std::vector<float> pages;    // local x of each page
    float speed = 4000;          // reference pixels a second, in unscaled time
    Handle<GameObject> previous; // shown while there is a page before
    Handle<GameObject> next;     // shown while there is a page after

    void Next();
    void Previous();
    int Page() const;

protected:
    void Update() override;

private:
    void Turn(int by);
    float Heading() const;
    std::optional<float> target;
};
