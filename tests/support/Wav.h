#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The bytes of a mono 16-bit PCM WAV of these samples (-1..1) at `rate` Hz.
inline std::string Wav(const std::vector<float>& samples, int rate)
{
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    const auto data = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    for (float v : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
    return out;
}

// The bytes of a silent 16-bit PCM WAV: `seconds` long at `rate` Hz.
inline std::string SilentWav(double seconds, int rate = 8000, int channels = 1, int bits = 16)
{
    const uint32_t data = static_cast<uint32_t>(seconds * rate) * channels * (bits / 8);
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    out += "data";
    u32(data);
    out += std::string(data, '\0');
    return out;
}
