#pragma once

#include <string>
#include <vector>

namespace checks {

// Empty when `path` is an SQLite 3 database with a table tbl_Data, else the
// reason it is not. This is all that is asked of a collection brought by
// the maker.
std::string whyNotAPoemDatabase(const std::string &path);

// Every property of the bundled collection that the reader's behaviour is
// described with; returns one line per property that does not hold.
std::vector<std::string> shapeFailures(const std::string &path);

} // namespace checks
