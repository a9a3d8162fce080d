// Synthesises the game's sounds into assets/audio/: music loops, UI sounds, the
// task step sounds and the three engine loops. Deterministic: the same build
// writes the same files. Run with `make sounds` after changing it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

void Write(const std::filesystem::path& file, const Samples& samples)
{
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the first eight bytes of the file: 36 bytes of header follow it, then
    // the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double s : samples) {
        // Full scale becomes 32000, below the 16-bit limit of 32767, so after the clamp the cast
        // cannot overflow.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000));
        out.write(reinterpret_cast<const char*>(&v), 2);
    }
}

Samples Silence(double seconds)
{
    // A part of a sample is dropped: 0.07 seconds is 1543.5 samples and gives 1543.
    return Samples(static_cast<size_t>(seconds * kRate), 0.0);
}

double Note(int semitones_from_a4)
{
    // Twelve semitones double the frequency; -9 gives about 261.6 Hz.
    return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// A soft, slightly hollow tone with a quick attack and an exponential decay.
void AddTone(Samples& out, double start, double length, double frequency, double loudness, double decay = 3)
{
    const size_t from = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    // A tone that runs past the end of the buffer is cut, never wrapped or grown. Music needs
    // this: its last note starts at beat 7 and lasts two beats in a bar of eight.
    for (size_t i = 0; i < count && from + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Rises from zero to full in 0.005 seconds, so the tone starts without a click, while the
        // decay pulls it down: at 3 about 5 percent is left after a second.
        const double envelope = std::min(1.0, t * 200) * std::exp(-decay * t);
        const double phase = 2 * kPi * frequency * t;
        out[from + i] += loudness * envelope *
                         (0.7 * std::sin(phase) + 0.2 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
    }
}

void Normalise(Samples& s, double peak = 0.8)
{
    // The tiny floor keeps an all-zero buffer from dividing by zero.
    double high = 1e-9;
    for (double v : s)
        high = std::max(high, std::abs(v));
    for (double& v : s)
        v *= peak / high;
}

// Four bars of a chord progression, arpeggiated; `beat` seconds a note.
Samples Music(const std::vector<std::vector<int>>& chords, double beat, int bass_octave, double loudness)
{
    // Eight beats for each chord: four chords at 0.25 seconds a beat make 8 seconds.
    Samples out = Silence(beat * 8 * chords.size());
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const auto& chord = chords[bar];
        const double bar_start = beat * 8 * static_cast<double>(bar);
        // The chord's first note, shifted by whole octaves, is held under the full bar with a slow
        // decay.
        AddTone(out, bar_start, beat * 8, Note(chord[0] + 12 * bass_octave), loudness * 0.9, 0.6);
        for (int step = 0; step < 8; ++step) {
            // A chord of three notes plays as 0, 1, 2, 0 and then, an octave higher, 1, 2, 0, 1.
            const int n = chord[static_cast<size_t>(step) % chord.size()] + (step >= 4 ? 12 : 0);
            AddTone(out, bar_start + beat * step, beat * 2, Note(n), loudness * 0.5, 4);
        }
    }
    Normalise(out, 0.6);
    return out;
}

// A diesel engine: firing pulses at `firing` Hz over a low hum; a whole number of
// cycles, so it loops without a click.
Samples Engine(double firing, double hum, double seconds, double rough)
{
    // The length gives way to the cycles, not the pitch: 28 Hz for 2 seconds is 56 cycles and
    // stays 2 seconds.
    const double cycles = std::round(firing * seconds);
    seconds = cycles / firing;
    Samples out = Silence(seconds);
    // The seed comes from the firing rate, so each engine repeats its own noise on every run.
    std::mt19937 random(static_cast<uint32_t>(firing * 100));
    std::normal_distribution<double> noise(0, 1);
    double lowpass = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double phase = std::fmod(firing * t, 1.0);
        // Jumps to 1 at the start of each firing and has all but died away, at about 0.0001, by
        // the next.
        const double pulse = std::exp(-phase * 9);
        lowpass += (noise(random) - lowpass) * 0.08;
        // The noise scales only the pulse, so the roughness comes with the firings and the hum
        // stays steady.
        out[i] = pulse * (0.6 + rough * lowpass) + 0.35 * std::sin(2 * kPi * hum * t) +
                 0.15 * std::sin(2 * kPi * hum * 2 * t);
    }
    Normalise(out, 0.7);
    return out;
}

