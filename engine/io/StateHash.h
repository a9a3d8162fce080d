#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class Engine;

// A fingerprint of a run's state, cheap enough to take every frame: the clocks,
// every object's activity and local placement and its components' enabled flags,
// the exposed play state, and what each room adds (the physics its bodies'
// velocities). Runs that hash alike frame for frame played alike, bit for bit;
// the first frame that differs shows where two runs parted.
class StateHash
{
public:
    // FNV-1a over the bytes it is given.
    class Hasher
    {
    public:
        void Bytes(const void* data, size_t size);
        template <class T>
        requires std::is_trivially_copyable_v<T>
        void Add(const T& value) { Bytes(&value, sizeof value); }
        void Add(std::string_view text) { Bytes(text.data(), text.size()); }
        uint64_t Value() const { return value; }

    private:
        uint64_t value = 14695981039346656037ull;
    };

    // A room's share of the hash, added in name order; once a process.
    static void AddPart(std::string name, std::function<void(Hasher&)> part);
    static uint64_t Take(Engine& engine);
};
