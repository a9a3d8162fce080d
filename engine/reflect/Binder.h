/*
 * Turns C++ members and methods into a run-time table that can be read, set and called by name.
 * ClassOf builds a class's table once: it hands a Binder to the class's Bind, which appends
 * entries to the shared ClassInfo, then sets each method's owner and registers the result. Each
 * entry wraps a member pointer in a lambda that casts the Component back to its class. FieldCodec
 * converts field values both ways and ArgCodec unpacks call arguments, so what a member's type can
 * be is settled at compile time, while bad data throws EngineError at run time.
 */
#pragma once
#include "engine/core/ClassInfo.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EngineError.h"
#include "engine/core/Handle.h"
#include "engine/reflect/CallList.h"
#include "engine/reflect/TypeName.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class GameObject;

// The binder: each component class lists, in its static Bind, the fields scene data
// may set and the methods that may be called by name:
//
//     void TimeSystem::Bind(Binder<TimeSystem>& b)
//     {
//         b.Field("timer", &TimeSystem::timer);
//         b.Method("TimeStopResume", &TimeSystem::TimeStopResume);
//     }
//
// Fields go through FieldValue by way of a codec per C++ type; b.State binds
// run-time state that is read but never set from scene data; methods take no
// argument or one int, float, bool, string or enum, and return void or a Routine.

namespace binder_detail {

// Returns a reference into `value`, which must outlive its use. The message holds only what was
// expected; callers such as the list codec put the place in front of it.
template <class V> const V& Expect(const FieldValue& value, const char* what)
{
    if (const V* v = std::get_if<V>(&value.value))
        return *v;
    throw EngineError(std::string("expects ") + what);
}

// Kept dependent on the template parameter so GameObject may still be incomplete
// where this header is read.
template <class C, class Object> C* ComponentOn(Object* object)
{
    // A null object gives a null component, so a reference to nothing clears a field instead of
    // counting as a missing component.
    return object ? object->template GetComponent<C>() : nullptr;
}

} // namespace binder_detail

// Left undefined on purpose: binding a member whose type has no specialization fails to compile. A
// codec supplies Type (the description), To (member to value) and From (value to member, throwing
// on a mismatch).
template <class M> struct FieldCodec;

template <> struct FieldCodec<int>
{
    static FieldType Type() { return {FieldKind::Int}; }
    static FieldValue To(int v) { return {v}; }
    static void From(const FieldValue& f, int& out) { out = binder_detail::Expect<int>(f, "an integer"); }
};

template <> struct FieldCodec<float>
{
    static FieldType Type() { return {FieldKind::Float}; }
    static FieldValue To(float v) { return {v}; }
    static void From(const FieldValue& f, float& out)
    {
        // A whole number is accepted for a float field, so int 3 is stored as 3.0f. The reverse
        // does not hold: a float given to an int field throws.
        if (const int* i = std::get_if<int>(&f.value))
            out = static_cast<float>(*i);
        else
            out = binder_detail::Expect<float>(f, "a number");
    }
};

template <> struct FieldCodec<bool>
{
    static FieldType Type() { return {FieldKind::Bool}; }
    static FieldValue To(bool v) { return {v}; }
    static void From(const FieldValue& f, bool& out)
    {
        out = binder_detail::Expect<bool>(f, "true or false");
    }
};

