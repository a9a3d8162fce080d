// Synthesises the game's sounds into assets/audio/: the two music loops, the
// town's ambience, the UI sounds and jingles, the task step sounds, the engines
// (loops the game pitches with speed), the vehicles' beeper, hiss and knock, and
// the work machines' sounds. Deterministic: the same build writes the same files
// (a seeded generator, no clock). Run with `make sounds` after changing it.
//
// Effects are 22,050 Hz mono. The music and the ambience are long loops (32 to
// 40 s) of soft tones with little above 7 kHz, so they are kept at 16,000 Hz:
// about a third smaller, and nothing of them is lost.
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
constexpr int kMusicRate = 16000;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMusicLoudness = -19; // dB RMS of full scale, both tunes

// Samples with their rate: what one file holds.
struct Sound
{
    int rate = kRate;
    std::vector<double> s;

    Sound(double seconds, int rate = kRate)
        : rate(rate), s(static_cast<size_t>(std::lround(seconds * rate)), 0.0)
    {
    }
    size_t Size() const { return s.size(); }
    double Seconds() const { return static_cast<double>(s.size()) / rate; }
    double T(size_t i) const { return static_cast<double>(i) / rate; }
    size_t At(double seconds) const { return static_cast<size_t>(std::max(0.0, seconds) * rate); }
};

void Write(const std::filesystem::path& file, const Sound& sound)
{
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(sound.Size() * 2);
    const auto rate = static_cast<uint32_t>(sound.rate);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : sound.s) {
        const auto sample = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
        out.write(reinterpret_cast<const char*>(&sample), 2);
    }
}

// A seeded source of noise that reads the same on every build.
class Noise
{
public:
    explicit Noise(uint32_t seed) : random(seed) {}
    double White() { return static_cast<double>(random()) / 2147483648.0 - 1.0; } // -1..1
    double Uniform(double low, double high) { return low + (high - low) * (White() + 1) / 2; }

private:
    std::mt19937 random;
};

