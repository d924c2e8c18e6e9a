#pragma once
// JSON text to and from Value without exceptions.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

struct JsonParseResult {
    std::optional<Value> value;  // empty on any failure
    std::string error;           // why, in a sentence, when value is empty
};

// Refuses malformed text, invalid UTF-8 and nesting deeper than MAX_VALUE_DEPTH.
JsonParseResult parse_json(std::string_view text);

// Never throws: text that is not valid UTF-8 is replaced, too-deep values print as null.
// indent < 0 prints compactly.
std::string dump_json(const Value& v, int indent = -1);
