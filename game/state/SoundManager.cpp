#include "game/state/SoundManager.h"

#include "engine/core/Log.h"
#include "game/EntryAt.h"
#include "game/Names.h"
#include "game/state/DataStorage.h"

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
    if (Slider* music = music_slider.Get())
        music->SetValue(DataStorage::MusicVolume());
    if (Slider* sound = sound_slider.Get())
        sound->SetValue(DataStorage::SoundVolume());
    MusicVolume();
    SoundVolume();
    if (DataStorage::current_level != kRoadPrintingLevel) {
        if (GameObject* player = FindWithTag(kTagPlayer))
            vehicle_audio = player->FindChild(kAudio);
        SetEngineSound();
    }
}

void SoundManager::SetEngineSound()
{
    if (GameObject* engine_sound = vehicle_audio.Get())
        engine_sound->SetActive(DataStorage::SoundVolume() >= kEngineSoundFrom);
}

void SoundManager::MusicVolume()
{
    if (Slider* slider = music_slider.Get())
        DataStorage::MusicVolume(slider->Value());
    if (AudioSource* music = Source(0))
        music->volume = DataStorage::MusicVolume();
}

void SoundManager::SoundVolume()
{
    if (Slider* slider = sound_slider.Get())
        DataStorage::SoundVolume(slider->Value());
    for (int i : {1, 2})
        if (AudioSource* source = Source(i))
            source->volume = DataStorage::SoundVolume();
}

void SoundManager::ButtonPress()
{
    if (AudioSource* effects = Source(1))
        effects->PlayOneShot(Clip(4));
}

void SoundManager::TaskSound(int index)
{
    Log::Info("Task sound {}", index);
    AudioSource* task = Source(2);
    if (!task)
        return;
    if (index == -1) {
        task->Stop();
        return;
    }
    task->clip = Clip(index); // a step without its sound plays nothing
    task->Play();
}

void SoundManager::LevelComplete()
{
    if (AudioSource* effects = Source(1))
        effects->PlayOneShot(Clip(6));
}

void SoundManager::LevelFail()
{
    if (AudioSource* effects = Source(1))
        effects->PlayOneShot(Clip(5));
}

void SoundManager::MusicHandling(bool value)
{
    if (AudioSource* music = Source(0))
        music->volume = value ? DataStorage::MusicVolume() : 0.0f;
}

void SoundManager::SoundHandling(bool value)
{
    if (AudioSource* task = Source(2))
        task->volume = value ? DataStorage::SoundVolume() : 0.0f;
    if (value) {
        if (DataStorage::current_level != kRoadPrintingLevel)
            SetEngineSound();
    } else if (GameObject* engine_sound = vehicle_audio.Get()) {
        engine_sound->SetActive(false);
    }
}
