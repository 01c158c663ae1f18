/*
 * Plans 406 poems and has them written, with the same result on each run. One Random with a fixed
 * seed passes through all planning steps, so an added, removed or moved draw changes everything
 * planned after it. The steps fill one shape per row: lengths come first because line ends, notes
 * and titles depend on them or on the special rows they pick, and search words come last because
 * they look at titles and notes. The constructor then turns each shape into a text, and rows()
 * joins keys, titles, texts and notes, rewriting a single row when padding is asked for.
 */
#include "Collection.h"

#include "Utf8.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

constexpr std::uint64_t kSeed = 0x5A454C4D4F52ULL; // "ZELMOR"

// Lengths by rank, as (rank in 1/10000, characters): most poems are short
// lyrics, a few are long narrative poems.
constexpr int kKnots[][2] = {{0, 78},       {1000, 300},   {2500, 560},   {5000, 887},
                             {7500, 2200},  {9000, 7000},  {9500, 15000}, {9800, 33000},
                             {9950, 70000}, {10000, 95000}};

// Interpolates linearly between the two knots around the rank, so the knots must ascend in their
// first number. For 6250 the neighbours are 5000 and 7500, which gives 887 + 1313 * 1250 / 2500 =
// 1543. Ranks beyond the last knot get its length.
int lengthAtRank(int permyriad)
{
    for (std::size_t i = 1; i < std::size(kKnots); ++i) {
        const auto &lo = kKnots[i - 1];
        const auto &hi = kKnots[i];
        if (permyriad <= hi[0])
            return lo[1]
                   + static_cast<int>(static_cast<long long>(hi[1] - lo[1]) * (permyriad - lo[0])
                                      / (hi[0] - lo[0]));
    }
    return kKnots[std::size(kKnots) - 1][1];
}

// Year, Date and PlaceDate notes are built in parentheses and the two Bare kinds without. A Period
// is taken from the vocabulary as it stands.
enum class DateKind { Empty, Year, Date, PlaceDate, Period, BareYear, BarePlace };

// What a row's note will look like before its words are drawn. in1847 has an effect on the kinds
// Year, Date and PlaceDate.
struct DatePlan
{
    DateKind kind;
    bool in1847;
};

std::string anyYear(Random &random)
{
    // 1847 is placed by hand: only the planned rows may hold it.
    int year = 0;
    do
        year = random.between(1838, 1849);
    while (year == 1847);
    return std::to_string(year);
}

} // namespace

Collection::Collection(const Vocabulary &vocabulary)
    : m_vocabulary(vocabulary), m_writer(vocabulary), m_shapes(kRows), m_titles(kRows)
{
    Random random(kSeed);
    planLengths(random);
    planLineEnds(random);
    planDates(random);
    planTitles(random);
    planSearchWords(random);

    for (int i = 0; i < kRows; ++i) {
        PoemShape &s = m_shapes[static_cast<std::size_t>(i)];
        // The seed depends on the row's key alone, so it uses no draw from the shared Random.
        // Multiplying by an odd number modulo 2^64 maps different keys to different values, so no
        // two rows share a seed.
        s.seed = kSeed ^ (static_cast<std::uint64_t>(kFirstKey + i) * 0x9E3779B97F4A7C15ULL);
        // planTitles has already set a longer first line in 13 rows; the others open with their
        // title.
        if (s.firstLine.empty())
            s.firstLine = m_titles[static_cast<std::size_t>(i)];
    }
    // Beyond its length in characters, this row alone is also given a line count and a byte count
    // to meet.
    PoemShape &longest = m_shapes[static_cast<std::size_t>(m_longestRow)];
    longest.lineCount = kLongestLines;
    longest.byteCount = kLongestBytes;

    m_texts.reserve(kRows);
    for (const PoemShape &s : m_shapes)
        m_texts.push_back(m_writer.write(s));
}

// With padding 0 the texts written by the constructor are returned. Any other value lengthens or,
// if negative, shortens the one row set aside for it, from a copy of its shape, so the object
// stays unchanged and can be asked again.
std::vector<PoemRow> Collection::rows(int padding) const
{
    std::vector<PoemRow> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        PoemRow row{kFirstKey + i, m_titles[k], m_texts[k], m_shapes[k].datum};
        if (i == m_paddedRow && padding != 0) {
            PoemShape padded = m_shapes[k];
            padded.length += padding;
            // The padded poem has to stay well above the median and below the longest, or it would
            // shift those two figures. Starting from 60000, a padding from -55564 to 307652 is
            // accepted.
            if (padded.length <= 5 * kMedianChars || padded.length >= kLongestChars)
                throw std::runtime_error("padding of " + std::to_string(padding)
                                         + " characters is out of range");
            row.vers = m_writer.write(padded);
        }
        out.push_back(std::move(row));
    }
    return out;
}

