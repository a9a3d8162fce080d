/*
 * Keeps two counters in step with the points: every change raises one, rewrites raise both.
 * UnchangedSince compares them with a reader's Mark.
 */
#include "engine/render/LinePoints.h"

#include "engine/reflect/Binder.h"

#include <utility>

LinePoints& LinePoints::operator=(std::vector<glm::vec3> replacement)
{
    values = std::move(replacement);
    ++revision;
    ++rewrites;
    return *this;
}

void LinePoints::Resize(size_t count)
{
    if (count == values.size())
        return;
    if (count < values.size())
        ++rewrites;
    values.resize(count, glm::vec3(0));
    ++revision;
}

void LinePoints::Set(size_t index, glm::vec3 point)
{
    // Of five points, setting index 3 is a rewrite, index 4 is not. Adding to the index avoids
    // wrapping below zero on an empty list.
    if (index + 1 < values.size())
        ++rewrites; // a reader may have drawn it for good
    values[index] = point;
    ++revision;
}

size_t LinePoints::UnchangedSince(const Mark& mark) const
{
    if (mark.revision == revision)
        return values.size();
    // Marked at 5 points and now 8, this gives 4.
    if (mark.rewrites == rewrites)
        return mark.count > 0 ? mark.count - 1 : 0; // no shrink since: the list holds at least as many
    return 0;
}

FieldType FieldCodec<LinePoints>::Type()
{
    return FieldCodec<std::vector<glm::vec3>>::Type();
}

FieldValue FieldCodec<LinePoints>::To(const LinePoints& points)
{
    return FieldCodec<std::vector<glm::vec3>>::To(points.Values());
}

void FieldCodec<LinePoints>::From(const FieldValue& f, LinePoints& out)
{
    // A failed conversion throws before `out` is touched.
    std::vector<glm::vec3> values;
    FieldCodec<std::vector<glm::vec3>>::From(f, values);
    out = std::move(values);
}
