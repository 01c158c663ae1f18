// make-poem-db: writes the poem collection bundled with the reader, or checks
// a collection file that a maker brings instead.
//
//   make-poem-db <output>       generate, then verify every property
//   make-poem-db --verify <db>  verify every property of an existing file
//   make-poem-db --check <db>   only: can the reader serve from this file (a whole
//                               rollback journal database whose tbl_Data has
//                               the five columns with their types)?
//   make-poem-db --repeat <n> <db> <output>
//                               n copies of the collection <db> in one file,
//                               keys running on: a larger collection of the
//                               same shape, for the benchmarks of scale
//
// Exit status 0 on success, 1 when a check fails, 2 on wrong usage.

#include "Checks.h"
#include "Collection.h"
#include "PoemFile.h"
#include "Words.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: make-poem-db <output.db> | --verify <file> | --check <file>"
                 " | --repeat <copies> <file> <output.db>\n";
    return 2;
}

int verify(const std::string &path)
{
    const std::vector<std::string> failures = checks::shapeFailures(path);
    for (const std::string &f : failures)
        std::cerr << "make-poem-db: " << path << ": property does not hold: " << f << "\n";
    return failures.empty() ? 0 : 1;
}

int repeat(int argc, char **argv)
{
    char *end = nullptr;
    const long times = argc == 5 ? std::strtol(argv[2], &end, 10) : 0;
    if (argc != 5 || *end != '\0' || times < 1 || times > 10000)
        return usage();
    const std::string output = argv[4];
    const std::string partial = output + ".partial";
    std::remove(output.c_str());
    try {
        poemfile::writeRepeated(partial, argv[3], static_cast<int>(times));
    } catch (...) {
        std::remove(partial.c_str());
        throw;
    }
    if (std::rename(partial.c_str(), output.c_str()) == 0)
        return 0;
    std::cerr << "make-poem-db: cannot rename " << partial << " to " << output << ": "
              << std::strerror(errno) << "\n";
    std::remove(partial.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string first = argc > 1 ? argv[1] : "";
    try {
        if (argc == 3 && first == "--check") {
            const std::string reason = checks::whyNotAPoemDatabase(argv[2]);
            if (reason.empty())
                return 0;
            std::cerr << "make-poem-db: " << argv[2] << ": " << reason << "\n";
            return 1;
        }
        if (argc == 3 && first == "--verify")
            return verify(argv[2]);
        if (first == "--repeat")
            return repeat(argc, argv);
        if (argc != 2 || first.empty() || first[0] == '-')
            return usage();

        // The file is built under a temporary name and takes its real name
        // only once every check holds, so a failed or broken-off run never
        // leaves a file that the next build would take for up to date.
        const std::string output = first;
        const std::string partial = output + ".partial";
        std::remove(output.c_str());
        try {
            const Vocabulary vocabulary;
            const Collection collection(vocabulary);
            poemfile::writeExactSize(partial, collection);
            if (verify(partial) == 0) {
                if (std::rename(partial.c_str(), output.c_str()) == 0)
                    return 0;
                std::cerr << "make-poem-db: cannot rename " << partial << " to " << output << ": "
                          << std::strerror(errno) << "\n";
            }
        } catch (...) {
            std::remove(partial.c_str());
            throw;
        }
        std::remove(partial.c_str());
        return 1;
    } catch (const std::exception &e) {
        std::cerr << "make-poem-db: " << e.what() << "\n";
        return 1;
    }
}
