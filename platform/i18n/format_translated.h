#pragma once
// Fills a translated text's placeholders without printf: translations are outside input, and a
// translation whose placeholders do not fit its arguments must never crash or write memory.
//
// Understands %d and %i (whole numbers), %s (any value as text), %f (fixed, with an optional
// precision such as %.1f), %% and the positional forms (%1$s, %2$d), with optional flags
// "-", "0" and a width. A placeholder with no argument shows as written; an argument with no
// placeholder is left out; anything else after a % shows as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

std::string format_translated(std::string_view text, const std::vector<Value>& args);

// The translation of `key` in the current language, its placeholders filled.
std::string tr_format(std::string_view key, const std::vector<Value>& args);
