#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wav_detail {

inline void U32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline void U16(std::string& out, uint16_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

// A PCM WAV's header for `data` bytes of samples.
inline std::string Header(uint32_t data, int rate, int channels, int bits)
{
    std::string out = "RIFF";
    U32(out, 36 + data);
    out += "WAVEfmt ";
    U32(out, 16);
    U16(out, 1);
    U16(out, static_cast<uint16_t>(channels));
    U32(out, static_cast<uint32_t>(rate));
    U32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    U16(out, static_cast<uint16_t>(channels * bits / 8));
    U16(out, static_cast<uint16_t>(bits));
    out += "data";
    U32(out, data);
    return out;
}

} // namespace wav_detail

// The bytes of a mono 16-bit PCM WAV of these samples (-1..1) at `rate` Hz.
inline std::string Wav(const std::vector<float>& samples, int rate)
{
    std::string out = wav_detail::Header(static_cast<uint32_t>(samples.size() * 2), rate, 1, 16);
    for (float v : samples)
        wav_detail::U16(out, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
    return out;
}

// The bytes of a silent 16-bit PCM WAV: `seconds` long at `rate` Hz.
inline std::string SilentWav(double seconds, int rate = 8000, int channels = 1, int bits = 16)
{
    const uint32_t data = static_cast<uint32_t>(seconds * rate) * channels * (bits / 8);
    return wav_detail::Header(data, rate, channels, bits) + std::string(data, '\0');
}
