#pragma once
#include "app/window/Gpu.h"
#include "engine/core/Handle.h"
#include "engine/render/LinePoints.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <map>
#include <vector>

class LineRenderer;

// Every line's strip on the GPU, kept from frame to frame. Its texture
// coordinates are metres: across it from its left edge, and along it from the
// line's first point, so a texture measured in metres lies on it unstretched.
//
// The road printing machine's trail gains a point every tenth of a second for as
// long as the player holds the move control, with no end, so drawing it must not
// cost more the longer it gets. Each line keeps its own vertex buffer, built in
// the line's own space (the renderer places it with the object's matrix when
// use_world_space is off, instead of moving every point each frame).
//
// The strip is cut into chunks of kChunkPoints points, each with a box round it,
// so what of a long trail lies outside the view is not drawn. A chunk whose
// points lie on one straight line is one quad (the machine prints straight
// ahead, so its trail is a few quads however long it is); any other is a quad a
// segment. When the points have only grown since the last update, the last
// chunk built (its last point may have moved) is built again with the new
// points after the chunks before it; a full buffer doubles, keeping what it
// holds by a copy on the GPU. Any other change, or a new width, builds the
// strip again.
//
// Strips are keyed by the line; a line that is gone (checked through its handle,
// since a new line may be given the same address) has its buffers freed.
class LineStrips
{
public:
    static constexpr size_t kChunkPoints = 256;

    struct Chunk
    {
        glm::vec3 low{0}, high{0}; // round the chunk's points and the strip's width, in the line's space
        GLint first = 0;           // vertices, as glDrawArrays counts them
        GLsizei count = 0;
        float along = 0; // metres along the line to its first point
    };

    struct Strip
    {
        Handle<const LineRenderer> line;
        GLuint vao = 0, vbo = 0;
        GLsizei capacity = 0; // vertices the buffer has room for
        GLsizei vertices = 0; // in use: six a quad
        std::vector<Chunk> chunks;
        // What the last update did: the first segment it built (the ones before
        // were kept) and how many segments it built.
        size_t built_from = 0, built = 0;

    private:
        friend class LineStrips;
        LinePoints::Mark mark; // the points as last built
        float width = 0;
    };

    LineStrips() = default;
    ~LineStrips();
    LineStrips(const LineStrips&) = delete;
    LineStrips& operator=(const LineStrips&) = delete;

    // The line's strip, brought up to date with its points and width. Needs a
    // current GL context.
    const Strip& Update(const LineRenderer& line);
    // Frees the strips of lines that no longer exist.
    void DropGone();
    size_t Count() const { return strips.size(); }

private:
    // A buffer of room for at least `vertices`, holding the first `keep` of the old one.
    void Grow(Strip& strip, GLsizei vertices, GLsizei keep);

    std::map<const LineRenderer*, Strip> strips;
    std::vector<float> scratch; // the vertices being built, reused
};