// A two-pole filter (the usual biquad forms): low-pass, high-pass, band-pass.
class Filter
{
public:
    enum Kind
    {
        kLow,
        kHigh,
        kBand
    };
    Filter(Kind kind, double frequency, double q, int rate)
    {
        const double w = 2 * kPi * frequency / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        if (kind == kLow)
            b0 = b2 = (1 - c) / 2, b1 = 1 - c;
        else if (kind == kHigh)
            b0 = b2 = (1 + c) / 2, b1 = -(1 + c);
        else
            b0 = alpha, b1 = 0, b2 = -alpha;
        const double a0 = 1 + alpha;
        coefficients = {b0 / a0, b1 / a0, b2 / a0, -2 * c / a0, (1 - alpha) / a0};
    }
    double operator()(double x)
    {
        const auto& [b0, b1, b2, a1, a2] = coefficients;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }

private:
    struct
    {
        double b0, b1, b2, a1, a2;
    } coefficients{};
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

void Normalise(Sound& sound, double peak = 0.8)
{
    double high = 1e-9;
    for (double v : sound.s)
        high = std::max(high, std::abs(v));
    for (double& v : sound.s)
        v *= peak / high;
}

// To a loudness (RMS, dB of full scale), so the two tunes sound alike in level.
void NormaliseLoudness(Sound& sound, double rms_db)
{
    double energy = 1e-12;
    for (double v : sound.s)
        energy += v * v;
    const double rms = std::sqrt(energy / static_cast<double>(std::max<size_t>(1, sound.Size())));
    const double gain = std::pow(10.0, rms_db / 20) / rms;
    for (double& v : sound.s)
        v *= gain;
}

// Eases the first and last `seconds` in and out, so a one-shot starts and ends quiet.
void Fade(Sound& sound, double in, double out)
{
    for (size_t i = 0; i < sound.Size(); ++i) {
        const double t = sound.T(i), left = sound.Seconds() - t;
        sound.s[i] *= std::min({1.0, in > 0 ? t / in : 1.0, out > 0 ? left / out : 1.0});
    }
}

// A loop from a sound rendered `overlap` seconds longer than the loop: the extra
// tail is faded into the start, so noise in it meets itself without a tick.
Sound Looped(const Sound& rendered, double overlap)
{
    const auto fold = static_cast<size_t>(std::lround(overlap * rendered.rate));
    Sound loop(0, rendered.rate);
    loop.s.resize(rendered.Size() - fold);
    for (size_t i = 0; i < loop.Size(); ++i) {
        loop.s[i] = rendered.s[i];
        if (i < fold) {
            const double w = static_cast<double>(i) / static_cast<double>(fold);
            loop.s[i] = rendered.s[i] * w + rendered.s[loop.Size() + i] * (1 - w);
        }
    }
    return loop;
}

constexpr double kFold = 0.04; // s of a noisy loop's tail faded into its start

double Note(double semitones_from_a4)
{
    return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// A soft, slightly hollow tone with a quick attack and an exponential decay.
void AddTone(Sound& out, double start, double length, double frequency, double loudness, double decay = 3,
             double attack = 0.005)
{
    const size_t from = out.At(start);
    const size_t count = static_cast<size_t>(length * out.rate);
    for (size_t i = 0; i < count && from + i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / out.rate;
        const double envelope =
            std::min(1.0, t / attack) * std::exp(-decay * t) * std::min(1.0, (length - t) * 40);
        const double phase = 2 * kPi * frequency * t;
        out.s[from + i] += loudness * envelope *
                           (0.7 * std::sin(phase) + 0.2 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
    }
}

// A burst of filtered noise, shaped by `envelope` over its own time.
void AddNoise(Sound& out, double start, double length, Filter filter, double loudness, Noise& noise,
              const std::function<double(double)>& envelope)
{
    const size_t from = out.At(start);
    const size_t count = static_cast<size_t>(length * out.rate);
    for (size_t i = 0; i < count && from + i < out.Size(); ++i)
        out.s[from + i] += loudness * envelope(static_cast<double>(i) / out.rate) * filter(noise.White());
}

// A thump: a sine falling in pitch, as something heavy meets something hard.
void AddThump(Sound& out, double start, double from_hz, double to_hz, double length, double loudness)
{
    double phase = 0;
    const size_t first = out.At(start);
    for (size_t i = 0; i < static_cast<size_t>(length * out.rate) && first + i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / out.rate;
        phase += 2 * kPi * (to_hz + (from_hz - to_hz) * std::exp(-t * 18)) / out.rate;
        out.s[first + i] += loudness * std::min(1.0, t * 800) * std::exp(-t * 9) * std::sin(phase);
    }
}

// --- the engines ----------------------------------------------------------------

// A combustion engine at idle: firing pulses over a low hum, with a rasp of
// noise. The game raises its pitch with speed and load. A whole number of
// firing cycles, so it loops without a click.
Sound Engine(double firing, double hum, double rough, double brightness, uint32_t seed)
{
    const double cycles = std::round(firing * 1.5);
    Sound out(cycles / firing + kFold);
    Noise noise(seed);
    Filter rasp(Filter::kBand, 900 * brightness, 0.8, kRate);
    double lowpass = 0;
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = out.T(i);
        const double phase = std::fmod(firing * t, 1.0);
        // Every other firing a little weaker, as cylinders differ.
        const double beat = std::fmod(firing * t, 2.0) < 1 ? 1.0 : 0.82;
        const double pulse = std::exp(-phase * 7) * beat;
        lowpass += (noise.White() - lowpass) * 0.1;
        out.s[i] = pulse * (0.55 + rough * lowpass) + 0.3 * std::sin(2 * kPi * hum * t) +
                   0.12 * std::sin(2 * kPi * hum * 2 * t) + 0.1 * brightness * pulse * rasp(noise.White());
    }
    Normalise(out, 0.7);
    return Looped(out, kFold);
}

// The work vehicles' reversing beeper: a 1.1 kHz beep, half a second on, half off.
Sound ReverseBeeper()
{
    Sound out(1.0);
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = out.T(i);
        const double gate = std::clamp(std::min(t, 0.45 - t) * 200, 0.0, 1.0);
        const double phase = 2 * kPi * 1100 * t;
        out.s[i] = gate * (std::sin(phase) + 0.3 * std::sin(3 * phase));
    }
    Normalise(out, 0.35); // piercing by its pitch alone
    return out;
}

// The air brakes letting go as the truck stops: a sharp hiss that tails off.
Sound BrakeHiss()
{
    Sound out(0.9);
    Noise noise(21);
    AddNoise(out, 0, 0.9, Filter(Filter::kHigh, 3500, 0.7, kRate), 1, noise,
             [](double t) { return std::min(1.0, t * 60) * std::exp(-t * 4.5); });
    AddNoise(out, 0, 0.15, Filter(Filter::kBand, 1200, 1.5, kRate), 0.6, noise,
             [](double t) { return std::exp(-t * 30); });
    Normalise(out, 0.7);
    Fade(out, 0, 0.1);
    return out;
}

// A knock to the body: a dull thud with a short rattle of the panels.
Sound KnockThud()
{
    Sound out(0.45);
    Noise noise(22);
    AddThump(out, 0, 140, 50, 0.45, 1);
    AddNoise(out, 0, 0.2, Filter(Filter::kBand, 700, 1.2, kRate), 0.5, noise,
             [](double t) { return std::exp(-t * 25); });
    Normalise(out, 0.85);
    Fade(out, 0, 0.05);
    return out;
}

// --- the work sounds ------------------------------------------------------------

// The excavator's hydraulics under load: a pump's whine over a rush of oil. A
// whole number of the pump's cycles, to loop; the game sounds it while the arm moves.
Sound Hydraulics()
{
    Sound out(90.0 / 180 + kFold);
    Noise noise(31);
    Filter rush(Filter::kBand, 1500, 0.7, kRate);
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = out.T(i);
        const double whine = std::sin(2 * kPi * 180 * t) + 0.5 * std::sin(2 * kPi * 360 * t) +
                             0.25 * std::sin(2 * kPi * 720 * t);
        out.s[i] = 0.5 * whine + 0.8 * rush(noise.White());
    }
    Normalise(out, 0.6);
    return Looped(out, kFold);
}

