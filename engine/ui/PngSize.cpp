/*
 * Reads a PNG's size from its first 24 bytes without decoding the picture, after checking the
 * signature and that the first chunk is IHDR.
 */
#include "engine/ui/PngSize.h"

#include "engine/core/EngineError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

glm::ivec2 PngSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A file that cannot be opened or is too short fails the stream, and so gets the same error.
    if (!in || !std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
        std::string(head.begin() + 12, head.begin() + 16) != "IHDR")
        throw EngineError(file.string() + " is not a PNG image");
    // PNG stores numbers high byte first: 0, 0, 5, 0 gives 5 * 256 = 1280.
    auto be32 = [&](size_t at) {
        return static_cast<int>((uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
                                (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]));
    };
    return {be32(16), be32(20)};
}
