#pragma once

#include <string>
#include <vector>

namespace checks {

// Empty when `path` is a whole SQLite 3 database the reader can serve from,
// else the reason it is not: a rollback journal database, intact, no longer
// than its pages, with a table tbl_Data that has the five columns with their
// declared types. This is all that is asked of a collection brought by the
// maker; its content is the maker's.
std::string whyNotAPoemDatabase(const std::string &path);

// Every property of the bundled collection that the reader's behaviour is
// described with; returns one line per property that does not hold.
std::vector<std::string> shapeFailures(const std::string &path);

} // namespace checks
