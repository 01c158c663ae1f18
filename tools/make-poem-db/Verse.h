#pragma once

#include "Random.h"
#include "Words.h"

#include <cstdint>
#include <string>
#include <vector>

// What one poem's text must look like; the writer fills in invented verse.
struct PoemShape
{
    std::string firstLine;   // the title line, in capitals
    std::string datum;       // the date note, repeated as the last line; may be empty
    bool crlf = true;        // CR LF line ends, else LF alone
    int length = 0;          // characters of the whole text
    std::string mustContain; // a word that has to stand in some line of the poem
    int lineCount = 0;       // exact number of lines, 0 when free
    int byteCount = 0;       // exact UTF-8 size, 0 when free
    std::uint64_t seed = 0;
};

class VerseWriter
{
public:
    explicit VerseWriter(const Vocabulary &vocabulary) : m_vocabulary(vocabulary) {}

    // Throws std::runtime_error when the shape cannot be met (a length too
    // short for its title and date, say).
    std::string write(const PoemShape &shape) const;

private:
    struct Line
    {
        bool stanzaBreak = false;
        int indent = 0; // no-break spaces
        std::string open, close, punctuation;
        std::vector<int> words;
        std::string special; // the shape's mustContain, when it lives here
        bool specialFirst = true;
    };

    std::vector<int> fill(int chars, Random &random) const;
    Line line(int chars, int indent, Random &random) const;
    void placeSpecial(std::vector<Line> &lines, const std::string &word, Random &random) const;
    void adjustBytes(std::vector<Line> &lines, int delta, Random &random) const;
    std::string render(const Line &line) const;

    const Vocabulary &m_vocabulary;
};
