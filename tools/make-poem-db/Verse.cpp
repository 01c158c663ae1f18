/*
 * Composes a poem whose character count, and on request its line count and byte count, come out
 * exactly as its shape asks. The writer first subtracts the title, date note and line ends from
 * the length, then shares the remaining characters among the body lines. Each line spends its
 * share on indent, quotes, punctuation and words, and is kept as word indexes until rendering, so
 * words can still be exchanged. Later steps may replace words but must keep each line's character
 * count. The random draws come from one generator seeded by the shape, so adding or reordering a
 * draw changes the text that follows.
 */
#include "Verse.h"

#include "Utf8.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Lines whose lengths add up to exactly `total`, scattered around `average`.
std::vector<int> lineLengths(int total, int count, int average, Random &random)
{
    // The floor is 6 characters, or less when the total is tight: 20 characters on 5 lines give a
    // floor of 4.
    const int shortest = std::max(1, std::min(6, total / count));
    std::vector<int> lengths(static_cast<std::size_t>(count));
    long long sum = 0;
    for (int &l : lengths) {
        l = std::max(shortest, average + random.between(-average / 3, average / 3));
        sum += l;
    }
    long long missing = total - sum;
    // Hand out the difference one character at a time, going round from a random line, so that no
    // single line absorbs it all. Lines already at the floor are passed over when shortening.
    std::size_t i = static_cast<std::size_t>(random.between(0, count - 1));
    while (missing != 0) {
        int &l = lengths[i];
        if (missing > 0) {
            ++l;
            --missing;
        } else if (l > shortest) {
            --l;
            ++missing;
        }
        i = (i + 1) % lengths.size();
    }
    return lengths;
}

// Empty lines between stanzas, with none after the last: 12 lines in fours give 11 / 4 = 2. A
// stanza size of 0 means an undivided poem.
int stanzaBreaks(int lines, int stanza)
{
    return stanza > 0 ? (lines - 1) / stanza : 0;
}

} // namespace

// Returns words that take exactly `chars` characters with single blanks between them. For instance
// 20 may go as 6, blank, 5, blank, 7. Random::pick() needs a non-empty list, so the vocabulary
// must have a word of every length that can be drawn here.
std::vector<int> VerseWriter::fill(int chars, Random &random) const
{
    // Line patterns: the word classes a line runs through, repeated on a
    // long line. The last word is picked for its length, from the slot's
    // class where the class has one, so that the line ends exactly.
    using C = WordClass;
    static const std::vector<std::vector<WordClass>> patterns = {
        {C::Adjective, C::Noun, C::Verb},
        {C::Noun, C::Verb, C::Function, C::Adjective, C::Noun},
        {C::Function, C::Adjective, C::Noun, C::Verb},
        {C::Noun, C::Function, C::Noun, C::Verb},
        {C::Verb, C::Function, C::Adjective, C::Noun},
        {C::Adjective, C::Noun, C::Function, C::Adjective, C::Noun},
        {C::Function, C::Noun, C::Verb, C::Adjective, C::Noun},
        {C::Noun, C::Noun, C::Verb},
    };
    const std::vector<WordClass> &pattern = random.pick(patterns);
    std::vector<int> words;
    for (std::size_t slot = 0; chars > 0; ++slot) {
        const WordClass cls = pattern[slot % pattern.size()];
        // A remainder of at most 7 is closed with one word if the vocabulary reaches that length;
        // a longer one that a single word could fill is closed only one time in five.
        if (chars <= m_vocabulary.longestWord() && (chars <= 7 || random.chance(20))) {
            const std::vector<int> &ofClass = m_vocabulary.wordsOf(cls, chars);
            words.push_back(
                random.pick(ofClass.empty() ? m_vocabulary.wordsOfLength(chars) : ofClass));
            break;
        }
        // A word, a blank, and at least one letter after it.
        const int longest = std::min(m_vocabulary.longestWord(), chars - 2);
        // Three draws in four favour lengths of 2 to 8; the rest use the whole range. The inner
        // minimums keep the bounds valid when little room is left: with 3 characters, longest is
        // 1.
        int length = random.chance(75) ? random.between(std::min(2, longest), std::min(8, longest))
                                       : random.between(1, longest);
        const std::vector<int> *ofClass = &m_vocabulary.wordsOf(cls, length);
        // Try other lengths to stay in the slot's word class, then give up the class rather than
        // the length.
        for (int attempt = 0; ofClass->empty() && attempt < 8; ++attempt) {
            length = random.between(1, longest);
            ofClass = &m_vocabulary.wordsOf(cls, length);
        }
        words.push_back(
            random.pick(ofClass->empty() ? m_vocabulary.wordsOfLength(length) : *ofClass));
        chars -= length + 1;
    }
    return words;
}

