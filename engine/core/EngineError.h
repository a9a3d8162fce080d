#pragma once
#include <stdexcept>
#include <string>

// A misuse of the engine that must not pass silently: an unknown method name, a
// wrong argument type, a missing reference. Raised where the call is made; the
// frame loop catches it per hook, logs it and goes on with the next component.
class EngineError : public std::runtime_error
{
public:
    explicit EngineError(const std::string& what) : std::runtime_error(what) {}
};
