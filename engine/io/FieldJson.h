#pragma once
#include "engine/core/FieldValue.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Field values as scene files and state dumps write them:
//   int, enum: 3          float: 2.5        bool: true       string: "Level Failed"
//   vectors: [x, y, z]    colour: [r, g, b(, a)] or "#rrggbb(aa)"
//   object or component: a path, "/Canvas/Timer" from the scene's roots or
//                        "Child/Grandchild", "..", "../Sibling" from the object
//   asset: its name       a list: [ ... ]       empty reference: null
//   calls: [{"target": PATH, "component": "GameManager", "method": "ControlsHandling",
//            "argument": "Pause"}]   ("dynamic": true passes the event's value)

struct FieldResolver
{
    std::function<GameObject*(std::string_view path)> object;
    // Throws EngineError when there is no such asset.
    std::function<std::shared_ptr<Asset>(const std::string& type, const std::string& name)> asset;
};

// EngineError with the reason when the JSON does not fit the field's type.
FieldValue FieldFromJson(const nlohmann::json& json, const FieldType& type, const FieldResolver& resolve);
nlohmann::json FieldToJson(const FieldValue& value);
// Parses JSON text nested no deeper than `max_depth` arrays and objects (checked
// in one pass before parsing, so a hostile file cannot overflow the parser's
// stack). Any failure, a number out of range included, is an EngineError saying why.
nlohmann::json ParseJsonText(const std::string& text, int max_depth);
// An asset file's text, as ParseJsonText with the depth scene files may have;
// the EngineError begins "FILE: ".
nlohmann::json ParseAssetJson(const std::string& text, const std::string& shown_file);
MethodArg ArgFromJson(const nlohmann::json& json); // EngineError unless null, number, bool or string
nlohmann::json ArgToJson(const MethodArg& arg);
