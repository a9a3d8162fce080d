#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>

// A one-shot when something tagged `tag` first enters its object's trigger: the
// excavator's bucket scraping into the bricks, the bricks tipped into the
// printing machine's hopper. Once a level.
class ContactSound final : public Component
{
public:
    static void Bind(Binder<ContactSound>& b);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    // Scene data.
    std::string tag;
    Handle<AudioSource> source;
    std::shared_ptr<AudioClip> sound;

    bool sounded = false;
};
