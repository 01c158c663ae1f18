// make-poem-db: writes the poem collection bundled with the reader, or checks
// a collection file that a maker brings instead.
//
//   make-poem-db <output>       generate, then verify every property
//   make-poem-db --verify <db>  verify every property of an existing file
//   make-poem-db --check <db>   only: an SQLite 3 database with tbl_Data?
//
// Exit status 0 on success, 1 when a check fails, 2 on wrong usage.

#include "Checks.h"
#include "Collection.h"
#include "PoemFile.h"
#include "Words.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: make-poem-db <output.db> | --verify <file> | --check <file>\n";
    return 2;
}

int verify(const std::string& path)
{
    const std::vector<std::string> failures = checks::shapeFailures(path);
    for (const std::string& f : failures)
        std::cerr << "make-poem-db: " << path << ": property does not hold: " << f << "\n";
    return failures.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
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
        if (argc != 2 || first.empty() || first[0] == '-')
            return usage();

        // A file that fails its checks is removed, so that the next build
        // does not take it for an up-to-date output.
        try {
            const Vocabulary vocabulary;
            const Collection collection(vocabulary);
            poemfile::writeExactSize(first, collection);
            if (verify(first) == 0)
                return 0;
        } catch (...) {
            std::remove(first.c_str());
            throw;
        }
        std::remove(first.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "make-poem-db: " << e.what() << "\n";
        return 1;
    }
}
