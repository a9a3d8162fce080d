#pragma once
#include "engine/core/Asset.h"

#include <filesystem>

// A sound: a 16-bit PCM WAV under assets/audio/, named by its file name without
// ".wav". The mixer loads the samples; the length is read here.
class AudioClip final : public Asset
{
public:
    AudioClip(std::string name, std::filesystem::path file, double length)
        : Asset(std::move(name)), file(std::move(file)), length(length)
    {
    }
    const std::filesystem::path& File() const { return file; }
    double Length() const { return length; } // seconds

    // Reads the length from a WAV file; EngineError when it is not one we play.
    static double WavLength(const std::filesystem::path& file);

private:
    std::filesystem::path file;
    double length;
};
