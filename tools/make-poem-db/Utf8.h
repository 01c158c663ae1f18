#pragma once

#include <string>
#include <string_view>
#include <vector>

// The little UTF-8 handling the generator and its checks need. All lengths
// in the collection's figures are counted in characters (code points).
namespace utf8 {

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
int length(std::string_view text);

// Capitals of the Hungarian alphabet; other characters stay as they are.
std::string toUpper(std::string_view text);
std::string capitaliseFirst(std::string_view text);
bool hasLowerCaseLetter(std::string_view text);

// Splits at "\n" and strips a "\r" before it, so both line ends give the
// same lines.
std::vector<std::string> lines(std::string_view text);

inline constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

} // namespace utf8
