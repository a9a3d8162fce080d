/*
 * Plays the level's sounds through a few audio sources and keeps their volumes in step with the
 * stored settings. Start puts the stored volumes on the sliders; after that the sliders lead, and
 * each volume method copies its slider into DataStorage and then reads the store back into its
 * sources. Sources and clips are looked up by index through helpers that give null for a missing
 * entry. The two handling methods mute and restore sound without changing the stored settings.
 */
#include "game/state/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Binder.h"
#include "engine/ui/Button.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/SceneChecks.h"
#include "game/state/DataStorage.h"
#include "game/state/LevelStatus.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

void SoundManager::Bind(Binder<SoundManager>& b)
{
    b.Field("audio_source", &SoundManager::audio_source).Field("clips", &SoundManager::clips);
    b.Field("music_slider", &SoundManager::music_slider).Field("sound_slider", &SoundManager::sound_slider);
    b.Method("MusicVolume", &SoundManager::MusicVolume).Method("SoundVolume", &SoundManager::SoundVolume);
    b.Method("ButtonPress", &SoundManager::ButtonPress).Method("TaskSound", &SoundManager::TaskSound);
    b.Method("LevelComplete", &SoundManager::LevelComplete).Method("LevelFail", &SoundManager::LevelFail);
    b.Method("MusicHandling", &SoundManager::MusicHandling)
        .Method("SoundHandling", &SoundManager::SoundHandling);
}

void SoundManager::CheckScene(const SoundManager& self, SceneProblems& problems)
{
    SceneFields f(self, problems);
    f.Objects("audio_source", kLevelSourceCount);
    f.List("clips", kClipCount);
}

namespace {
// The clip a step button plays on the vehicle: its AnimationHandling.AnimationPlay argument.
std::string StepClip(const GameObject& button)
{
    // Without a Button the loop runs over an empty list and the result is an empty string;
    // otherwise the first AnimationPlay call that carries a string decides.
    const Button* b = button.GetComponent<Button>();
    for (const CallList::Call& call : b ? b->on_click.Calls() : std::vector<CallList::Call>{})
        if (call.method && call.method->FullName() == "AnimationHandling.AnimationPlay")
            if (const auto* clip = std::get_if<std::string>(&call.arg))
                return *clip;
    return {};
}
} // namespace

void SoundManager::CheckStepSounds(const SoundManager& self, const GameObject& task_box,
                                   SceneProblems& problems)
{
    SceneFields f(self, problems);
    const FieldList sounds = f.List("clips", kStepSoundCount);
    // Entry and button are paired by index, and the loop ends at the shortest of the three
    // lengths, so neither list is read past its end.
    for (size_t step = 0; step < kStepSoundCount && step < sounds.size() && step < task_box.ChildCount();
         ++step) {
        // A button that plays "Scan" gives "step_Scan" and, lowered, "step_scan". The clip's own
        // name is compared as it stands, so it has to be in lower case already.
        std::string wanted = "step_" + StepClip(task_box.Child(step));
        // The character is taken as unsigned because tolower is undefined for the negative values
        // a plain char can hold.
        std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // An entry of another type and an empty pointer both read as "nothing", which can never
        // equal a wanted name, since those begin with "step_".
        const auto* sound = std::get_if<std::shared_ptr<Asset>>(&sounds[step].value);
        const std::string name = sound && *sound ? (*sound)->Name() : "nothing";
        if (name != wanted)
            f.Fail("clips", fmt::format("entry {} is {}, but step {} plays {}: it needs {}", step, name, step,
                                        StepClip(task_box.Child(step)), wanted));
    }
}

float SoundManager::EffectsVolume()
{
    // A setting of 0.6 gives 0.6 in play and 0 while the level is halted; the setting itself is
    // not changed, so the volume is back as soon as the halt ends.
    return LevelStatus::Halted() ? 0.0f : DataStorage::SoundVolume();
}

AudioSource* SoundManager::Source(int index) const
{
    return HandleAt(audio_source, index);
}

