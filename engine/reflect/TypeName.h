#pragma once
#include <string>
#include <typeinfo>

// The class name as written in the source, without namespaces: "TimeSystem".
std::string ReadableTypeName(const std::type_info& type);

template <class T> const std::string& TypeNameOf()
{
    static const std::string name = ReadableTypeName(typeid(T));
    return name;
}