// `chars` covers the whole line. With 30 characters, an indent of 4, a pair of quotes and a mark
// leave 23 for the words. The thresholds see to it that each decoration leaves room for words.
VerseWriter::Line VerseWriter::line(int chars, int indent, Random &random) const
{
    // Repeated entries are weights: a comma comes three times in ten. Each mark must be one
    // character, because one is subtracted for it below.
    static const std::vector<std::string> marks = {",", ",", ",", ".", ".",
                                                   "!", "?", ";", ":", "…"};
    Line l;
    if (indent > 0 && chars >= indent + 6) {
        l.indent = indent;
        chars -= indent;
    }
    if (chars >= 12 && random.chance(5)) {
        const bool german = random.chance(30);
        l.open = german ? "»" : "„";
        l.close = german ? "«" : "”";
        chars -= 2;
    }
    if (chars >= 4 && random.chance(55)) {
        l.punctuation = random.pick(marks);
        chars -= 1;
    }
    l.words = fill(chars, random);
    return l;
}

void VerseWriter::placeSpecial(std::vector<Line> &lines, const std::string &word,
                               Random &random) const
{
    // The longest line of the poem takes the word, without decoration.
    Line *host = nullptr;
    int hostChars = 0;
    for (Line &l : lines) {
        if (l.stanzaBreak)
            continue;
        const int chars = utf8::length(render(l));
        // The strict comparison keeps the first of equally long lines.
        if (chars > hostChars) {
            host = &l;
            hostChars = chars;
        }
    }
    const int wordChars = utf8::length(word);
    if (host == nullptr || hostChars - host->indent < wordChars)
        throw std::runtime_error("no line is long enough for \"" + word + "\"");
    const int room = hostChars - host->indent;
    Line l;
    l.indent = host->indent;
    l.special = word;
    l.specialFirst = random.chance(50);
    // One spare character cannot hold a blank and a word, so a comma fills it. With more room, the
    // word, a blank and the filling add up again: 30 = 12 + 1 + 17.
    if (room == wordChars + 1)
        l.punctuation = ",";
    else if (room > wordChars)
        l.words = fill(room - wordChars - 1, random);
    *host = l;
}

void VerseWriter::adjustBytes(std::vector<Line> &lines, int delta, Random &random) const
{
    // Swap words for words of the same length with one accent more (or
    // less) until the size is right; the character count does not move.
    std::vector<std::pair<std::size_t, std::size_t>> slots;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t k = 0; k < lines[i].words.size(); ++k)
            slots.emplace_back(i, k);
    random.shuffle(slots);
    // Each word is visited once and moves the size by at most one byte, so the reachable
    // difference is limited by the number of words that have a suitable partner. The special word
    // is not among the slots and stays untouched.
    for (const auto &[i, k] : slots) {
        if (delta == 0)
            break;
        int &index = lines[i].words[k];
        const Word &w = m_vocabulary.word(index);
        const int step = delta > 0 ? 1 : -1;
        const std::vector<int> &others = m_vocabulary.wordsOfShape(w.chars, w.extraBytes() + step);
        if (others.empty())
            continue;
        index = random.pick(others);
        delta -= step;
    }
    if (delta != 0)
        throw std::runtime_error("cannot reach the byte size: " + std::to_string(delta)
                                 + " bytes off");
}

std::string VerseWriter::render(const Line &l) const
{
    if (l.stanzaBreak)
        return {};
    std::string text;
    // A no-break space counts as one character but two bytes.
    for (int i = 0; i < l.indent; ++i)
        text += utf8::kNoBreakSpace;
    text += l.open;
    std::vector<std::string> parts;
    for (const int w : l.words)
        parts.push_back(m_vocabulary.word(w).text);
    if (!l.special.empty())
        parts.insert(l.specialFirst ? parts.begin() : parts.end(), l.special);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += ' ';
        // Only the first part is capitalised, and that includes the special word when it stands
        // first.
        text += i == 0 ? utf8::capitaliseFirst(parts[i]) : parts[i];
    }
    text += l.close;
    text += l.punctuation;
    return text;
}