void Collection::planLengths(Random &random)
{
    // By rank: the shortest, the ordinary ones with a median of exactly
    // 887 characters (ranks 202 and 203 of 0..405), the padded one, the longest.
    std::vector<int> lengths;
    // Yields 403 lengths; the shortest, the padded and the longest make it 406. The highest rank,
    // 403, maps to 9950 and thus to a base of 70000.
    for (int rank = 1; rank < kRows - 2; ++rank) {
        const int base = lengthAtRank(rank * 10000 / (kRows - 1));
        // Varies the length by up to 4 percent: 300 becomes something around 288 to 312. This can
        // upset the order, hence the sort afterwards.
        lengths.push_back(base + random.between(-base / 25, base / 25));
    }
    std::sort(lengths.begin(), lengths.end());
    lengths.insert(lengths.begin(), kShortestChars);
    // With 406 rows this is 202. The shortest must already be in front, as its insertion moves the
    // others up by one.
    const int mid = kRows / 2 - 1;
    lengths[mid] = kMedianChars;
    lengths[mid + 1] = kMedianChars;
    // Keeps everything below the middle at or under the median and, in the next loop, everything
    // above it at or over, so that the two fixed values really are the middle ones.
    for (int r = 1; r < mid; ++r)
        lengths[r] = std::clamp(lengths[r], kShortestChars, kMedianChars);
    for (int r = mid + 2; r < kRows - 2; ++r)
        lengths[r] = std::max(lengths[r], kMedianChars);
    lengths.push_back(60000); // the padded one, tuned later
    lengths.push_back(kLongestChars);

    std::vector<int> order(kRows);
    for (int i = 0; i < kRows; ++i)
        order[i] = i;
    // order maps a rank to a row, which scatters the lengths over the keys. Its first and last two
    // entries are remembered as the shortest, padded and longest rows.
    random.shuffle(order);
    for (int r = 0; r < kRows; ++r)
        m_shapes[static_cast<std::size_t>(order[r])].length = lengths[static_cast<std::size_t>(r)];
    m_shortestRow = order.front();
    m_paddedRow = order[kRows - 2];
    m_longestRow = order.back();
}

void Collection::planLineEnds(Random &random)
{
    // Eleven rows keep LF alone; the longest stays CR LF.
    std::vector<int> candidates;
    for (int i = 0; i < kRows; ++i)
        if (i != m_longestRow)
            candidates.push_back(i);
    random.shuffle(candidates);
    // Taking the front of a shuffled list gives eleven different rows without checking for
    // repeats.
    for (int k = 0; k < 11; ++k)
        m_shapes[static_cast<std::size_t>(candidates[k])].crlf = false;
}

