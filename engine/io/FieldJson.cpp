/*
 * Turns JSON text into nlohmann values, those values into typed fields and call arguments, and
 * fields back into JSON. ParseJsonText tries simdjson first and falls back to nlohmann, which also
 * words the errors. FieldFromJson checks each value against the field's declared kind and asks the
 * FieldResolver for objects and assets; FieldToJson writes them back as paths and names. Problems
 * are thrown as EngineError, and outer levels put their place in front, so a message reads from
 * the outside in. The only state kept between calls is a parser per thread.
 */
#include "engine/io/FieldJson.h"

#include "engine/core/Component.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonText.h"
#include "engine/io/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <simdjson.h>

using nlohmann::json;

namespace {

std::string Describe(const json& j)
{
    return JsonText::Abbreviate(j);
}

// The message starts with a verb so that callers can put a place before it, as in "entry 2 expects
// a number, not ...". Being noreturn, it can also end a function that returns a value.
[[noreturn]] void Refuse(const char* expected, const json& j)
{
    throw EngineError(std::string("expects ") + expected + ", not " + Describe(j));
}

// A number that a float holds (rounded to the nearest), never one beyond its range.
float FloatFrom(const json& j, const char* expected = "a number")
{
    if (!j.is_number())
        Refuse(expected, j);
    const double value = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. 1e39 is a
    // valid double but lies beyond a float's range of about 3.4e38.
    if (!(std::abs(value) <= std::numeric_limits<float>::max()))
        Refuse("a number within a float's range", j);
    return static_cast<float>(value);
}

// A whole number an int holds exactly: 4294967297 is not 1.
int IntFrom(const json& j)
{
    // The test is on how the number was written: 3 passes, while 3.0 is stored as a double and is
    // refused.
    if (!j.is_number_integer())
        Refuse("a whole number", j);
    // Each sign is compared in its own 64-bit type. Read as signed, 18446744073709551615 would
    // turn into -1 and pass the range test.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                               : j.get<int64_t>() < std::numeric_limits<int>::min() ||
                                     j.get<int64_t>() > std::numeric_limits<int>::max())
        Refuse("a whole number within an int's range", j);
    return static_cast<int>(j.get<int64_t>());
}

template <int N> glm::vec<N, float> VectorFrom(const json& j)
{
    // The length must match exactly; missing components are not filled in and extra ones are not
    // dropped.
    if (!j.is_array() || j.size() != N)
        Refuse(N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]", j);
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i)
        v[i] = FloatFrom(j[i], "numbers");
    return v;
}

