#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The invented verse is built from these lists alone. No list holds a digit,
// a straight quote, a "%" or the letters "méh" in a row: the search figures
// of the collection depend on where those occur, and the generator places
// them itself.
enum class WordClass { Function, Noun, Adjective, Verb };

struct Word
{
    std::string text;
    int chars = 0;
    int bytes = 0;
    WordClass cls = WordClass::Noun;
    int extraBytes() const { return bytes - chars; }
};

class Vocabulary
{
public:
    Vocabulary();

    int longestWord() const { return m_longest; }
    // Every length from 1 to longestWord() has at least one word.
    const std::vector<int> &wordsOfLength(int chars) const { return m_byLength.at(chars); }
    // Words of one class and length; empty when there is none.
    const std::vector<int> &wordsOf(WordClass cls, int chars) const;
    // Words of the given length whose UTF-8 form is `extraBytes` longer than
    // their character count; empty when there is none.
    const std::vector<int> &wordsOfShape(int chars, int extraBytes) const;
    const Word &word(int index) const { return m_words[static_cast<std::size_t>(index)]; }

    // Lower-case words containing "méh", for the rows that must match it.
    const std::vector<std::string> &beeWords() const { return m_beeWords; }
    // Title material, lower case (titles are upper-cased from it).
    const std::vector<std::string> &titleNouns() const { return m_titleNouns; }
    const std::vector<std::string> &titleAdjectives() const { return m_titleAdjectives; }
    // Additions that make a poem's first line differ from its stored title.
    const std::vector<std::string> &subtitles() const { return m_subtitles; }
    const std::vector<std::string> &places() const { return m_places; }
    const std::vector<std::string> &monthAbbreviations() const { return m_months; }
    // Periods in words, parentheses included.
    const std::vector<std::string> &periods() const { return m_periods; }

private:
    std::vector<Word> m_words;
    std::map<int, std::vector<int>> m_byLength;
    std::map<std::pair<WordClass, int>, std::vector<int>> m_byClassLength;
    std::map<std::pair<int, int>, std::vector<int>> m_byShape;
    std::vector<int> m_none;
    int m_longest = 0;
    std::vector<std::string> m_beeWords;
    std::vector<std::string> m_titleNouns;
    std::vector<std::string> m_titleAdjectives;
    std::vector<std::string> m_subtitles;
    std::vector<std::string> m_places;
    std::vector<std::string> m_months;
    std::vector<std::string> m_periods;
};