void Collection::planDates(Random &random)
{
    // 30 empty, 186 "(YYYY)", 2 without parentheses, the rest dates, places
    // with dates, and periods in words. 13 of them hold 1847.
    std::vector<DatePlan> plans;
    auto add = [&](DateKind kind, int count, bool in1847) {
        for (int i = 0; i < count; ++i)
            plans.push_back({kind, in1847});
    };
    add(DateKind::Empty, 30, false);
    add(DateKind::Year, 181, false);
    add(DateKind::Year, 5, true);
    add(DateKind::Date, 75, false);
    add(DateKind::Date, 5, true);
    add(DateKind::PlaceDate, 67, false);
    add(DateKind::PlaceDate, 3, true);
    add(DateKind::Period, 38, false);
    add(DateKind::BareYear, 1, false);
    add(DateKind::BarePlace, 1, false);
    // The counts above must add up to 406, and those marked for 1847 to 5 + 5 + 3 = 13. Changing
    // one count means adjusting another.
    if (static_cast<int>(plans.size()) != kRows)
        throw std::logic_error("date plan does not cover every row");
    random.shuffle(plans);

    // Short poems get a short note or none, so that their lines have room.
    for (int i = 0; i < kRows; ++i) {
        DatePlan &p = plans[static_cast<std::size_t>(i)];
        // Rows of 200 characters or more, and short ones with an empty or plain year note, keep
        // their plan.
        if (m_shapes[static_cast<std::size_t>(i)].length >= 200 || p.kind == DateKind::Empty
            || (p.kind == DateKind::Year && !p.in1847))
            continue;
        for (int j = 0; j < kRows; ++j) {
            DatePlan &q = plans[static_cast<std::size_t>(j)];
            if (m_shapes[static_cast<std::size_t>(j)].length >= 200 && q.kind == DateKind::Year
                && !q.in1847) {
                // Swapping leaves the number of each kind as planned. The longer row no longer has
                // a plain year afterwards, so it is not chosen again for another short row.
                std::swap(p, q);
                break;
            }
        }
    }

    bool longestNoteMade = false;
    for (int i = 0; i < kRows; ++i) {
        const DatePlan &p = plans[static_cast<std::size_t>(i)];
        auto year = [&] { return p.in1847 ? std::string("1847") : anyYear(random); };
        auto date = [&] {
            // Days stop at 28 so that the date exists in every month, February included.
            return year() + ". " + random.pick(m_vocabulary.monthAbbreviations()) + " "
                   + std::to_string(random.between(1, 28));
        };
        std::string note;
        switch (p.kind) {
        case DateKind::Empty:
            break;
        case DateKind::Year:
            note = "(" + year() + ")";
            break;
        case DateKind::Date:
            note = "(" + date() + ")";
            break;
        case DateKind::PlaceDate:
            // One note reaches the widest of the collection, 32 characters.
            do {
                // Draws again while the note is over 32 characters, and until one of exactly 32
                // exists also while a note without 1847 is any shorter. The places and months must
                // therefore allow a note of that width, or the loop would not end.
                const std::string place = random.pick(m_vocabulary.places());
                note = "(" + place + ", " + (random.chance(20) ? year() : date()) + ")";
            } while (utf8::length(note) > 32
                     || (!longestNoteMade && !p.in1847 && utf8::length(note) != 32));
            longestNoteMade = longestNoteMade || utf8::length(note) == 32;
            break;
        case DateKind::Period:
            note = random.pick(m_vocabulary.periods());
            break;
        case DateKind::BareYear:
            note = anyYear(random);
            break;
        case DateKind::BarePlace:
            note = random.pick(m_vocabulary.places());
            break;
        }
        m_shapes[static_cast<std::size_t>(i)].datum = note;
    }
}

// Draws from ten patterns until a title fits the length and is new, then records it so that it
// cannot come up again. A longest too small for the vocabulary ends in an exception after 100,000
// attempts.
std::string Collection::newTitle(Random &random, int longest)
{
    auto noun = [&] { return random.pick(m_vocabulary.titleNouns()); };
    auto adjective = [&] { return random.pick(m_vocabulary.titleAdjectives()); };
    // Hungarian uses "az" before a vowel and "a" otherwise. The first character is decoded because
    // accented vowels take two bytes, and the list is in lower case, so this has to happen before
    // the title is converted to capitals.
    auto withArticle = [](const std::string &phrase) {
        static const std::string vowels = "aáeéiíoóöőuúüű";
        const std::string first = utf8::encode(utf8::decode(phrase).substr(0, 1));
        return (vowels.find(first) != std::string::npos ? "az " : "a ") + phrase;
    };
    for (int attempt = 0; attempt < 100000; ++attempt) {
        std::string t;
        switch (random.between(0, 9)) {
        case 0:
            t = noun();
            break;
        case 1:
            t = withArticle(noun());
            break;
        case 2:
            t = adjective() + " " + noun();
            break;
        case 3:
            t = withArticle(adjective() + " " + noun());
            break;
        case 4:
            t = noun() + " és " + noun();
            break;
        case 5:
            t = withArticle(noun()) + " és " + withArticle(noun());
            break;
        case 6:
            t = "egy " + adjective() + " " + noun();
            break;
        case 7:
            t = noun() + ", " + noun();
            break;
        case 8:
            t = adjective() + " " + noun() + "!";
            break;
        default:
            t = withArticle(adjective() + " " + noun()) + " és "
                + withArticle(adjective() + " " + noun());
            break;
        }
        t = utf8::toUpper(t);
        const int chars = utf8::length(t);
        if (chars < 3 || chars > longest
            || std::find(m_usedTitles.begin(), m_usedTitles.end(), t) != m_usedTitles.end())
            continue;
        m_usedTitles.push_back(t);
        return t;
    }
    throw std::runtime_error("ran out of titles");
}

// Gives the rows still free and long enough, in ascending order. The result can be empty, so
// callers need a minimum that enough rows meet.
std::vector<int> Collection::rowsWhere(const std::vector<bool> &taken, int minimumLength) const
{
    std::vector<int> rows;
    for (int i = 0; i < kRows; ++i)
        if (!taken[static_cast<std::size_t>(i)]
            && m_shapes[static_cast<std::size_t>(i)].length >= minimumLength)
            rows.push_back(i);
    return rows;
}

