#pragma once
#include "engine/core/Asset.h"

#include <cstdint>
#include <filesystem>
#include <vector>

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

    // A WAV file's sound: its rate, channels and samples (interleaved, -1..1).
    struct Samples
    {
        int rate = 0;
        int channels = 0;
        std::vector<float> data;
        size_t Frames() const { return channels ? data.size() / static_cast<size_t>(channels) : 0; }
    };

    // Reads the length from a WAV file; EngineError when it is not one we play.
    static double WavLength(const std::filesystem::path& file);
    // Reads the whole sound; EngineError as WavLength.
    static Samples ReadSamples(const std::filesystem::path& file);

private:
    std::filesystem::path file;
    double length;
};
