#include "platform/core/json.h"

JsonParseResult parse_json(std::string_view text) {
    JsonParseResult result;
    // The parser takes a NUL for the end of the text and would accept what stands before it. JSON
    // allows no raw NUL anywhere (inside a string it must be escaped), so one means damage.
    if (text.find('\0') != std::string_view::npos) {
        result.error = "The JSON text holds a NUL byte.";
        return result;
    }
    bool too_deep = false;
    auto limit = [&too_deep](int depth, Value::parse_event_t event, Value&) {
        if ((event == Value::parse_event_t::object_start || event == Value::parse_event_t::array_start) &&
            depth >= MAX_VALUE_DEPTH) {
            too_deep = true;
            return false;
        }
        return !too_deep;
    };
    Value v;
    try {
        v = Value::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
    } catch (const std::exception& e) {
        result.error = std::string("The JSON text could not be read: ") + e.what();
        return result;
    }
    if (too_deep) {
        result.error = "The JSON text is nested deeper than 64 levels.";
        return result;
    }
    if (v.is_discarded()) {
        result.error = "The JSON text is malformed.";
        return result;
    }
    result.value = std::move(v);
    return result;
}

std::string dump_json(const Value& v, int indent) {
    if (value_depth(v) > MAX_VALUE_DEPTH) return "null";
    try {
        return v.dump(indent, ' ', false, Value::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";
    }
}
