#pragma once
#include "engine/core/FieldValue.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

// A line's points, counting their changes so that a reader (the window's
// renderer) can tell points added at the end from points changed: a trail that
// grows for as long as the player drives is then drawn by adding its new
// segments, not by building the whole of it again every frame.
//
// Every change goes through here, the scene data's too (its codec assigns).
// Growing the list and moving its last point are how a trail grows; anything that
// touches a point before the last one, shrinks the list or replaces it whole is a
// rewrite. A reader keeps the Mark of what it read and later asks how many points
// from the front are still as they were then.
class LinePoints
{
public:
    // What a reader remembers of the points it read; a default one has read nothing.
    struct Mark
    {
        uint64_t revision = 0;
        uint64_t rewrites = 0;
        size_t count = 0;
    };

    LinePoints() = default;
    // A copy would carry the counts of another list: set the values instead.
    LinePoints(const LinePoints&) = delete;
    LinePoints& operator=(const LinePoints&) = delete;
    LinePoints& operator=(std::vector<glm::vec3> replacement); // a rewrite

    size_t size() const { return values.size(); }
    bool empty() const { return values.empty(); }
    const glm::vec3& operator[](size_t index) const { return values[index]; }
    auto begin() const { return values.begin(); }
    auto end() const { return values.end(); }
    const std::vector<glm::vec3>& Values() const { return values; }

    // New points start at the origin.
    void Resize(size_t count);
    // Within the list only (index < size()).
    void Set(size_t index, glm::vec3 point);

    Mark Read() const { return {revision, rewrites, values.size()}; }
    bool ChangedSince(const Mark& mark) const { return mark.revision != revision; }
    // How many points from the front are as they were at `mark`: all of them if
    // nothing changed; if the list only grew, all it had then but the last, which
    // may have moved since; after a rewrite, none.
    size_t UnchangedSince(const Mark& mark) const;

private:
    std::vector<glm::vec3> values;
    // Both start above a default Mark's, which therefore never matches.
    uint64_t revision = 1; // every change
    uint64_t rewrites = 1; // changes other than growing and moving the last point
};

template <class M> struct FieldCodec;

// Scene data gives the points as a list of vectors; setting them is a rewrite.
template <> struct FieldCodec<LinePoints>
{
    static FieldType Type();
    static FieldValue To(const LinePoints& points);
    static void From(const FieldValue& f, LinePoints& out);
};