// Hands out the titles with special demands first, while there is still a choice of rows, and
// fills the remaining rows with unique ones. give() marks a row as titled so that it is not picked
// twice.
void Collection::planTitles(Random &random)
{
    std::vector<bool> titled(kRows, false);
    auto give = [&](int row, const std::string &title) {
        m_titles[static_cast<std::size_t>(row)] = title;
        titled[static_cast<std::size_t>(row)] = true;
    };
    auto anyRow = [&](int minimumLength) {
        const std::vector<int> rows = rowsWhere(titled, minimumLength);
        return random.pick(rows);
    };

    // The one title holding the bee word in capitals; it is searched for.
    give(anyRow(400), "A MÉH");
    // Titles written by hand must be recorded too, or newTitle could produce the same one for
    // another row.
    m_usedTitles.push_back("A MÉH");

    // The widest title, 35 characters.
    std::string widest;
    // Titles drawn and dropped here stay recorded as used and will not appear later.
    do
        widest = newTitle(random, 35);
    while (utf8::length(widest) != 35);
    give(anyRow(400), widest);

    // Five titles that occur more than once; "DAL" is also the shortest.
    std::vector<std::pair<std::string, int>> repeated = {{"DAL", 3}};
    m_usedTitles.push_back("DAL");
    // Together with "DAL" these make five repeated titles on 3 + 4 * 2 = 11 rows.
    for (int i = 0; i < 4; ++i)
        repeated.emplace_back(newTitle(random, 20), 2);
    for (const auto &[title, times] : repeated)
        for (int k = 0; k < times; ++k)
            give(anyRow(0), title);

    // The shortest poem gets a short title so that it keeps a few lines.
    if (!titled[static_cast<std::size_t>(m_shortestRow)])
        give(m_shortestRow, newTitle(random, 12));
    for (int i = 0; i < kRows; ++i)
        if (!titled[static_cast<std::size_t>(i)])
            give(i, newTitle(random, m_shapes[static_cast<std::size_t>(i)].length < 300 ? 20 : 35));

    // In 13 rows the text's first line says more than the stored title.
    std::vector<int> rows;
    for (int i = 0; i < kRows; ++i)
        if (m_titles[static_cast<std::size_t>(i)] != "A MÉH"
            && m_shapes[static_cast<std::size_t>(i)].length >= 200)
            rows.push_back(i);
    random.shuffle(rows);
    // The stored title stays as it is and the text alone gets the longer opening. The bee poem is
    // excluded above, and rows under 200 characters are left out to keep room for verse.
    for (int k = 0; k < 13; ++k) {
        const auto row = static_cast<std::size_t>(rows[static_cast<std::size_t>(k)]);
        m_shapes[row].firstLine = m_titles[row] + " " + random.pick(m_vocabulary.subtitles());
    }
}

// Each shape has room for one required word, so the bee rows and the 1847 rows must not overlap.
// Both groups are taken from one shuffled list with a shared position. The longest and the padded
// row are kept out of that list.
void Collection::planSearchWords(Random &random)
{
    std::vector<bool> taken(kRows, false);
    taken[static_cast<std::size_t>(m_longestRow)] = true;
    taken[static_cast<std::size_t>(m_paddedRow)] = true;

    // 23 rows mention bees in their verse, the "A MÉH" poem among them.
    int bees = 0;
    for (int i = 0; i < kRows; ++i)
        if (m_titles[static_cast<std::size_t>(i)] == "A MÉH") {
            m_shapes[static_cast<std::size_t>(i)].mustContain = "méhek";
            taken[static_cast<std::size_t>(i)] = true;
            ++bees;
        }
    std::vector<int> rows = rowsWhere(taken, 300);
    random.shuffle(rows);
    std::size_t next = 0;
    for (; bees < 23; ++bees, ++next) {
        // at() throws if the list runs out, instead of reading past its end.
        const auto row = static_cast<std::size_t>(rows.at(next));
        m_shapes[row].mustContain = random.pick(m_vocabulary.beeWords());
        taken[row] = true;
    }

    // 4 rows name the year 1847 in their verse only.
    for (int placed = 0; placed < 4; ++next) {
        const auto row = static_cast<std::size_t>(rows.at(next));
        // A row whose note already names the year would not count as verse only. continue still
        // advances next but leaves placed alone, so four suitable rows are found.
        if (m_shapes[row].datum.find("1847") != std::string::npos)
            continue;
        m_shapes[row].mustContain = random.chance(50) ? "1847-ben" : "1847";
        taken[row] = true;
        ++placed;
    }
}
