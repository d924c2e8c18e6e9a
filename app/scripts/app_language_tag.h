#pragma once
// The stored language is outside input: only a plain language tag ("sv", "sv_SE", "pt-BR") is
// ever used, and only as a key of our translation tables.
#include <string_view>

// Two or three letters, then any number of "_" or "-" and 2 to 8 letters or digits; at most
// 32 characters in all.
bool is_language_tag(std::string_view text);