// The bucket's teeth dragging over the ground into the bricks.
Sound BucketScrape()
{
    Sound out(0.9);
    Noise noise(32);
    Filter grit(Filter::kBand, 2200, 1.1, kRate);
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = out.T(i);
        const double judder = 0.6 + 0.4 * std::sin(2 * kPi * 23 * t) * std::sin(2 * kPi * 7 * t);
        const double crackle = noise.White() > 0.985 ? noise.White() * 3 : 0;
        out.s[i] = judder * grit(noise.White() + crackle) * std::min(1.0, t * 20) * std::exp(-t * 1.5);
    }
    AddThump(out, 0.55, 160, 70, 0.3, 0.5);
    Normalise(out, 0.7);
    Fade(out, 0, 0.1);
    return out;
}

// Bricks tipped into the printing machine's hopper: clunks on steel, then settling.
Sound BricksIntoHopper()
{
    Sound out(1.6);
    Noise noise(33);
    double at = 0;
    for (int k = 0; k < 14; ++k) {
        const double loud = k < 4 ? 1.0 : 0.6 * std::exp(-0.15 * (k - 4));
        AddThump(out, at, noise.Uniform(180, 260), noise.Uniform(70, 110), 0.25, 0.6 * loud);
        AddTone(out, at, 0.3, noise.Uniform(700, 1300), 0.25 * loud, 14);
        AddNoise(out, at, 0.08, Filter(Filter::kBand, noise.Uniform(1500, 3000), 2, kRate), 0.6 * loud, noise,
                 [](double t) { return std::exp(-t * 50); });
        at += noise.Uniform(0.03, 0.12) + 0.01 * k;
    }
    Normalise(out, 0.75);
    Fade(out, 0, 0.2);
    return out;
}

// The printing machine at work: its belt's chain clattering, the screed's
// vibrator humming. Two seconds, a whole number of both, to loop.
Sound PrinterBelt()
{
    Sound out(2.0 + kFold);
    Noise noise(34);
    Filter clack(Filter::kBand, 2600, 3, kRate);
    Filter rumble(Filter::kLow, 250, 0.7, kRate);
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = out.T(i);
        const double link = std::exp(-std::fmod(t * 9, 1.0) * 30);
        out.s[i] = 0.9 * link * clack(noise.White()) +
                   0.35 * std::sin(2 * kPi * 50 * t) * (1 + 0.3 * std::sin(2 * kPi * 2 * t)) +
                   0.5 * rumble(noise.White());
    }
    Normalise(out, 0.6);
    return Looped(out, kFold);
}

