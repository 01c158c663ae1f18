#include "Words.h"

#include "Utf8.h"

#include <set>
#include <stdexcept>

namespace {

// Function words, nouns, verbs and adjectives of the verse, all invented use
// of ordinary Hungarian vocabulary. "’s" is the old poetic "and", written with
// a typographic apostrophe as the collection requires.
const char* const kVerseWords[] = {
    // 1-2 letters
    "a", "s", "ó", "ő", "az", "és", "de", "ha", "ki", "mi", "ne", "is", "ég", "éj", "ez", "én", "te",
    "ti", "ím", "jó", "kő", "tó", "hó", "ős", "út", "íz", "ár", "ér", "öl", "ül", "fű", "ő", "’s", "ó",
    // 3 letters
    "nap", "dal", "hit", "bor", "víz", "tűz", "szó", "kéz", "fej", "vér", "sír", "rét", "kút", "hív",
    "néz", "fut", "lép", "hol", "már", "még", "nem", "mit", "azt", "ezt", "egy", "két", "sok", "kis",
    "vén", "bús", "hűs", "ősz", "tél", "hab", "lomb", "nyíl", "ág", "vad", "hű", "ott", "itt", "úgy",
    "így", "oh", "jaj", "kel", "kél", "ring", "int", "szép", "kék", "vár", "száz", "ezer", "hon",
    // 4 letters
    "hold", "szív", "ének", "lant", "csók", "szél", "nyár", "kert", "fény", "álom", "haza", "idő",
    "élet", "föld", "erdő", "szem", "arca", "haja", "zöld", "égen", "part", "hegy", "domb", "sugár",
    "eső", "felhő", "virág", "mező", "éjjel", "este", "rózsa", "madár", "fecske", "galamb", "holló",
    "ajak", "arc", "kard", "nép", "rab", "lánc", "sír", "óra", "ház", "láng", "hamu", "füst", "kapu",
    "ablak", "falu", "város", "kenyér", "búza", "szőlő", "gyöngy", "kincs", "dér", "köd", "harmat",
    "mély", "néma", "régi", "új", "ifjú", "édes", "vidám", "forró", "tiszta", "szent", "árva", "lágy",
    "hová", "mikor", "most", "majd", "soha", "mindig", "minden", "semmi", "csak", "mint", "hogy",
    "akár", "talán", "alig", "lenn", "fenn", "messze", "közel", "csendben", "halkan", "lassan",
    "zúg", "susog", "sóhajt", "dalol", "zokog", "virraszt", "álmodik", "álmodom", "várlak", "várok",
    "jön", "megy", "száll", "szállnak", "hull", "hullnak", "nyílik", "hervad", "borong", "mereng",
    "csendül", "alszik", "ébred", "suhan", "lobog", "remeg", "kacag", "szeret", "szeretlek",
    "feledem", "kiált", "dobog", "dereng", "villan", "fénylik", "fakad", "lengedez", "zendül",
    "rezdül", "ringat", "pihen", "nyugszik", "elmúlik", "elhervad", "eltűnik", "visszatér",
    "muzsikál", "tündököl", "szikrázik", "csillámlik", "ragyog", "ragyognak", "zúgnak", "jőnek",
    // nouns
    "lélek", "csillag", "hajnal", "alkony", "reggel", "tavasz", "vihar", "liliom", "ibolya",
    "tulipán", "nyírfa", "fűzfa", "patak", "folyó", "tenger", "hullám", "bérc", "völgy", "puszta",
    "délibáb", "pacsirta", "csalogány", "gólya", "paripa", "nyáj", "pásztor", "juhász", "leány",
    "lányka", "legény", "anya", "apa", "testvér", "barát", "kedves", "szerelem", "szerelmem",
    "bánat", "öröm", "remény", "emlék", "nóta", "húr", "hegedű", "furulya", "könny", "mosoly",
    "sóhaj", "homlok", "zászló", "nemzet", "szabadság", "lánc", "börtön", "király", "torony",
    "harang", "templom", "kereszt", "fejfa", "temető", "halál", "pillanat", "ösvény", "vándor",
    "kunyhó", "tűzhely", "parázs", "malom", "csárda", "pohár", "kalász", "aratás", "szüret",
    "árnyék", "tükör", "korona", "bölcső", "koszorú", "fátyol", "menyasszony", "vőlegény",
    "lakodalom", "hazám", "anyám", "rónaság", "forrás", "szivárvány", "napsugár", "holdsugár",
    "csillagfény", "esthajnal", "hajnalcsillag", "tavaszelő", "mező", "kalitka", "szárny",
    "fészek", "levél", "ág", "gyökér", "kéve", "asztag", "csengő", "szekér", "kocsi", "ostor",
    // adjectives
    "szőke", "barna", "fehér", "fekete", "piros", "arany", "ezüst", "halvány", "csendes", "magas",
    "távol", "keserű", "hideg", "meleg", "szabad", "boldog", "szegény", "gazdag", "büszke", "örök",
    "rövid", "hosszú", "sötét", "világos", "szelíd", "titkos", "bánatos", "ragyogó", "hervadó",
    "virágzó", "zengő", "susogó", "álmatlan", "végtelen", "csillagos", "holdvilágos", "harmatos",
    "ködös", "borús", "derült", "kietlen", "elhagyott", "elfeledett", "bujdosó", "árnyas", "zsenge",
    // long words
    "csillagfényes", "elhagyatottan", "szabadságunk", "emlékezetem", "boldogtalanság",
    "mosolygásodat", "álmodozásaim", "hajnalhasadás", "szivárványszín", "elhervadóban",
    "tündérkertben", "csalogánydal", "végtelenségig", "vándormadarak", "csillagvirágos",
    "visszhangzanak", "ezüstsugarú", "rózsabokornál", "tavaszébresztő", "őszutóján",
    "napnyugtakor", "harangszóra", "búzavirágos", "szerelmesem", "messzeségben", "holdvilágnál",
    "pacsirtaszó", "délibábos", "szívdobbanás", "sírhalomra", "fénysugárban", "rónaságon",
    "szabadságért", "hazájáért", "reménysugár", "emlékeimben", "álmaimban", "könnyeimmel",
    "virágkehely", "kökényszemű", "tündérország", "hegytetőn", "völgyeinkben", "jegenyesor",
    "nádasok", "fűzfaágon", "harmatcsepp", "gyöngyvirág", "ibolyaszín", "őszirózsa", "szélvész",
    "pusztaságon", "szerelmünk", "csókjaidat", "leányszívek", "rózsaszirom", "hajnalpírban",
};

const char* const kBeeWords[] = {"méh", "méhek", "méhecske", "méhkas", "méhraj", "méhes", "méhzümmögés"};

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

const char* const kMonths[] = {"jan.", "febr.", "márc.", "ápr.", "máj.", "jún.",
                               "júl.", "aug.", "szept.", "okt.", "nov.", "dec."};

const char* const kPeriods[] = {
    "(Az utolsó évekből)", "(Ifjúkori versek)", "(Régi füzetből)", "(Vándorlás idején)",
    "(Pesti napokból)", "(Töredék)", "(Kiadatlan)", "(Tavaszi napokból)", "(Katonáskodás idején)",
    "(Színészévekből)", "(Az első füzetből)", "(Diákkorából)", "(Egy téli estén)",
    "(Betegsége idején)", "(A forradalom napjaiban)",
};

template <std::size_t N> std::vector<std::string> toVector(const char* const (&items)[N])
{
    return std::vector<std::string>(items, items + N);
}

bool mentionsBee(const std::string& text)
{
    return utf8::toUpper(text).find("MÉH") != std::string::npos;
}

} // namespace