Samples Noise(double seconds, const std::function<double(double)>& shape, double smoothing, uint32_t seed)
{
    Samples out = Silence(seconds);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> white(-1, 1);
    double lowpass = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Moves part of the way to each new random value: the smaller the smoothing, the duller
        // the noise.
        lowpass += (white(random) - lowpass) * smoothing;
        out[i] = lowpass * shape(t);
    }
    // Comes after the shape, so the shape sets only how loud the moments are against each other.
    Normalise(out, 0.7);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/audio";
    // Opening a file for writing does not make its folder, so this has to come first.
    std::filesystem::create_directories(folder);

    // Semitones from A4: C4 = -9, G3 = -14, A3 = -12, F3 = -16.
    Write(folder / "music_menu.wav",
          Music({{-9, -5, -2}, {-14, -10, -7}, {-12, -9, -5}, {-16, -12, -9}}, 0.25, -1, 0.6));
    Write(folder / "music_level.wav",
          Music({{-7, -3, 0}, {-12, -8, -5}, {-10, -7, -3}, {-5, -1, 2}}, 0.18, -1, 0.6));

    Samples click = Silence(0.07);
    AddTone(click, 0, 0.07, 1400, 0.8, 60);
    AddTone(click, 0, 0.07, 2100, 0.3, 80);
    Normalise(click);
    Write(folder / "click.wav", click);

    Samples complete = Silence(1.6);
    // The last note starts at 0.42 and would end at 1.62, so its faint tail is cut at 1.6.
    for (int i = 0; i < 4; ++i)
        AddTone(complete, 0.14 * i, 1.2, Note(std::vector<int>{3, 7, 10, 15}[i]), 0.6, 2.5);
    Normalise(complete);
    Write(folder / "level_complete.wav", complete);

    Samples failed = Silence(1.6);
    for (int i = 0; i < 4; ++i)
        AddTone(failed, 0.22 * i, 1.0, Note(std::vector<int>{0, -2, -4, -9}[i]), 0.6, 2.2);
    Normalise(failed);
    Write(folder / "level_failed.wav", failed);

    // The sounds of the first four task steps (rolling flat has none): the
    // scanner's sweep, breaking up the damage, sucking up the rubble, pouring the filling.
    Samples scan = Silence(1.4);
    // Five blips climb from 900 to 1620 Hz; the last ends at 1.2 seconds, inside the buffer.
    for (int i = 0; i < 5; ++i)
        AddTone(scan, 0.25 * i, 0.2, 900 + 180 * i, 0.5, 12);
    Normalise(scan, 0.6);
    Write(folder / "step_scan.wav", scan);
    Write(folder / "step_drill.wav", Noise(
                                         1.4,
                                         [](double t) {
                                             // Fourteen bursts a second, loud for 45 percent of
                                             // each. The line below fades out the last eighth of a
                                             // second, and its 1.4 must match the length passed
                                             // above.
                                             return (std::fmod(t * 14, 1.0) < 0.45 ? 1.0 : 0.15) *
                                                    std::min(1.0, (1.4 - t) * 8);
                                         },
                                         0.5, 11));
    // Swells over the first third of a second and fades over the last quarter; the 1.6 in the
    // shape is the sound's length.
    Write(folder / "step_suction.wav",
          Noise(
              1.6, [](double t) { return std::min(1.0, t * 3) * std::min(1.0, (1.6 - t) * 4); }, 0.25, 12));
    // The loudness sways between 0.2 and 1 nearly four times a second, and the low smoothing keeps
    // the noise dull.
    Write(folder / "step_fill.wav",
          Noise(
              1.6, [](double t) { return (0.6 + 0.4 * std::sin(t * 23)) * std::min(1.0, (1.6 - t) * 4); },
              0.06, 13));

    // The hum is twice the firing rate in all three engines, so it too completes whole cycles
    // within the loop.
    Write(folder / "engine_truck.wav", Engine(28, 56, 2, 0.5));
    Write(folder / "engine_excavator.wav", Engine(20, 40, 2, 0.8));
    Write(folder / "engine_printer.wav", Engine(34, 68, 2, 0.3));
    std::printf("sounds written to %s\n", folder.c_str());
    return 0;
}
