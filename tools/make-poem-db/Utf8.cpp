/*
 * Converts between UTF-8 and code points and builds letter case, counting and line splitting on
 * that. Case changes decode the text, map single code points and encode it again, while counting
 * and splitting work on the bytes directly. Input is expected to be well-formed UTF-8, as nothing
 * here reports an error.
 */
#include "Utf8.h"

namespace utf8 {

std::u32string decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes, and its remaining low bits start
        // the code point. For "ő", C5 91, that is 5, then 5 * 64 + 17 = 337, which is U+0151.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1F)
                      : extra == 2 ? (c & 0x0F)
                                   : (c & 0x07);
        // The second condition stops a sequence cut off by the end of the text from reading past
        // it.
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // "…", U+2026, becomes E2 80 A6: the top 4 bits, then two groups of 6.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

int length(std::string_view text)
{
    int n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

namespace {

// Maps one code point to one, and the capital takes as many bytes in UTF-8 as the small letter.
// VerseWriter::render() relies on this: a capital changes neither the character count nor the byte
// count.
char32_t upper(char32_t cp)
{
    if (cp >= U'a' && cp <= U'z')
        return cp - 32;
    switch (cp) {
    case U'á':
        return U'Á';
    case U'é':
        return U'É';
    case U'í':
        return U'Í';
    case U'ó':
        return U'Ó';
    case U'ö':
        return U'Ö';
    case U'ő':
        return U'Ő';
    case U'ú':
        return U'Ú';
    case U'ü':
        return U'Ü';
    case U'ű':
        return U'Ű';
    default:
        return cp;
    }
}

} // namespace

std::string toUpper(std::string_view text)
{
    std::u32string cps = decode(text);
    for (char32_t &cp : cps)
        cp = upper(cp);
    return encode(cps);
}

std::string capitaliseFirst(std::string_view text)
{
    std::u32string cps = decode(text);
    if (!cps.empty())
        cps[0] = upper(cps[0]);
    return encode(cps);
}

bool hasLowerCaseLetter(std::string_view text)
{
    for (const char32_t cp : decode(text)) {
        // Latin-1 lower case letters (ß..ÿ without ÷) and the Latin
        // Extended-A ones Hungarian uses.
        if ((cp >= U'a' && cp <= U'z') || (cp >= 0xDF && cp <= 0xFF && cp != 0xF7) || cp == U'ő'
            || cp == U'ű')
            return true;
    }
    return false;
}

std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        std::string_view line = text.substr(
            start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // A "\r" at the very end of the text, with no "\n" after it, stays in the line.
        if (nl != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.emplace_back(line);
        // Checked after the line is stored, so "a\n" gives "a" and an empty line, and empty text
        // gives one empty line.
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return out;
}

} // namespace utf8
