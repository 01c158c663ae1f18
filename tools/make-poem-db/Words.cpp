/*
 * Holds the raw word lists and turns them into lookup tables once, when a Vocabulary is
 * constructed. The four verse lists go through one path that drops repeats, measures each word in
 * characters and bytes, and files its index under three keys: length, class with length, and
 * length with extra bytes. The bee words and the title, place and date lists are copied as they
 * stand. Two checks then run over the result and throw std::logic_error, so a bad edit to a list
 * shows up at start-up. Afterwards the object is only read, and lookups hand out references to its
 * own index lists.
 */
#include "Words.h"

#include "Utf8.h"

#include <set>
#include <stdexcept>

namespace {

// The verse vocabulary by word class, ordinary Hungarian words put to
// invented use. "’s" is the old poetic "and", written with a typographic
// apostrophe as the collection requires. The lists are packed as prose is,
// not laid out in columns.
// clang-format off
const char* const kFunctionWords[] = {
    "a", "s", "ó", "ő", "az", "és", "de", "ha", "ki", "mi", "ne", "is", "ez", "én", "te", "ti", "ím",
    "’s", "hol", "már", "még", "nem", "mit", "azt", "ezt", "egy", "két", "sok", "száz", "ezer", "ott",
    "itt", "úgy", "így", "oh", "jaj", "hová", "mikor", "most", "majd", "soha", "mindig", "minden",
    "semmi", "csak", "mint", "hogy", "akár", "talán", "alig", "lenn", "fenn", "messze", "közel",
    "csendben", "halkan", "lassan", "egykor", "valaha", "immár", "mégis", "azért", "mialatt",
};

const char* const kNouns[] = {
    "ég", "éj", "kő", "tó", "hó", "ős", "út", "íz", "ár", "ér", "fű", "nap", "dal", "hit", "bor", "víz",
    "tűz", "szó", "kéz", "fej", "vér", "sír", "rét", "kút", "ősz", "tél", "hab", "lomb", "nyíl", "ág",
    "hon", "hold", "szív", "ének", "lant", "csók", "szél", "nyár", "kert", "fény", "álom", "haza",
    "idő", "élet", "föld", "erdő", "szem", "arca", "haja", "part", "hegy", "domb", "sugár", "eső",
    "felhő", "virág", "mező", "éjjel", "este", "rózsa", "madár", "fecske", "galamb", "holló", "ajak",
    "arc", "kard", "nép", "rab", "lánc", "óra", "ház", "láng", "hamu", "füst", "kapu", "ablak", "falu",
    "város", "kenyér", "búza", "szőlő", "gyöngy", "kincs", "dér", "köd", "harmat", "lélek", "csillag",
    "hajnal", "alkony", "reggel", "tavasz", "vihar", "liliom", "ibolya", "tulipán", "nyírfa", "fűzfa",
    "patak", "folyó", "tenger", "hullám", "bérc", "völgy", "puszta", "délibáb", "pacsirta",
    "csalogány", "gólya", "paripa", "nyáj", "pásztor", "juhász", "leány", "lányka", "legény", "anya",
    "apa", "testvér", "barát", "kedves", "szerelem", "szerelmem", "bánat", "öröm", "remény", "emlék",
    "nóta", "húr", "hegedű", "furulya", "könny", "mosoly", "sóhaj", "homlok", "zászló", "nemzet",
    "szabadság", "börtön", "király", "torony", "harang", "templom", "kereszt", "fejfa", "temető",
    "halál", "pillanat", "ösvény", "vándor", "kunyhó", "tűzhely", "parázs", "malom", "csárda",
    "pohár", "kalász", "aratás", "szüret", "árnyék", "tükör", "korona", "bölcső", "koszorú", "fátyol",
    "menyasszony", "vőlegény", "lakodalom", "hazám", "anyám", "rónaság", "forrás", "szivárvány",
    "napsugár", "holdsugár", "csillagfény", "esthajnal", "hajnalcsillag", "tavaszelő", "kalitka",
    "szárny", "fészek", "levél", "gyökér", "kéve", "asztag", "csengő", "szekér", "kocsi", "ostor",
    "boldogtalanság", "hajnalhasadás", "szivárványszín", "tündérkertben", "csalogánydal",
    "vándormadarak", "rózsabokornál", "őszutóján", "napnyugtakor", "harangszóra", "szerelmesem",
    "messzeségben", "holdvilágnál", "pacsirtaszó", "szívdobbanás", "sírhalomra", "fénysugárban",
    "rónaságon", "szabadságért", "hazájáért", "reménysugár", "emlékeimben", "álmaimban",
    "könnyeimmel", "virágkehely", "tündérország", "hegytetőn", "völgyeinkben", "jegenyesor",
    "nádasok", "fűzfaágon", "harmatcsepp", "gyöngyvirág", "őszirózsa", "szélvész", "pusztaságon",
    "szerelmünk", "csókjaidat", "leányszívek", "rózsaszirom", "hajnalpírban", "emlékezetem",
    "szabadságunk", "mosolygásodat", "álmodozásaim",
};

const char* const kAdjectives[] = {
    "jó", "vén", "bús", "hűs", "kis", "vad", "hű", "szép", "kék", "zöld", "mély", "néma", "régi", "új",
    "ifjú", "édes", "vidám", "forró", "tiszta", "szent", "árva", "lágy", "szőke", "barna", "fehér",
    "fekete", "piros", "arany", "ezüst", "halvány", "csendes", "magas", "távol", "keserű", "hideg",
    "meleg", "szabad", "boldog", "szegény", "gazdag", "büszke", "örök", "rövid", "hosszú", "sötét",
    "világos", "szelíd", "titkos", "bánatos", "ragyogó", "hervadó", "virágzó", "zengő", "susogó",
    "álmatlan", "végtelen", "csillagos", "holdvilágos", "harmatos", "ködös", "borús", "derült",
    "kietlen", "elhagyott", "elfeledett", "bujdosó", "árnyas", "zsenge", "csillagfényes",
    "ezüstsugarú", "búzavirágos", "délibábos", "kökényszemű", "ibolyaszín", "csillagvirágos",
    "tavaszébresztő", "elhervadóban", "elhagyatottan", "végtelenségig",
};

// Added last of the four classes, so a form that already stands in an earlier list stays out of
// the verbs.
const char* const kVerbs[] = {
    "öl", "ül", "hív", "néz", "fut", "lép", "kel", "kél", "ring", "int", "vár", "zúg", "susog",
    "sóhajt", "dalol", "zokog", "virraszt", "álmodik", "álmodom", "várlak", "várok", "jön", "megy",
    "száll", "szállnak", "hull", "hullnak", "nyílik", "hervad", "borong", "mereng", "csendül",
    "alszik", "ébred", "suhan", "lobog", "remeg", "kacag", "szeret", "szeretlek", "feledem",
    "kiált", "dobog", "dereng", "villan", "fénylik", "fakad", "lengedez", "zendül", "rezdül",
    "ringat", "pihen", "nyugszik", "elmúlik", "elhervad", "eltűnik", "visszatér", "muzsikál",
    "tündököl", "szikrázik", "csillámlik", "ragyog", "ragyognak", "zúgnak", "jőnek", "visszhangzanak",
};

// The one list that skips the guard in the constructor, since its entries must contain what the
// guard rejects. They never enter m_words, so no lookup by length, class or shape can return one.
const char* const kBeeWords[] = {"méh", "méhek", "méhecske", "méhkas", "méhraj", "méhes", "méhzümmögés"};

// Copied whole, outside the duplicate check, so a noun such as "dal" may stand both here and in
// kNouns. Lengths are free too: the check for gaps looks at verse words alone.
const char* const kTitleNouns[] = {
    "dal", "ének", "óda", "elégia", "levél", "este", "reggel", "hajnal", "alkony", "éj", "tavasz",
    "nyár", "ősz", "tél", "szél", "vihar", "felhő", "eső", "hó", "virág", "rózsa", "liliom", "ibolya",
    "erdő", "mező", "rét", "patak", "folyó", "tenger", "hullám", "hegy", "völgy", "puszta", "délibáb",
    "madár", "fecske", "pacsirta", "csalogány", "galamb", "sas", "holló", "gólya", "paripa",
    "pásztor", "juhász", "leány", "legény", "anyám", "apám", "barátom", "kedvesem", "szerelem",
    "bánat", "öröm", "remény", "emlék", "álom", "lant", "hegedű", "furulya", "könny", "mosoly",
    "sóhaj", "csók", "zászló", "haza", "nemzet", "nép", "szabadság", "börtön", "király", "vár",
    "torony", "harang", "templom", "kereszt", "sír", "temető", "halál", "élet", "idő", "vándor",
    "kunyhó", "tűzhely", "láng", "kapu", "ablak", "kert", "kút", "malom", "falu", "város", "csárda",
    "bor", "pohár", "kenyér", "búza", "szüret", "szőlő", "árnyék", "tükör", "gyöngy", "korona",
    "bölcső", "koszorú", "fátyol", "menyasszony", "lakodalom", "rónaság", "forrás", "szivárvány",
    "napsugár", "hold", "csillag", "nap", "föld", "ég", "szív", "lélek", "út", "fa", "nyírfa",
};

const char* const kTitleAdjectives[] = {
    "szép", "szőke", "barna", "fehér", "fekete", "piros", "zöld", "kék", "arany", "ezüst", "halvány",
    "csendes", "néma", "mély", "magas", "távoli", "régi", "új", "ifjú", "vén", "bús", "vidám",
    "édes", "keserű", "hideg", "meleg", "forró", "tiszta", "szent", "szabad", "árva", "boldog",
    "szegény", "büszke", "hű", "örök", "rövid", "hosszú", "sötét", "lágy", "vad", "szelíd",
    "titkos", "bánatos", "ragyogó", "hervadó", "virágzó", "zengő", "álmatlan", "végtelen",
    "csillagos", "harmatos", "ködös", "borús", "derült", "kietlen", "elhagyott", "utolsó", "első",
    "őszi", "téli", "tavaszi", "nyári", "éji", "esti", "hajnali", "falusi", "pusztai", "bujdosó",
};

// Written in capitals already, unlike the title lists, and each entry brings its own parentheses
// or dash.
const char* const kSubtitles[] = {
    "(TÖREDÉK)", "(RÉGI DAL)", "(ELSŐ ÉNEK)", "(MÁSODIK ÉNEK)", "– EGY BARÁTOMHOZ", "(NÉPDAL)",
    "– ESTI HANGULAT", "(VÁZLAT)", "(KÉSŐBBI FORMÁJA)", "– EMLÉKÜL", "(ÁTDOLGOZÁS)",
    "– ANYÁMNAK", "(BEFEJEZETLEN)",
};

const char* const kPlaces[] = {
    "Pest", "Buda", "Debrecen", "Kecskemét", "Szalonta", "Dömsöd", "Koltó", "Erdőd", "Szatmár",
    "Eperjes", "Pápa", "Selmec", "Mezőberény", "Nagybánya", "Szeged", "Arad", "Kolozsvár", "Várad",
    "Gödöllő", "Tokaj", "Szalkszentmárton", "Félegyháza", "Kiskunság", "Aszód", "Sárszentlőrinc",
};

// In calendar order, so month n stands at index n - 1, with the full stop as part of the text.
const char* const kMonths[] = {"jan.", "febr.", "márc.", "ápr.", "máj.", "jún.",
                               "júl.", "aug.", "szept.", "okt.", "nov.", "dec."};

// Periods have to be put in words: a year in figures would make the guard throw.
const char* const kPeriods[] = {
    "(Az utolsó évekből)", "(Ifjúkori versek)", "(Régi füzetből)", "(Vándorlás idején)",
    "(Pesti napokból)", "(Töredék)", "(Kiadatlan)", "(Tavaszi napokból)", "(Katonáskodás idején)",
    "(Színészévekből)", "(Az első füzetből)", "(Diákkorából)", "(Egy téli estén)",
    "(Betegsége idején)", "(A forradalom napjaiban)",
};
// clang-format on

template <std::size_t N> std::vector<std::string> toVector(const char *const (&items)[N])
{
    // Taking the array by reference lets N be deduced, so the count follows the list when entries
    // are added. A plain pointer would lose it.
    return std::vector<std::string>(items, items + N);
}

bool mentionsBee(const std::string &text)
{
    // Upper-casing first makes the match ignore case, so the capitals of kSubtitles are covered as
    // well as lower-case words. The letters count anywhere in the text, also inside a longer word.
    return utf8::toUpper(text).find("MÉH") != std::string::npos;
}

} // namespace