// The road saw's blade in concrete: a high whine with a gritty edge, wavering as
// it bites. A second, a whole number of the blade's turns, to loop.
Sound RoadSaw()
{
    Sound out(1.0 + kFold);
    Noise noise(35);
    Filter grit(Filter::kBand, 4200, 1.5, kRate);
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = out.T(i);
        const double bite = 0.8 + 0.2 * std::sin(2 * kPi * 3 * t);
        double whine = 0;
        for (int h = 1; h <= 5; ++h)
            whine += std::sin(2 * kPi * 620 * h * t) / h;
        out.s[i] = bite * (0.45 * whine + 0.9 * grit(noise.White()));
    }
    Normalise(out, 0.6);
    return Looped(out, kFold);
}

// A block breaking up: a crack, then its shards landing on the pavement.
Sound Shards()
{
    Sound out(1.8);
    Noise noise(36);
    AddThump(out, 0, 220, 60, 0.4, 1);
    AddNoise(out, 0, 0.3, Filter(Filter::kBand, 1800, 0.8, kRate), 1, noise,
             [](double t) { return std::exp(-t * 14); });
    for (int k = 0; k < 26; ++k) {
        const double at = 0.35 + 1.1 * std::pow(noise.Uniform(0, 1), 1.6);
        const double loud = 0.5 * std::exp(-(at - 0.35) * 1.4);
        AddTone(out, at, 0.12, noise.Uniform(1800, 4200), 0.3 * loud, 40);
        AddNoise(out, at, 0.06, Filter(Filter::kBand, noise.Uniform(1500, 4000), 3, kRate), loud, noise,
                 [](double t) { return std::exp(-t * 70); });
        if (k % 4 == 0)
            AddThump(out, at, 190, 90, 0.15, 0.3 * loud);
    }
    Normalise(out, 0.8);
    Fade(out, 0, 0.15);
    return out;
}

// The truck's roller pressing the patch: a drum's low rumble over grit, as the
// worker rolls it back and forth. A second, to loop.
Sound Roller()
{
    Sound out(1.0 + kFold);
    Noise noise(37);
    Filter crunch(Filter::kBand, 900, 0.9, kRate);
    Filter body(Filter::kLow, 160, 0.8, kRate);
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = out.T(i);
        const double sway = 0.7 + 0.3 * std::sin(2 * kPi * 2 * t);
        out.s[i] = sway * (1.4 * body(noise.White()) + 0.35 * crunch(noise.White()) +
                           0.3 * std::sin(2 * kPi * 38 * t));
    }
    Normalise(out, 0.6);
    return Looped(out, kFold);
}

// --- the town: ambience -----------------------------------------------------------

// A bird's call: a few quick chirps, each a falling or rising sweep.
void AddChirps(Sound& out, double at, double base, int count, double sweep, double loudness)
{
    for (int c = 0; c < count; ++c) {
        const double start = at + c * 0.13;
        double phase = 0;
        const size_t first = out.At(start);
        const size_t length = out.At(0.09);
        for (size_t i = 0; i < length && first + i < out.Size(); ++i) {
            const double t = static_cast<double>(i) / out.rate;
            phase += 2 * kPi * base * (1 + sweep * t / 0.09) / out.rate;
            out.s[first + i] += loudness * std::sin(kPi * t / 0.09) * std::sin(phase);
        }
    }
}

// Distant traffic, a breeze and birds, under the level's music. Its loop's ends
// meet: the rumble is cross-faded over its last two seconds.
Sound Ambience()
{
    constexpr double kLength = 16;
    Sound out(kLength + 2, kMusicRate);
    Noise noise(41);
    Filter far_traffic(Filter::kLow, 180, 0.7, kMusicRate);
    Filter breeze(Filter::kBand, 700, 0.5, kMusicRate);
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = out.T(i);
        const double swell = 0.7 + 0.3 * std::sin(2 * kPi * t / 9) * std::sin(2 * kPi * t / 5.3);
        out.s[i] = 2.2 * swell * far_traffic(noise.White()) + 0.12 * breeze(noise.White());
    }
    Sound loop(kLength, kMusicRate);
    const size_t cross = loop.At(2);
    for (size_t i = 0; i < loop.Size(); ++i) {
        loop.s[i] = out.s[i];
        if (i < cross) {
            const double w = static_cast<double>(i) / static_cast<double>(cross);
            loop.s[i] = out.s[i] * w + out.s[loop.Size() + i] * (1 - w);
        }
    }
    for (int k = 0; k < 11; ++k) {
        const double at = 0.6 + k * 1.37 + noise.Uniform(0, 0.5);
        AddChirps(loop, at, noise.Uniform(2600, 4200), 2 + k % 3, k % 2 ? -0.35 : 0.25, 0.09);
    }
    Normalise(loop, 0.5);
    return loop;
}