std::shared_ptr<AudioClip> SoundManager::Clip(int index) const
{
    const std::shared_ptr<AudioClip>* clip = EntryAt(clips, index);
    return clip ? *clip : nullptr;
}

void SoundManager::Start()
{
    // The sliders are set first because MusicVolume and SoundVolume below write the slider's value
    // to the store; called earlier, they would replace the player's choice with whatever the
    // slider held.
    if (Slider* music = music_slider.Get())
        music->SetValue(DataStorage::MusicVolume());
    if (Slider* sound = sound_slider.Get())
        sound->SetValue(DataStorage::SoundVolume());
    MusicVolume();
    SoundVolume();
    // The driven vehicle's engine; the printing machine, tagged otherwise, sees to its own (EngineSound).
    if (GameObject* player = FindWithTag(kTagPlayer)) {
        // Kept for SoundHandling, which switches the same object later; with no tagged player the
        // handle stays empty and the engine calls do nothing.
        vehicle_audio = player->FindChild(kAudio);
        SetEngineSound();
    }
}

void SoundManager::SetEngineSound()
{
    // The engine is switched as a whole object and not faded: a setting of 0.19 turns it off, 0.2
    // turns it on. This runs at start-up and when SoundHandling turns sound on, not with each
    // slider move.
    if (GameObject* engine_sound = vehicle_audio.Get())
        engine_sound->SetActive(DataStorage::SoundVolume() >= kEngineSoundFrom);
}

void SoundManager::MusicVolume()
{
    // Without a slider the store is left alone, and the source is still brought to the stored
    // volume.
    if (Slider* slider = music_slider.Get())
        DataStorage::MusicVolume(slider->Value());
    if (AudioSource* music = Source(kMusicSource))
        music->volume = DataStorage::MusicVolume();
}

void SoundManager::SoundVolume()
{
    if (Slider* slider = sound_slider.Get())
        DataStorage::SoundVolume(slider->Value());
    for (int i : {kEffectsSource, kStepSource})
        if (AudioSource* source = Source(i))
            source->volume = DataStorage::SoundVolume();
}

void SoundManager::ButtonPress()
{
    if (AudioSource* effects = Source(kEffectsSource))
        effects->PlayOneShot(Clip(kButtonClip));
}

void SoundManager::TaskSound(int index)
{
    Log::Debug("Task sound {}", index);
    AudioSource* task = Source(kStepSource);
    if (!task)
        return;
    // The stop signal is caught before the clip look-up, so -1 never serves as an index and the
    // source keeps its last clip.
    if (index == -1) {
        task->Stop();
        return;
    }
    task->clip = Clip(index); // a step without its sound plays nothing
    task->Play();
}

void SoundManager::LevelComplete()
{
    if (AudioSource* effects = Source(kEffectsSource))
        effects->PlayOneShot(Clip(kCompleteClip));
}

void SoundManager::LevelFail()
{
    if (AudioSource* effects = Source(kEffectsSource))
        effects->PlayOneShot(Clip(kFailedClip));
}

// False only silences the source; the stored volume stays, and a later true restores the music
// from it.
void SoundManager::MusicHandling(bool value)
{
    // At once: the end's jingle, played right after, starts over no music.
    if (AudioSource* music = Source(kMusicSource))
        music->SetVolume(value ? DataStorage::MusicVolume() : 0.0f);
}

void SoundManager::SoundHandling(bool value)
{
    // Only the step source is muted here. The effects source keeps its volume, so the complete and
    // failed clips, which play there, are not silenced by this.
    if (AudioSource* task = Source(kStepSource))
        task->volume = value ? DataStorage::SoundVolume() : 0.0f;
    // Turning on goes through the threshold test, so a low setting leaves the engine off; turning
    // off needs no test.
    if (value) {
        SetEngineSound();
    } else if (GameObject* engine_sound = vehicle_audio.Get()) {
        engine_sound->SetActive(false);
    }
}