Color ColorFrom(const json& j)
{
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        unsigned r, g, b, a = 255;
        char tail;
        // The length picks the form, and `tail` catches a leftover character: "#12345g" reads 12,
        // 34, 5 and then g, which makes the count 4 instead of 3.
        const bool ok =
            (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x%c", &r, &g, &b, &tail) == 3) ||
            (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x%c", &r, &g, &b, &a, &tail) == 4);
        if (!ok)
            Refuse("a colour \"#rrggbb\" or [r, g, b, a]", j);
        // "#ff8000" gives 1, 128 / 255 (about 0.502) and 0, with alpha 1 from the default of 255.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        Refuse("a colour \"#rrggbb\" or [r, g, b, a]", j);
    const char* expected = "a colour \"#rrggbb\" or [r, g, b, a]";
    // Array channels are taken as they stand, neither divided by 255 nor clamped. A three-entry
    // array is opaque.
    return {FloatFrom(j[0], expected), FloatFrom(j[1], expected), FloatFrom(j[2], expected),
            j.size() == 4 ? FloatFrom(j[3], expected) : 1.0f};
}

GameObject* ObjectFrom(const json& j, const FieldResolver& resolve)
{
    // Null is a valid reference to nothing, whereas a path that leads to no object is an error.
    // Callers that need an object test for null themselves.
    if (j.is_null())
        return nullptr;
    if (!j.is_string())
        Refuse("a path", j);
    const std::string& path = j.get_ref<const std::string&>();
    GameObject* found = resolve.object(path);
    if (!found)
        throw EngineError("no object at path \"" + path + "\"");
    return found;
}

// Named constants because Member returns a reference, which must outlive the call. With null as
// the default, a key left out reads the same as one written as null.
const json kAbsent; // null
const json kNotDynamic = false;

// The member `key`, or `otherwise` when absent, in place: never a copy.
const json& Member(const json& object, const char* key, const json& otherwise)
{
    const auto it = object.find(key);
    return it == object.end() ? otherwise : *it;
}

CallSpecs CallsFrom(const json& j, const FieldResolver& resolve)
{
    if (!j.is_array())
        Refuse("a list of calls", j);
    CallSpecs specs;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& c = j[i];
        const std::string where = "call " + std::to_string(i) + " ";
        if (!c.is_object())
            throw EngineError(where + "expects {\"target\", \"component\", \"method\"}, not " + Describe(c));
        // Unknown keys are refused so that a misspelt one, such as "arg", is reported and not
        // silently ignored.
        for (const auto& [key, value] : c.items())
            if (key != "target" && key != "component" && key != "method" && key != "argument" &&
                key != "dynamic")
                throw EngineError(where + "has an unknown key \"" + key + "\"");
        CallSpec plan;
        // The checks inside throw without a place; the catch puts the call's index in front,
        // giving "call 2 has no target".
        try {
            plan.target.object = ObjectFrom(Member(c, "target", kAbsent), resolve);
            // ObjectFrom accepts null or a missing key, but a call cannot do without its target.
            if (!plan.target.object)
                throw EngineError("has no target");
            const json& component = Member(c, "component", kAbsent);
            const json& method = Member(c, "method", kAbsent);
            if (!component.is_string() || !method.is_string())
                throw EngineError("needs \"component\" and \"method\" names");
            plan.component = component.get<std::string>();
            plan.method = method.get<std::string>();
            plan.arg = ArgFromJson(Member(c, "argument", kAbsent));
            const json& dynamic = Member(c, "dynamic", kNotDynamic);
            if (!dynamic.is_boolean())
                Refuse("\"dynamic\": true or false", dynamic);
            plan.dynamic = dynamic.get<bool>();
        } catch (const EngineError& e) {
            throw EngineError(where + e.what());
        }
        specs.push_back(std::move(plan));
    }
    return specs;
}

// Converts one value that is not a list. `target` matters only to assets, where it goes to the
// resolver along with the name.
FieldValue ScalarFrom(const json& j, FieldKind kind, const std::string& target, const FieldResolver& resolve)
{
    switch (kind) {
    case FieldKind::Int:
    case FieldKind::Enum:
        // An enum is read as its number. Whether that number is one of the enum's values is not
        // checked here.
        return {IntFrom(j)};
    case FieldKind::Float:
        return {FloatFrom(j)};
    case FieldKind::Bool:
        if (!j.is_boolean())
            Refuse("true or false", j);
        return {j.get<bool>()};
    case FieldKind::String:
        if (!j.is_string())
            Refuse("a string", j);
        return {j.get<std::string>()};
    case FieldKind::Vec2:
        return {VectorFrom<2>(j)};
    case FieldKind::Vec3:
        return {VectorFrom<3>(j)};
    case FieldKind::Vec4:
        return {VectorFrom<4>(j)};
    case FieldKind::Color:
        return {ColorFrom(j)};
    case FieldKind::Object:
    case FieldKind::Component:
        // A component field also yields an ObjectRef to the object at the path; picking the
        // component on it is left to whoever takes the value.
        return {ObjectRef{ObjectFrom(j, resolve)}};
    case FieldKind::Asset:
        // Null gives an empty FieldValue without asking the resolver.
        if (j.is_null())
            return {};
        if (!j.is_string())
            Refuse("an asset name", j);
        return {resolve.asset(target, j.get<std::string>())};
    case FieldKind::Calls:
        return {CallsFrom(j, resolve)};
    case FieldKind::Array:
        // Reached when a list's element kind is itself a list, and leads to the error below.
        break;
    }
    throw EngineError("lists of lists are not supported");
}

} // namespace