// --- the music --------------------------------------------------------------------

// A melody note: when (in beats from the bar's start), how long, which (semitones from the key's root).
struct MelodyNote
{
    double beat, length;
    int pitch;
};
using Bar = std::vector<MelodyNote>;
// A chord: its root (semitones from the key's root) and whether it is minor.
struct Chord
{
    int root;
    bool minor;
};

// What a song is made of: its key, pace and, bar by bar, chords and melody.
struct Song
{
    int key;    // semitones from A4 of the tonic
    double bpm; // beats of four to the bar
    bool busy;  // eighth-note bass and a backbeat, or a calm pulse
    std::vector<Chord> chords;
    std::vector<Bar> melody;
};

// Soft square-ish lead with a little vibrato: a few odd harmonics.
void AddLead(Sound& out, double start, double length, double frequency, double loudness)
{
    const size_t from = out.At(start);
    const size_t count = static_cast<size_t>(length * out.rate);
    double phase = 0;
    for (size_t i = 0; i < count && from + i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / out.rate;
        const double vibrato = 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t * 3);
        phase += 2 * kPi * frequency * vibrato / out.rate;
        const double envelope =
            std::min(1.0, t * 60) * (0.75 + 0.25 * std::exp(-t * 6)) * std::min(1.0, (length - t) * 25);
        out.s[from + i] +=
            loudness * envelope * (std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase));
    }
}

void AddKick(Sound& out, double at, double loudness)
{
    AddThump(out, at, 130, 48, 0.3, loudness);
}

void AddHat(Sound& out, double at, double loudness, Noise& noise)
{
    AddNoise(out, at, 0.05, Filter(Filter::kHigh, 6000, 0.7, out.rate), loudness, noise,
             [](double t) { return std::exp(-t * 80); });
}

void AddSnare(Sound& out, double at, double loudness, Noise& noise)
{
    AddNoise(out, at, 0.18, Filter(Filter::kBand, 2000, 0.6, out.rate), loudness, noise,
             [](double t) { return std::exp(-t * 22); });
    AddTone(out, at, 0.12, 190, loudness * 0.5, 25);
}

void AddBar(Sound& out, const Song& song, size_t bar, Noise& noise)
{
    const double beat = 60.0 / song.bpm;
    const double start = static_cast<double>(bar) * 4 * beat;
    const Chord chord = song.chords[bar];
    const int third = chord.minor ? 3 : 4;
    // Pad: the triad, held softly over the bar.
    for (int step : {0, third, 7})
        AddTone(out, start, 4 * beat, Note(song.key + chord.root + step - 12), 0.09, 0.5, 0.08);
    // Bass: root and fifth.
    const int bass = song.key + chord.root - 24;
    const int pulses = song.busy ? 8 : 4;
    for (int p = 0; p < pulses; ++p) {
        const double at = start + p * 4 * beat / pulses;
        const int note = song.busy ? (p % 4 == 3 ? bass + 7 : bass) : (p == 2 ? bass + 7 : bass);
        AddTone(out, at, 4 * beat / pulses * 0.95, Note(note), 0.32, song.busy ? 6 : 2.5);
    }
    // Drums: the first bar of a section brings a crash of noise; the end of each section a fill.
    for (int b = 0; b < 4; ++b) {
        const double at = start + b * beat;
        if (b % 2 == 0 || song.busy)
            AddKick(out, at, b % 2 == 0 ? 0.5 : 0.3);
        if (b % 2 == 1)
            song.busy ? AddSnare(out, at, 0.28, noise) : AddHat(out, at, 0.18, noise);
        AddHat(out, at + beat / 2, 0.12, noise);
        if (song.busy)
            AddHat(out, at, 0.08, noise);
    }
    if (bar % 4 == 3)
        for (int k = 0; k < 3; ++k)
            AddSnare(out, start + 3 * beat + k * beat / 3, 0.18 + 0.05 * k, noise);
    // Melody.
    for (const MelodyNote& n : song.melody[bar])
        AddLead(out, start + n.beat * beat, n.length * beat * 0.92, Note(song.key + n.pitch), 0.2);
}