Vocabulary::Vocabulary()
    : m_beeWords(toVector(kBeeWords)), m_titleNouns(toVector(kTitleNouns)),
      m_titleAdjectives(toVector(kTitleAdjectives)), m_subtitles(toVector(kSubtitles)),
      m_places(toVector(kPlaces)), m_months(toVector(kMonths)), m_periods(toVector(kPeriods))
{
    // A word listed in two classes keeps the first; the order stays fixed.
    std::set<std::string> seen;
    // A generic lambda because each list is an array type of its own size; the reference keeps
    // that size, which the range-for needs.
    auto addClass = [&](WordClass cls, const auto &texts) {
        for (const char *text : texts) {
            // Skipping before anything is filed keeps a repeated word from getting two indexes,
            // and so from standing twice in one length list.
            if (!seen.insert(text).second)
                continue;
            // Characters and bytes differ for accented letters: "két" has 3 characters and 4
            // bytes, so extraBytes() is 1, while "sok" has 3 and 3, giving 0.
            Word w{text, utf8::length(text), static_cast<int>(std::string(text).size()), cls};
            // The size before the push is the position the word is about to take. Indexes stay
            // valid while m_words grows, where pointers into it would not.
            const int index = static_cast<int>(m_words.size());
            m_byLength[w.chars].push_back(index);
            m_byClassLength[{cls, w.chars}].push_back(index);
            // Words under different keys of equal length can replace each other to change a text's
            // byte size but not its character count: "sok" for "két" saves one byte.
            m_byShape[{w.chars, w.extraBytes()}].push_back(index);
            m_longest = std::max(m_longest, w.chars);
            // Has to come last, as the move may leave w without its text.
            m_words.push_back(std::move(w));
        }
    };
    // The order of these calls, and of the entries in each list, fixes every word's index.
    // Reordering them changes which word a given index means.
    addClass(WordClass::Function, kFunctionWords);
    addClass(WordClass::Noun, kNouns);
    addClass(WordClass::Adjective, kAdjectives);
    addClass(WordClass::Verb, kVerbs);
    // Backs the promise that wordsOfLength() makes, whose at() would throw for a missing length.
    // With a longest word of 14 characters, adding one of 16 also calls for one of 15. Reading
    // through operator[] creates an empty entry for a gap, which is then reported.
    for (int n = 1; n <= m_longest; ++n)
        if (m_byLength[n].empty())
            throw std::logic_error("word list has no word of " + std::to_string(n) + " letters");

    // The lists must not bring in what the generator places by hand.
    auto guard = [](const std::vector<std::string> &list) {
        // The rejected characters are all ASCII, so this byte search cannot hit the middle of an
        // accented letter. The typographic apostrophe of "’s" passes; a straight one would throw.
        // In main the exception ends the run with status 1 before any poem file is written.
        for (const std::string &s : list)
            if (mentionsBee(s) || s.find_first_of("0123456789'\"%") != std::string::npos)
                throw std::logic_error("word list entry \"" + s
                                       + "\" would disturb the search figures");
    };
    // The guard takes plain strings, so the texts are copied out of the Word records for this
    // check alone.
    std::vector<std::string> verse;
    for (const Word &w : m_words)
        verse.push_back(w.text);
    guard(verse);
    guard(m_titleNouns);
    guard(m_titleAdjectives);
    guard(m_subtitles);
    guard(m_places);
    guard(m_months);
    guard(m_periods);
}

// The reference points into this object and is valid as long as it lives. Callers must test for
// empty before picking: (1, 0) gives "a" and "s", (1, 1) gives "ó" and "ő", and (1, 2) gives
// nothing.
const std::vector<int> &Vocabulary::wordsOfShape(int chars, int extraBytes) const
{
    // find() rather than operator[], which would insert an entry and cannot be used in a const
    // method.
    const auto it = m_byShape.find({chars, extraBytes});
    return it == m_byShape.end() ? m_none : it->second;
}

// A length that exists overall may be missing from a class: there are one-character function words
// but no such verb, so (Verb, 1) comes back empty.
const std::vector<int> &Vocabulary::wordsOf(WordClass cls, int chars) const
{
    const auto it = m_byClassLength.find({cls, chars});
    return it == m_byClassLength.end() ? m_none : it->second;
}