FieldValue FieldFromJson(const json& j, const FieldType& type, const FieldResolver& resolve)
{
    if (type.kind != FieldKind::Array)
        return ScalarFrom(j, type.kind, type.target, resolve);
    if (!j.is_array())
        Refuse("a list", j);
    FieldList list;
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            // Entries go through ScalarFrom and not back through FieldFromJson, which limits lists
            // to one level.
            list.push_back(ScalarFrom(j[i], type.element, type.target, resolve));
        } catch (const EngineError& e) {
            // Prefixes nest: a bad call in a list of call lists reads "entry 0 call 1 has no
            // target".
            throw EngineError("entry " + std::to_string(i) + " " + e.what());
        }
    }
    return {std::move(list)};
}

namespace {

// nlohmann's value for what simdjson read, with the kinds of number nlohmann
// gives: a whole number of zero or more is unsigned, below zero signed.
json FromSimd(simdjson::dom::element value)
{
    simdjson::dom::array entries;
    simdjson::dom::object members;
    int64_t whole = 0;
    uint64_t large = 0;
    double number = 0;
    std::string_view text;
    bool truth = false;
    if (value.get(entries) == simdjson::SUCCESS) {
        json list = json::array();
        for (simdjson::dom::element entry : entries)
            list.push_back(FromSimd(entry));
        return list;
    }
    if (value.get(members) == simdjson::SUCCESS) {
        json object = json::object();
        for (simdjson::dom::key_value_pair member : members)
            object[std::string(member.key)] =
                FromSimd(member.value); // the last of a repeated key, as nlohmann keeps
        return object;
    }
    // Whole numbers are tried before doubles because simdjson also hands out an integer as a
    // double. Tried the other way round, 5 would become 5.0 and IntFrom would refuse it.
    if (value.is_int64() && value.get(whole) == simdjson::SUCCESS)
        return whole >= 0 ? json(static_cast<uint64_t>(whole)) : json(whole);
    // Reached by whole numbers above the int64_t maximum, such as 9223372036854775808.
    if (value.is_uint64() && value.get(large) == simdjson::SUCCESS)
        return json(large);
    if (value.is_double() && value.get(number) == simdjson::SUCCESS)
        return json(number);
    if (value.get(text) == simdjson::SUCCESS)
        return json(std::string(text));
    if (value.get(truth) == simdjson::SUCCESS)
        return json(truth);
    return json(nullptr);
}

// The text read by simdjson, several times faster than nlohmann's own reader
// (a scene file is most of a megabyte); nothing when it does not read, or nests
// deeper than `max_depth`, which the slow path then says why.
std::optional<json> FastParse(const std::string& text, int max_depth)
{
    // A whole "-0" is a signed zero to nlohmann and simdjson reads it as plain 0:
    // text with one (or with "-0" in a string) goes the slow way.
    for (size_t at = text.find("-0"); at != std::string::npos; at = text.find("-0", at + 2))
        if (at + 2 == text.size() ||
            std::string_view(".eE0123456789").find(text[at + 2]) == std::string_view::npos)
            return std::nullopt;
    // One parser per thread, since a parser cannot serve two parses at once. `root` points into
    // its buffers, so FromSimd must copy everything out before the next parse on this thread.
    thread_local simdjson::dom::parser parser; // its buffers kept from one file to the next
    const auto depth = static_cast<size_t>(max_depth);
    // The depth limit is set only through allocate, so this runs when the limit differs from the
    // last one. Taking the larger capacity avoids shrinking buffers that have already grown.
    if (parser.max_depth() != depth &&
        parser.allocate(std::max(parser.capacity(), text.size()), depth) != simdjson::SUCCESS)
        return std::nullopt;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    return FromSimd(root);
}

} // namespace

