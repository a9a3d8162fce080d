/*
 * Reads WAV files in two depths over one shared header walk. OpenWavData checks the RIFF header,
 * collects the format and stops at the first sample. WavLength then works out the duration from
 * the header alone, while ReadSamples goes on from the same stream position to load and convert
 * the sound.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/EngineError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

uint32_t Le32(const unsigned char* p)
{
    // The top byte is widened to unsigned before its shift, since as an int a value of 128 or more
    // would run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Walks the chunks up to "data" ("fmt " must come before it) and leaves `in` at
// the first sample.
struct WavData
{
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint32_t bytes = 0;
};

WavData OpenWavData(std::ifstream& in, const std::filesystem::path& file)
{
    std::array<unsigned char, 12> riff{};
    in.read(reinterpret_cast<char*>(riff.data()), riff.size());
    if (!in || std::string(riff.begin(), riff.begin() + 4) != "RIFF" ||
        std::string(riff.begin() + 8, riff.end()) != "WAVE")
        throw EngineError(file.string() + " is not a WAV file");
    uint32_t rate = 0;
    uint16_t channels = 0, bits = 0, format = 0;
    // Bounds the walk at 64 chunks, so a file with a long run of other chunks ends in the error
    // below.
    for (int guard = 0; guard < 64; ++guard) {
        std::array<unsigned char, 8> head{};
        in.read(reinterpret_cast<char*>(head.data()), head.size());
        if (!in)
            break;
        const std::string id(head.begin(), head.begin() + 4);
        const uint32_t size = Le32(head.data() + 4);
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size())
                break;
            in.read(reinterpret_cast<char*>(fmt.data()), fmt.size());
            // Skips what a longer format chunk holds past the 16 bytes read, plus the pad byte
            // after an odd size: a size of 18 skips 2 more.
            in.seekg(size - fmt.size() + (size & 1), std::ios::cur);
            format = Le16(fmt.data());
            channels = Le16(fmt.data() + 2);
            rate = Le32(fmt.data() + 4);
            bits = Le16(fmt.data() + 14);
        } else if (id == "data") {
            // A data chunk met before any format chunk fails here too, because format is still 0.
            // Passing also means that rate and channels are nonzero for the callers' divisions.
            if (format != 1 || bits != 16 || channels == 0 || channels > 2 || rate == 0)
                throw EngineError(file.string() + ": only 16-bit PCM WAV, mono or stereo, is played");
            return {rate, channels, size};
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    throw EngineError(file.string() + ": a WAV file without its sound data");
}

} // namespace

double AudioClip::WavLength(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const WavData wav = OpenWavData(in, file);
    // Two bytes a sample: 176400 bytes at 44100 Hz in stereo give 1 second.
    return static_cast<double>(wav.bytes) / (static_cast<double>(wav.rate) * wav.channels * 2);
}

AudioClip::Samples AudioClip::ReadSamples(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const WavData wav = OpenWavData(in, file);
    // No more than the file holds, whatever its header says.
    const auto here = static_cast<uintmax_t>(in.tellg());
    const uintmax_t left =
        std::filesystem::file_size(file) - std::min(here, std::filesystem::file_size(file));
    const size_t frame = 2u * wav.channels;
    // Dividing and multiplying by the frame size drops a trailing partial frame: 10 bytes of
    // stereo become 8.
    std::vector<unsigned char> bytes(static_cast<size_t>(std::min<uintmax_t>(wav.bytes, left)) / frame *
                                     frame);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read is cut back to whole frames as well, so left and right stay paired.
    bytes.resize(static_cast<size_t>(in.gcount()) / frame * frame);
    Samples samples{static_cast<int>(wav.rate), wav.channels, {}};
    samples.data.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.data.push_back(static_cast<float>(static_cast<int16_t>(Le16(&bytes[i]))) / 32768.0f);
    return samples;
}
