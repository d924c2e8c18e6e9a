#pragma once
// Unicode case mapping: folding for matching what a player types against shown texts ("Å" finds
// "å"), and capitals for names set in upper case ("Måsudden" shows as "MÅSUDDEN").
#include <string>
#include <string_view>

// The text lower-cased by Unicode's rules; invalid UTF-8 is answered unchanged.
std::string lower_case(std::string_view text);
// The text upper-cased by Unicode's rules ("ß" becomes "SS"); invalid UTF-8 is answered unchanged.
std::string upper_case(std::string_view text);