template <> struct FieldCodec<std::string>
{
    static FieldType Type() { return {FieldKind::String}; }
    static FieldValue To(const std::string& v) { return {v}; }
    static void From(const FieldValue& f, std::string& out)
    {
        out = binder_detail::Expect<std::string>(f, "a string");
    }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E>
{
    // The second member is the element kind, which the list codec fills in for arrays; Int merely
    // holds its place here so that the third can name the enum.
    static FieldType Type() { return {FieldKind::Enum, FieldKind::Int, TypeNameOf<E>()}; }
    static FieldValue To(E v) { return {static_cast<int>(v)}; }
    static void From(const FieldValue& f, E& out)
    {
        out = static_cast<E>(binder_detail::Expect<int>(f, "an enumeration value"));
    }
};

// Shared by the types a FieldValue holds as they are. The match is exact: a vec4 given to a Color
// field throws, although both have four components.
template <class V, FieldKind K> struct PlainCodec
{
    static FieldType Type() { return {K}; }
    static FieldValue To(const V& v) { return {v}; }
    static void From(const FieldValue& f, V& out) { out = binder_detail::Expect<V>(f, "a vector or colour"); }
};
template <> struct FieldCodec<glm::vec2> : PlainCodec<glm::vec2, FieldKind::Vec2>
{
};
template <> struct FieldCodec<glm::vec3> : PlainCodec<glm::vec3, FieldKind::Vec3>
{
};
template <> struct FieldCodec<glm::vec4> : PlainCodec<glm::vec4, FieldKind::Vec4>
{
};
template <> struct FieldCodec<Color> : PlainCodec<Color, FieldKind::Color>
{
};

// A reference to an object, or to a component. A component field also takes an
// object, and then refers to that object's component of the field's class.
template <class T> struct FieldCodec<Handle<T>>
{
    static constexpr bool kObject = std::is_same_v<T, GameObject>;

    static FieldType Type()
    {
        if constexpr (kObject)
            return {FieldKind::Object};
        else
            return {FieldKind::Component, FieldKind::Int, TypeNameOf<T>()};
    }
    // An empty handle is written as a reference holding null, not as monostate. From takes either
    // form back to an empty handle, so the value survives a round trip.
    static FieldValue To(const Handle<T>& h)
    {
        if constexpr (kObject)
            return {ObjectRef{h.Get()}};
        else
            return {ComponentRef{h.Get()}};
    }
    // Each accepted form ends in one assignment to `out` after its checks, so a throw leaves the
    // handle as it was.
    static void From(const FieldValue& f, Handle<T>& out)
    {
        if (std::holds_alternative<std::monostate>(f.value)) {
            out.Reset();
        } else if (const auto* o = std::get_if<ObjectRef>(&f.value)) {
            if constexpr (kObject) {
                out = o->object;
            } else {
                T* found = binder_detail::ComponentOn<T>(o->object);
                // Only a real object without the component is an error; a null object also finds
                // nothing, but that means an empty reference.
                if (o->object && !found)
                    throw EngineError("expects an object with a " + TypeNameOf<T>());
                out = found;
            }
        } else if (const auto* c = std::get_if<ComponentRef>(&f.value)) {
            if constexpr (kObject) {
                throw EngineError("expects an object, not a component");
            } else {
                // The dynamic cast lets a field of a base class take a component of a derived one.
                // A null component casts to null and passes.
                T* cast = dynamic_cast<T*>(c->component);
                if (c->component && !cast)
                    throw EngineError("expects a " + TypeNameOf<T>());
                out = cast;
            }
        } else {
            throw EngineError(kObject ? "expects an object" : "expects a " + TypeNameOf<T>());
        }
    }
};

template <class A>
requires std::derived_from<A, Asset>
struct FieldCodec<std::shared_ptr<A>>
{
    static FieldType Type() { return {FieldKind::Asset, FieldKind::Int, TypeNameOf<A>()}; }
    // The conversion to the Asset base is spelled out because From looks for exactly that
    // shared_ptr type in the value. Ownership is shared with the field, not moved.
    static FieldValue To(const std::shared_ptr<A>& a) { return {std::shared_ptr<Asset>(a)}; }
    static void From(const FieldValue& f, std::shared_ptr<A>& out)
    {
        if (std::holds_alternative<std::monostate>(f.value)) {
            out.reset();
            return;
        }
        const auto& asset = binder_detail::Expect<std::shared_ptr<Asset>>(f, "an asset");
        auto cast = std::dynamic_pointer_cast<A>(asset);
        // A null asset is allowed and empties the field; only an asset of another class throws,
        // and then `out` keeps its old one.
        if (asset && !cast)
            throw EngineError("expects a " + TypeNameOf<A>() + " asset");
        out = std::move(cast);
    }
};

template <> struct FieldCodec<CallList>
{
    static FieldType Type() { return {FieldKind::Calls}; }
    static FieldValue To(const CallList& calls) { return {calls.Specs()}; }
    static void From(const FieldValue& f, CallList& out)
    {
        // Resolve checks the whole list before the assignment happens, so one bad call leaves the
        // existing list in place.
        out = CallList::Resolve(binder_detail::Expect<CallSpecs>(f, "a list of calls"));
    }
};

template <class E> struct FieldCodec<std::vector<E>>
{
    static FieldType Type()
    {
        // Only one level of element is described: a list of lists of int reports an array of
        // arrays, without mentioning the int.
        return {FieldKind::Array, FieldCodec<E>::Type().kind, FieldCodec<E>::Type().target};
    }
    static FieldValue To(const std::vector<E>& list)
    {
        FieldList out;
        out.reserve(list.size());
        for (const E& e : list)
            out.push_back(FieldCodec<E>::To(e));
        return {std::move(out)};
    }
    static void From(const FieldValue& f, std::vector<E>& out)
    {
        const auto& list = binder_detail::Expect<FieldList>(f, "a list");
        // Entries are converted into a separate list and moved over at the end, so a bad entry
        // cannot leave the field half changed. The new list replaces the old one whole and an
        // empty list clears it.
        std::vector<E> values(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            try {
                FieldCodec<E>::From(list[i], values[i]);
            } catch (const EngineError& e) {
                // Adds the position in front of the message, as in "entry 2 expects an integer";
                // nested lists add one prefix per level.
                throw EngineError("entry " + std::to_string(i) + " " + e.what());
            }
        }
        out = std::move(values);
    }
};

namespace binder_detail {

// The counterpart of FieldCodec for call arguments, read only. std::get converts nothing, so the
// argument must already hold the right alternative: an int handed to a float method throws
// std::bad_variant_access, where a float field would have taken it.
template <class A> struct ArgCodec;
template <> struct ArgCodec<int>
{
    static constexpr ArgKind kKind = ArgKind::Int;
    static int From(const MethodArg& a) { return std::get<int>(a); }
};
template <> struct ArgCodec<float>
{
    static constexpr ArgKind kKind = ArgKind::Float;
    static float From(const MethodArg& a) { return std::get<float>(a); }
};
template <> struct ArgCodec<bool>
{
    static constexpr ArgKind kKind = ArgKind::Bool;
    static bool From(const MethodArg& a) { return std::get<bool>(a); }
};
template <> struct ArgCodec<std::string>
{
    static constexpr ArgKind kKind = ArgKind::String;
    static const std::string& From(const MethodArg& a) { return std::get<std::string>(a); }
};
// The view points into the string held by the argument and is valid only while that argument
// lives; a method that keeps the text longer must copy it.
template <> struct ArgCodec<std::string_view> : ArgCodec<std::string>
{
};
// Enum arguments travel as int, as enum fields do; kKind still tells them apart from plain
// integers.
template <class E>
requires std::is_enum_v<E>
struct ArgCodec<E>
{
    static constexpr ArgKind kKind = ArgKind::Enum;
    static E From(const MethodArg& a) { return static_cast<E>(std::get<int>(a)); }
};

// The index sequence pairs each parameter with its place in `given`: a method taking (int, bool)
// is called with the int from given[0] and the bool from given[1]. Indexing is unchecked, so
// `given` must hold at least one entry per parameter.
template <class T, class C, class... A, std::size_t... I>
void CallUnpacked(T& self, void (C::*method)(A...), const std::vector<MethodArg>& given,
                  std::index_sequence<I...>)
{
    (self.*method)(ArgCodec<std::remove_cvref_t<A>>::From(given[I])...);
}

// Takes a method pointer type apart. Only non-const methods with no parameter or one match, so
// other shapes fail to compile. Arg drops const and reference, so that `const std::string&` finds
// the codec for std::string.
template <class F> struct MethodTraits;
template <class R, class C> struct MethodTraits<R (C::*)()>
{
    using Class = C;
    using Result = R;
    static constexpr bool kHasArg = false;
};
template <class R, class C, class A> struct MethodTraits<R (C::*)(A)>
{
    using Class = C;
    using Result = R;
    using Arg = std::remove_cvref_t<A>;
    static constexpr bool kHasArg = true;
};

} // namespace binder_detail

// Appends to a ClassInfo it refers to but does not own, which must outlive it. Entries keep the
// order of the calls in Bind. The derived_from constraints let a class bind members it inherits,
// whose pointers have the base's type.
template <class T> class Binder
{
public:
    explicit Binder(ClassInfo& info) : info(info) {}

    template <class C, class M>
    requires std::derived_from<T, C> Binder& Field(std::string name, M C::*member)
    {
        FieldInfo field{std::move(name), FieldCodec<M>::Type(), {}, {}};
        // The lambda captures the member pointer, not an object, so one entry serves all
        // instances. The static_cast is unchecked: the component passed in must really be a T.
        field.get = [member](const Component& c) {
            return FieldCodec<M>::To(static_cast<const T&>(c).*member);
        };
        field.set = [member](Component& c, const FieldValue& v) {
            FieldCodec<M>::From(v, static_cast<T&>(c).*member);
        };
        info.fields.push_back(std::move(field));
        return *this;
    }

    // Run-time state, read by the state dump and by scripts' expectations; scene
    // data cannot set it. A member, or a const getter.
    template <class C, class M>
    requires std::derived_from<T, C> &&(!std::is_function_v<M>)Binder& State(std::string name, M C::*member)
    {
        // Same as Field but with `set` left empty, which is what makes the entry read only.
        FieldInfo field{std::move(name), FieldCodec<M>::Type(), {}, {}};
        field.get = [member](const Component& c) {
            return FieldCodec<M>::To(static_cast<const T&>(c).*member);
        };
        info.fields.push_back(std::move(field));
        return *this;
    }

    // A const getter also has the form `M C::*`, with M a function type; the overload above
    // excludes those, so the getter comes here. The codec is chosen by the returned type without
    // const or reference, so returning `const std::string&` works like returning a string.
    template <class C, class R>
    requires std::derived_from<T, C> Binder& State(std::string name, R (C::*getter)() const)
    {
        using V = std::remove_cvref_t<R>;
        FieldInfo field{std::move(name), FieldCodec<V>::Type(), {}, {}};
        field.get = [getter](const Component& c) {
            return FieldCodec<V>::To((static_cast<const T&>(c).*getter)());
        };
        info.fields.push_back(std::move(field));
        return *this;
    }

    // An operation of two or more arguments, for scripts (see MethodInfo::args).
    template <class C, class... A>
    requires(sizeof...(A) >= 2 && std::derived_from<T, C>) Binder& Method(std::string name,
                                                                          void (C::*method)(A...))
    {
        // A method with two or more parameters fits both Method overloads, and this one wins as
        // the more specialized. It fills `args` and `invoke_all` and leaves `invoke` alone, so a
        // caller must tell the two kinds apart first, as CallList::Resolve does with TakesSeveral.
        MethodInfo m;
        m.name = std::move(name);
        m.args = {binder_detail::ArgCodec<std::remove_cvref_t<A>>::kKind...};
        m.invoke_all = [method](Component& c, const std::vector<MethodArg>& given) {
            binder_detail::CallUnpacked(static_cast<T&>(c), method, given, std::index_sequence_for<A...>{});
        };
        info.methods.push_back(std::move(m));
        return *this;
    }

    template <class F> Binder& Method(std::string name, F method)
    {
        using Traits = binder_detail::MethodTraits<F>;
        using Result = typename Traits::Result;
        static_assert(std::derived_from<T, typename Traits::Class>, "a method of this class or a base");
        static_assert(std::is_void_v<Result> || std::is_same_v<Result, Routine>,
                      "bound methods return void or a Routine");

        MethodInfo m;
        m.name = std::move(name);
        m.routine = std::is_same_v<Result, Routine>;
        if constexpr (Traits::kHasArg)
            m.arg = binder_detail::ArgCodec<typename Traits::Arg>::kKind;
        // Gives both kinds of method one signature. A void method runs to its end inside this call
        // and an empty Routine is returned; a Routine method's result is passed on to the caller.
        m.invoke = [method](Component& c, [[maybe_unused]] const MethodArg& arg) -> Routine {
            T& self = static_cast<T&>(c);
            auto call = [&]() -> Result {
                if constexpr (Traits::kHasArg)
                    return (self.*method)(binder_detail::ArgCodec<typename Traits::Arg>::From(arg));
                else
                    return (self.*method)();
            };
            if constexpr (std::is_void_v<Result>) {
                call();
                return {};
            } else {
                return call();
            }
        };
        info.methods.push_back(std::move(m));
        return *this;
    }

private:
    ClassInfo& info;
};

// Satisfied when T's Bind accepts a Binder<T>. A Bind inherited from a base and written for
// Binder<Base> does not, so such a class gets a table without entries.
template <class T>
concept Bindable = requires(Binder<T>& b)
{
    T::Bind(b);
};

// The class's binder table, built on first use and registered by class name.
template <class T> const ClassInfo& ClassOf()
{
    static_assert(std::derived_from<T, Component>);
    // Function-local statics are built once, even with several threads asking, and stay at one
    // address. That address serves as the class's identity: CallList::Resolve compares such
    // pointers.
    static const ClassInfo& info = []() -> const ClassInfo& {
        static ClassInfo built;
        built.name = TypeNameOf<T>();
        // An abstract class cannot be constructed, so its table keeps an empty `create`.
        if constexpr (!std::is_abstract_v<T>)
            built.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (Bindable<T>) {
            Binder<T> binder(built);
            T::Bind(binder);
        }
        // Owners are filled in once Bind has added its methods, and before registering, so a table
        // found by name is complete. CallList::Specs needs the owner to write the class name back.
        for (MethodInfo& m : built.methods)
            m.owner = &built;
        ClassRegistry::Add(built);
        return built;
    }();
    return info;
}
