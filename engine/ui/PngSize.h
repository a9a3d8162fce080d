#pragma once
#include <filesystem>
#include <glm/vec2.hpp>

// Width and height from a PNG's header; EngineError when it is not a PNG.
glm::ivec2 PngSize(const std::filesystem::path& file);
