/*
 * Demangles a type's name and drops all up to the last "::", so game::Door becomes Door.
 */
#include "engine/reflect/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string ReadableTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}
