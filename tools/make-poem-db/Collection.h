#pragma once

#include "Verse.h"
#include "Words.h"

#include <string>
#include <vector>

struct PoemRow
{
    int az = 0;
    std::string cim;
    std::string vers;
    std::string datum;
};

// The plan of the whole collection: which row gets which title, date note,
// length, line ends and search words. Every figure the reader's behaviour
// is described with is decided here and nowhere else.
class Collection
{
public:
    static constexpr int kFirstKey = 3178;
    static constexpr int kLastKey = 3583;
    static constexpr int kRows = kLastKey - kFirstKey + 1;
    static constexpr int kLongestChars = 367653;
    static constexpr int kLongestBytes = 403692;
    static constexpr int kLongestLines = 11400;
    static constexpr int kShortestChars = 78;
    static constexpr int kMedianChars = 887;

    explicit Collection(const Vocabulary &vocabulary);

    // The rows in key order. `padding` lengthens one long ordinary poem: it
    // is how the file is brought to its exact page count.
    std::vector<PoemRow> rows(int padding) const;

private:
    void planLengths(Random &random);
    void planLineEnds(Random &random);
    void planDates(Random &random);
    void planTitles(Random &random);
    void planSearchWords(Random &random);
    std::string newTitle(Random &random, int longest);
    std::vector<int> rowsWhere(const std::vector<bool> &taken, int minimumLength) const;

    const Vocabulary &m_vocabulary;
    VerseWriter m_writer;
    std::vector<PoemShape> m_shapes;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_usedTitles;
    int m_longestRow = 0;
    int m_paddedRow = 0;
    int m_shortestRow = 0;
    std::vector<std::string> m_texts;
};
