#!/usr/bin/env bash
# Makes, from the generated collection, a valid collection unlike it, as a
# maker's own might be: other titles, other texts, five poems fewer, other
# keys, compacted (so another size). A build that embeds it through
# POEM_DATABASE must pass the whole suite, since the tests of behaviour use
# the generated collection and the tests of embedding compare with this file:
#   tests/tools/other-collection.sh build/collection/Zelmor.db /tmp/other.db
#   cmake --preset dev -B build-other -DPOEM_DATABASE=/tmp/other.db
#   cmake --build build-other -j2 && (cd build-other && ctest -j2)
# Needs the sqlite3 shell (Debian's sqlite3).
set -euo pipefail
source=${1:?the generated collection}
out=${2:?the file to write}
rm -f "$out"
cp "$source" "$out"
chmod u+w "$out"
sqlite3 -bail "$out" <<'SQL'
DELETE FROM tbl_Data WHERE AZ IN (3179, 3250, 3333, 3444, 3555);
UPDATE tbl_Data SET AZ = AZ + 10000;
UPDATE sqlite_sequence SET seq = (SELECT max(AZ) FROM tbl_Data) WHERE name = 'tbl_Data';
UPDATE tbl_Data SET CIM = 'MÁSIK ' || CIM;
UPDATE tbl_Data SET VERS = replace(VERS, 'méh', 'darázs') WHERE AZ % 2 = 0;
VACUUM;
SQL
echo "$out: $(sqlite3 "$out" 'SELECT count(*) FROM tbl_Data') poems, $(stat -c %s "$out") bytes"
