/*
 * Hands out coroutine frames from per-size free lists, then from the unused tail of a slab, and
 * allocates a new slab when neither has room. Frames too large for the classes use the heap in
 * both directions, so a frame must be freed with the size it was allocated with.
 */
#include "engine/core/RoutineFrames.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16; // up to 1 KiB; larger frames go to the heap
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock
{
    // Stored inside the freed frame itself, so the list needs no extra memory.
    FreeBlock* next;
};

struct SizeClass
{
    FreeBlock* free = nullptr;
    std::byte* cursor = nullptr; // unused tail of the newest slab
    std::byte* end = nullptr;
};

struct SlabDelete
{
    void operator()(std::byte* slab) const { ::operator delete[](slab, std::align_val_t(kGranule)); }
};

struct Pool
{
    std::array<SizeClass, kClasses> classes;
    std::vector<std::unique_ptr<std::byte[], SlabDelete>> slabs;
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

std::size_t ClassOf(std::size_t size)
{
    // Rounds up to whole granules, counted from 0: 64 bytes give class 0, 65 give 1, 1024 give 15,
    // and 1025 give 16, which goes to the heap.
    return (size + kGranule - 1) / kGranule - 1;
}

} // namespace

void* AllocateRoutineFrame(std::size_t size)
{
    const std::size_t c = ClassOf(size);
    if (c >= kClasses)
        return ::operator new(size);
    SizeClass& sc = ThePool().classes[c];
    if (FreeBlock* block = sc.free) {
        sc.free = block->next;
        return block;
    }
    const std::size_t block_bytes = (c + 1) * kGranule;
    // A tail too short for a block is left unused: 192-byte blocks fit 341 times and leave 64
    // bytes.
    if (sc.cursor == nullptr || sc.cursor + block_bytes > sc.end) {
        // Blocks start on cache lines: a small frame is one line.
        auto& slab = ThePool().slabs.emplace_back(
            static_cast<std::byte*>(::operator new[](kSlabBytes, std::align_val_t(kGranule))));
        sc.cursor = slab.get();
        sc.end = sc.cursor + kSlabBytes;
    }
    void* block = sc.cursor;
    sc.cursor += block_bytes;
    return block;
}

void FreeRoutineFrame(void* frame, std::size_t size)
{
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame); // unsized: not every compiler has sized deallocation on
        return;
    }
    SizeClass& sc = ThePool().classes[c];
    sc.free = new (frame) FreeBlock{sc.free};
}