Vocabulary::Vocabulary()
    : m_beeWords(toVector(kBeeWords))
    , m_titleNouns(toVector(kTitleNouns))
    , m_titleAdjectives(toVector(kTitleAdjectives))
    , m_subtitles(toVector(kSubtitles))
    , m_places(toVector(kPlaces))
    , m_months(toVector(kMonths))
    , m_periods(toVector(kPeriods))
{
    // Duplicates in the source list are dropped so that every word has the
    // same chance; the set keeps the order fixed.
    std::set<std::string> seen;
    for (const char* text : kVerseWords) {
        if (!seen.insert(text).second)
            continue;
        Word w{text, utf8::length(text), static_cast<int>(std::string(text).size())};
        const int index = static_cast<int>(m_words.size());
        m_byLength[w.chars].push_back(index);
        m_byShape[{w.chars, w.extraBytes()}].push_back(index);
        m_longest = std::max(m_longest, w.chars);
        m_words.push_back(std::move(w));
    }
    for (int n = 1; n <= m_longest; ++n)
        if (m_byLength[n].empty())
            throw std::logic_error("word list has no word of " + std::to_string(n) + " letters");

    // The lists must not bring in what the generator places by hand.
    auto guard = [](const std::vector<std::string>& list) {
        for (const std::string& s : list)
            if (mentionsBee(s) || s.find_first_of("0123456789'\"%") != std::string::npos)
                throw std::logic_error("word list entry \"" + s + "\" would disturb the search figures");
    };
    std::vector<std::string> verse;
    for (const Word& w : m_words)
        verse.push_back(w.text);
    guard(verse);
    guard(m_titleNouns);
    guard(m_titleAdjectives);
    guard(m_subtitles);
    guard(m_places);
    guard(m_months);
    guard(m_periods);
}

const std::vector<int>& Vocabulary::wordsOfShape(int chars, int extraBytes) const
{
    const auto it = m_byShape.find({chars, extraBytes});
    return it == m_byShape.end() ? m_none : it->second;
}
