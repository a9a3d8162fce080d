#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// How a script's words read as values.
namespace script {

// A finite number written in full, or nothing.
std::optional<double> ParseNumber(const std::string& text);
bool IsIntegral(const std::string& text);
// An int if integral, a float if a number, true/false, null, JSON for [ or {, or
// else the text; quoted text is always text. EngineError for [ or { nested deeper
// than 64 levels (copying or describing it would recurse through them).
nlohmann::json ValueOf(const std::string& text, bool quoted);
// Numbers match within a small relative tolerance, arrays element by element.
bool Same(const nlohmann::json& found, const nlohmann::json& expected);

} // namespace script
