#pragma once
// Unicode case folding for matching what a player types against shown texts ("Å" finds "å").
#include <string>
#include <string_view>

// The text lower-cased by Unicode's rules; invalid UTF-8 is answered unchanged.
std::string lower_case(std::string_view text);