// A fast failure carries no reason, so the text is then read the slow way, either for its value or
// for a proper message. Callers see only EngineError for bad JSON.
json ParseJsonText(const std::string& text, int max_depth)
{
    if (std::optional<json> read = FastParse(text, max_depth))
        return std::move(*read);
    // No result here means nesting beyond the limit, so the depth is refused before nlohmann
    // builds a tree from the text.
    const std::optional<std::string> compact = JsonText::Compact(text, max_depth);
    if (!compact)
        throw EngineError("nested deeper than " + std::to_string(max_depth) + " levels");
    try {
        return json::parse(*compact);
    } catch (const json::exception&) {
        // Read again as written, so the message gives the file's own lines and columns.
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so it has to be caught first to get its own
        // wording.
        throw EngineError(std::string("malformed JSON: ") + e.what());
    } catch (const json::exception& e) { // a number out of range, say
        throw EngineError(std::string("cannot be read: ") + e.what());
    }
}

json ParseAssetJson(const std::string& text, const std::string& shown)
{
    try {
        return ParseJsonText(text, LoadLimits::kMaxJsonDepth);
    } catch (const EngineError& e) {
        // `shown` goes in front of the reason, so the message names the asset before saying what
        // is wrong with it.
        throw EngineError(shown + ": " + e.what());
    }
}

MethodArg ArgFromJson(const json& j)
{
    if (j.is_null())
        return {};
    // Whole numbers come first because is_number is true for them too: 3 becomes an int argument
    // and 3.0 a float.
    if (j.is_number_integer())
        return IntFrom(j);
    if (j.is_number())
        return FloatFrom(j);
    if (j.is_boolean())
        return j.get<bool>();
    if (j.is_string())
        return j.get<std::string>();
    Refuse("an argument (a number, true, false or a string)", j);
}

json ArgToJson(const MethodArg& arg)
{
    return std::visit(
        [](const auto& v) -> json {
            // No argument is written as null, which ArgFromJson reads back as no argument.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return nullptr;
            else
                return v;
        },
        arg);
}

// Writes forms that FieldFromJson accepts for the same field type. The type itself is not written,
// so the reader must already know it.
json FieldToJson(const FieldValue& value)
{
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, glm::vec2>) {
                // A braced list of plain numbers becomes a JSON array, so (1, 2) is written as
                // [1.0, 2.0].
                return {v.x, v.y};
            } else if constexpr (std::is_same_v<V, glm::vec3>) {
                return {v.x, v.y, v.z};
            } else if constexpr (std::is_same_v<V, glm::vec4>) {
                return {v.x, v.y, v.z, v.w};
            } else if constexpr (std::is_same_v<V, Color>) {
                // Colours are written as four numbers even when they were read from "#rrggbb";
                // ColorFrom takes both forms.
                return {v.r, v.g, v.b, v.a};
            } else if constexpr (std::is_same_v<V, ObjectRef>) {
                return v.object ? json(v.object->Path()) : json(nullptr);
            } else if constexpr (std::is_same_v<V, ComponentRef>) {
                // Only the owner's path is written, in the same form as an object reference; the
                // component's class has to come from the field's type.
                return v.component ? json(v.component->Owner().Path()) : json(nullptr);
            } else if constexpr (std::is_same_v<V, std::shared_ptr<Asset>>) {
                // The name alone is enough, as the asset's class is the field type's `target` on
                // reading.
                return v ? json(v->Name()) : json(nullptr);
            } else if constexpr (std::is_same_v<V, CallSpecs>) {
                json calls = json::array();
                for (const CallSpec& c : v) {
                    // A braced list of pairs that each start with a string becomes a JSON object,
                    // unlike the number lists above.
                    json call = {{"target", c.target.object ? json(c.target.object->Path()) : json(nullptr)},
                                 {"component", c.component},
                                 {"method", c.method}};
                    // Keys at their defaults are left out, matching what CallsFrom assumes for
                    // them. A dynamic call's fixed argument is not written.
                    if (c.dynamic)
                        call["dynamic"] = true;
                    else if (!std::holds_alternative<std::monostate>(c.arg))
                        call["argument"] = ArgToJson(c.arg);
                    calls.push_back(std::move(call));
                }
                return calls;
            } else if constexpr (std::is_same_v<V, FieldList>) {
                json list = json::array();
                for (const FieldValue& entry : v)
                    list.push_back(FieldToJson(entry));
                return list;
            } else {
                // The remaining alternatives, such as numbers, true or false and strings, convert
                // to JSON directly.
                return v;
            }
        },
        value.value);
}