Sound Render(const Song& song, uint32_t seed)
{
    const double bar_seconds = 4 * 60.0 / song.bpm;
    // Rendered with one bar more, whose ringing is folded back onto the start: the loop is seamless.
    Sound out(bar_seconds * static_cast<double>(song.chords.size() + 1), kMusicRate);
    Noise noise(seed);
    for (size_t bar = 0; bar < song.chords.size(); ++bar)
        AddBar(out, song, bar, noise);
    Sound loop(bar_seconds * static_cast<double>(song.chords.size()), kMusicRate);
    for (size_t i = 0; i < out.Size(); ++i)
        loop.s[i % loop.Size()] += out.s[i];
    NormaliseLoudness(loop, kMusicLoudness);
    return loop;
}

// A bar of quarter notes (beats 0 to 3), a note number or a rest (none) each.
Bar Quarters(std::initializer_list<int> notes)
{
    Bar bar;
    double beat = 0;
    for (int n : notes) {
        bar.push_back({beat, 1, n});
        beat += 1;
    }
    return bar;
}

// The menu's tune: calm, in C, sixteen bars at 96 beats a minute (40 s): a phrase,
// its answer, a middle part in the minor, and the phrase again to close.
Sound MenuMusic()
{
    const Chord C{0, false}, G{7, false}, Am{9, true}, F{5, false}, Dm{2, true}, Em{4, true};
    Song song{-9, 96, false, {}, {}};
    const std::vector<Bar> phrase = {Quarters({4, 7, 7, 9}),
                                     {{0, 2, 7}, {2, 1, 5}, {3, 1, 4}},
                                     Quarters({4, 2, 0, 2}),
                                     {{0, 2, 0}, {2, 1, -3}, {3, 1, 0}}};
    const std::vector<Bar> answer = {
        Quarters({4, 7, 7, 9}), {{0, 2, 11}, {2, 1, 9}, {3, 1, 7}}, Quarters({9, 7, 5, 4}), {{0, 4, 0}}};
    const std::vector<Bar> middle = {{{0, 2, 9}, {2, 1, 12}, {3, 1, 11}},
                                     {{0, 2, 7}, {2, 2, 4}},
                                     Quarters({5, 9, 12, 9}),
                                     {{0, 2, 7}, {2, 1, 11}, {3, 1, 14}}};
    for (const auto& part : {phrase, answer, middle, answer})
        song.melody.insert(song.melody.end(), part.begin(), part.end());
    song.chords = {C, G, Am, F, C, G, F, C, Am, Em, F, G, C, G, Dm, C};
    return Render(song, 51);
}

// The level's tune: livelier, in E minor, sixteen bars at 120 beats a minute (32 s):
// a busy bass and backbeat under a phrase that climbs, its answer, a bright middle
// part in G and the phrase again.
Sound LevelMusic()
{
    const Chord Em{0, true}, C{8, false}, G{3, false}, D{10, false}, Am{5, true}, B{7, false};
    Song song{-5, 120, true, {}, {}};
    const std::vector<Bar> phrase = {{{0, 1.5, 7}, {1.5, 0.5, 5}, {2, 1, 3}, {3, 1, 0}},
                                     {{0, 1.5, 3}, {1.5, 0.5, 5}, {2, 2, 7}},
                                     {{0, 1, 10}, {1, 1, 7}, {2, 1, 10}, {3, 1, 12}},
                                     {{0, 3, 14}, {3, 0.5, 12}, {3.5, 0.5, 10}}};
    const std::vector<Bar> answer = {{{0, 1.5, 7}, {1.5, 0.5, 5}, {2, 1, 3}, {3, 1, 0}},
                                     {{0, 1.5, 3}, {1.5, 0.5, 5}, {2, 2, 7}},
                                     {{0, 1, 5}, {1, 1, 3}, {2, 1, 2}, {3, 1, -2}},
                                     {{0, 4, 0}}};
    const std::vector<Bar> middle = {{{0, 1, 8}, {1, 1, 12}, {2, 2, 15}},
                                     {{0, 1, 14}, {1, 1, 12}, {2, 2, 10}},
                                     {{0, 1, 7}, {1, 1, 10}, {2, 1.5, 12}, {3.5, 0.5, 10}},
                                     {{0, 2, 11}, {2, 1, 7}, {3, 1, 11}}};
    for (const auto& part : {phrase, answer, middle, answer})
        song.melody.insert(song.melody.end(), part.begin(), part.end());
    song.chords = {Em, C, G, D, Em, C, Am, Em, C, D, G, B, Em, C, Am, Em};
    return Render(song, 52);
}