std::string VerseWriter::write(const PoemShape &shape) const
{
    Random random(shape.seed);
    const std::string eol = shape.crlf ? "\r\n" : "\n";
    const int e = static_cast<int>(eol.size());
    const bool dated = !shape.datum.empty();
    // "\r\n" counts as two characters. With "\n", a title of 12 and a date note of 10, 12 + 2 + 2
    // + 10 = 26 characters are fixed, and a poem of 200 leaves 174 for the body.
    const int fixed = utf8::length(shape.firstLine) + 2 * e
                      + (dated ? 2 * e + utf8::length(shape.datum) : 0);
    const int body = shape.length - fixed;
    if (body < 8)
        throw std::runtime_error("a poem of " + std::to_string(shape.length)
                                 + " characters has no room for its lines");

    static const std::vector<int> stanzaSizes = {0, 2, 3, 4, 4, 4, 5, 6, 8};
    int stanza = random.pick(stanzaSizes);
    int average = random.between(22, 40);
    int count = 0;
    if (shape.lineCount > 0) {
        // Title, empty line, the body, then an empty line and the date note.
        const int bodyLines = shape.lineCount - 2 - (dated ? 2 : 0);
        // Find a number of verse lines that, with its stanza breaks, fills bodyLines exactly. 14
        // is met by 12 lines in fours. 5 is not, as 4 lines give 4 and 5 lines give 6, so the next
        // size, fives, is used.
        for (const int s : {4, 5, 3, 6, 2}) {
            for (int m = bodyLines; m > 0 && count == 0; --m)
                if (m + stanzaBreaks(m, s) == bodyLines)
                    count = m, stanza = s;
            if (count > 0)
                break;
        }
        if (count == 0)
            throw std::runtime_error("no stanza layout gives " + std::to_string(shape.lineCount)
                                     + " lines");
    } else {
        const int perLine = average + e;
        // A stanza costs its lines plus one extra line end; body + e makes up for the last line
        // having none. With body 899, e 1, average 29 and fours, 900 * 4 / 121 gives 29 lines.
        count = stanza > 0 ? static_cast<int>((static_cast<long long>(body + e) * stanza)
                                              / (perLine * stanza + e))
                           : (body + e) / perLine;
        count = std::max(count, 1);
        if (count < 4)
            stanza = 0;
    }
    // Characters left for the lines themselves once the line ends and the empty lines between
    // stanzas are taken off.
    auto letters = [&](int lines) { return body - (lines - 1 + stanzaBreaks(lines, stanza)) * e; };
    // Only a freely chosen count may shrink to reach 6 characters a line; a requested line count
    // is kept.
    while (shape.lineCount == 0 && count > 1 && letters(count) < count * 6)
        --count;
    if (letters(count) < count)
        throw std::runtime_error("too many lines for " + std::to_string(shape.length)
                                 + " characters");
    // The mean is worked out anew from the final count, so lineLengths() has little left to
    // correct.
    const std::vector<int> lengths = lineLengths(letters(count), count, letters(count) / count,
                                                 random);

    // Indentation: none, every second line, or here and there.
    const int style = random.between(0, 9);
    const int indentWidth = random.between(2, 6);
    std::vector<Line> lines;
    for (int i = 0; i < count; ++i) {
        if (stanza > 0 && i > 0 && i % stanza == 0) {
            Line gap;
            gap.stanzaBreak = true;
            lines.push_back(gap);
        }
        const bool indented = (style >= 5 && style < 8 && i % 2 == 1)
                              || (style >= 8 && random.chance(15));
        lines.push_back(
            line(lengths[static_cast<std::size_t>(i)], indented ? indentWidth : 0, random));
    }
    // Must come before the byte adjustment, since replacing a line changes the byte size.
    if (!shape.mustContain.empty())
        placeSpecial(lines, shape.mustContain, random);

    // Puts line ends between lines and none after the last, the same count that `fixed` and
    // letters() assume.
    auto join = [&] {
        std::string text = shape.firstLine + eol + eol;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                text += eol;
            text += render(lines[i]);
        }
        if (dated)
            text += eol + eol + shape.datum;
        return text;
    };
    std::string text = join();
    // A byteCount of 0 sets no target. Otherwise the words are exchanged in place and the text is
    // joined again.
    if (shape.byteCount > 0 && static_cast<int>(text.size()) != shape.byteCount) {
        adjustBytes(lines, shape.byteCount - static_cast<int>(text.size()), random);
        text = join();
    }
    if (utf8::length(text) != shape.length)
        throw std::logic_error("poem came out " + std::to_string(utf8::length(text))
                               + " characters long instead of " + std::to_string(shape.length));
    return text;
}