void WriteInterface(const std::filesystem::path& folder)
{
    Sound click(0.07);
    AddTone(click, 0, 0.07, 1400, 0.8, 60);
    AddTone(click, 0, 0.07, 2100, 0.3, 80);
    Normalise(click);
    Write(folder / "click.wav", click);

    Sound complete(1.6);
    for (int i = 0; i < 4; ++i)
        AddTone(complete, 0.14 * i, 1.2, Note(std::vector<int>{3, 7, 10, 15}[i]), 0.6, 2.5);
    Normalise(complete);
    Write(folder / "level_complete.wav", complete);

    Sound failed(1.6);
    for (int i = 0; i < 4; ++i)
        AddTone(failed, 0.22 * i, 1.0, Note(std::vector<int>{0, -2, -4, -9}[i]), 0.6, 2.2);
    Normalise(failed);
    Write(folder / "level_failed.wav", failed);
}

Sound NoiseSteps(double seconds, const std::function<double(double)>& shape, double smoothing, uint32_t seed)
{
    Sound out(seconds);
    Noise noise(seed);
    double lowpass = 0;
    for (size_t i = 0; i < out.Size(); ++i) {
        lowpass += (noise.White() - lowpass) * smoothing;
        out.s[i] = lowpass * shape(out.T(i));
    }
    Normalise(out, 0.7);
    return out;
}

// The sounds of the first four task steps (rolling flat has its own, the
// roller's): the scanner's sweep, breaking up the damage, sucking up the rubble,
// pouring the filling.
void WriteSteps(const std::filesystem::path& folder)
{
    Sound scan(1.4);
    for (int i = 0; i < 5; ++i)
        AddTone(scan, 0.25 * i, 0.2, 900 + 180 * i, 0.5, 12);
    Normalise(scan, 0.6);
    Write(folder / "step_scan.wav", scan);
    Write(folder / "step_drill.wav", NoiseSteps(
                                         1.4,
                                         [](double t) {
                                             return (std::fmod(t * 14, 1.0) < 0.45 ? 1.0 : 0.15) *
                                                    std::min(1.0, (1.4 - t) * 8);
                                         },
                                         0.5, 11));
    Write(folder / "step_suction.wav",
          NoiseSteps(
              1.6, [](double t) { return std::min(1.0, t * 3) * std::min(1.0, (1.6 - t) * 4); }, 0.25, 12));
    Write(folder / "step_fill.wav",
          NoiseSteps(
              1.6, [](double t) { return (0.6 + 0.4 * std::sin(t * 23)) * std::min(1.0, (1.6 - t) * 4); },
              0.06, 13));
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/audio";
    std::filesystem::create_directories(folder);

    Write(folder / "music_menu.wav", MenuMusic());
    Write(folder / "music_level.wav", LevelMusic());
    Write(folder / "ambience_town.wav", Ambience());
    WriteInterface(folder);
    WriteSteps(folder);

    // Engines idle at pitch 1; the game raises it with speed.
    Write(folder / "engine_truck.wav", Engine(28, 56, 0.5, 1.0, 1));
    Write(folder / "engine_excavator.wav", Engine(20, 40, 0.8, 0.8, 2));
    Write(folder / "engine_printer.wav", Engine(34, 68, 0.3, 0.7, 3));
    Write(folder / "engine_car.wav", Engine(40, 80, 0.15, 1.4, 4));
    Write(folder / "engine_bus.wav", Engine(24, 48, 0.6, 1.1, 5));
    Write(folder / "reverse_beeper.wav", ReverseBeeper());
    Write(folder / "brake_hiss.wav", BrakeHiss());
    Write(folder / "knock_thud.wav", KnockThud());

    Write(folder / "hydraulics.wav", Hydraulics());
    Write(folder / "bucket_scrape.wav", BucketScrape());
    Write(folder / "bricks_hopper.wav", BricksIntoHopper());
    Write(folder / "printer_belt.wav", PrinterBelt());
    Write(folder / "road_saw.wav", RoadSaw());
    Write(folder / "shards.wav", Shards());
    Write(folder / "roller.wav", Roller());
    std::printf("sounds written to %s\n", folder.c_str());
    return 0;
}
