#!/usr/bin/env bash
# The signatures of a signed Windows release, checked as Windows would check
# them, against the authority that issued the signing certificate:
#  - every executable and DLL in the zip, and in the MSI, and the MSI itself,
#    verify (osslsigncode verify -CAfile);
#  - the same files do not verify against an unrelated authority, and a copy
#    of Zelmor.exe or of the MSI with one byte changed does not verify;
#  - with its signature removed (osslsigncode remove-signature), each binary
#    of the zip is the unsigned release's but for the PE header's checksum
#    (its four bytes at most) and zero bytes at the end, fewer than eight
#    (the padding of the signature's table to a multiple of eight), as the
#    README says anyone can check.
# Environment: CA, OTHER_CA (tests/signing/make-test-ca.sh), ZIP, MSI,
# UNSIGNED_ZIP (the same release unsigned).
set -uo pipefail
: "${CA:?}" "${OTHER_CA:?}" "${ZIP:?}" "${MSI:?}" "${UNSIGNED_ZIP:?}"
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

verifies() { # file [authority]
  osslsigncode verify -CAfile "${2:-$CA}" -in "$1" >"$work/verify.out" 2>&1
}
# flip FILE: the byte in the middle of FILE inverted, inside what a signature
# covers (the signature itself sits at the end of a PE file, and the
# cabinet fills the better part of an MSI).
flip() {
  local file=$1 at byte
  at=$(( $(stat -c %s "$file") / 2 ))
  byte=$(od -An -tu1 -j "$at" -N1 "$file" | tr -d ' ')
  printf "\\$(printf '%03o' $(( byte ^ 0xff )))" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
}

mkdir -p "$work/zip" "$work/msi"
(cd "$work/zip" && cmake -E tar xf "$ZIP") || fail "cannot unpack $ZIP"
msiextract -C "$work/msi" "$MSI" >/dev/null || fail "cannot unpack $MSI"
for source in zip msi; do
  mapfile -d '' binaries < <(find "$work/$source" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)
  [ ${#binaries[@]} -gt 0 ] || fail "no binaries in the $source"
  printf '%s\n' "${binaries[@]}" | grep -q '/Zelmor\.exe$' || fail "no Zelmor.exe in the $source"
  for binary in "${binaries[@]}"; do
    verifies "$binary" || fail "${binary#"$work/"} in the $source does not verify: $(tail -n 3 "$work/verify.out")"
  done
  echo "the $source: ${#binaries[@]} binaries signed and verified"
done
verifies "$MSI" || fail "the MSI does not verify: $(tail -n 3 "$work/verify.out")"
echo "the MSI: signed and verified"

# Signed against unsigned, file by file.
mkdir -p "$work/unsigned" "$work/removed"
(cd "$work/unsigned" && cmake -E tar xf "$UNSIGNED_ZIP") || fail "cannot unpack $UNSIGNED_ZIP"
compared=0
while IFS= read -r -d '' binary; do
  name=${binary#"$work/zip/"}
  unsigned=$work/unsigned/$name
  removed=$work/removed/$(tr / _ <<<"$name")
  [ -f "$unsigned" ] || fail "$name is not in the unsigned zip"
  osslsigncode remove-signature -in "$binary" -out "$removed" >/dev/null 2>&1 ||
    fail "cannot remove the signature of $name"
  # The checksum's place: the PE header's offset (at 0x3C) + 24 + 64.
  pe=$(od -An -tu4 -j 60 -N4 "$unsigned" | tr -d ' ')
  checksum=$((pe + 24 + 64))
  size=$(stat -c %s "$unsigned")
  extra=$(( $(stat -c %s "$removed") - size ))
  (( extra >= 0 && extra < 8 )) || fail "$name without its signature is $extra bytes longer than unsigned"
  [ -z "$(tail -c "$extra" "$removed" | tr -d '\0')" ] || fail "$name without its signature ends in other bytes than zeros"
  # cmp -l counts from 1; it says "EOF" for the longer file's tail.
  others=$(cmp -l "$unsigned" "$removed" 2>/dev/null | awk -v c="$checksum" '$1 - 1 < c || $1 - 1 > c + 3')
  [ -z "$others" ] || fail "$name without its signature differs from the unsigned one beyond its checksum: $(head -3 <<<"$others")"
  compared=$((compared + 1))
done < <(find "$work/zip" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)
echo "signed against unsigned: $compared binaries differ in the checksum and at most 7 zero bytes of padding"

exe=$(find "$work/zip" -name Zelmor.exe)
cp "$exe" "$work/Zelmor.exe"
cp "$MSI" "$work/changed.msi"
flip "$work/Zelmor.exe"
flip "$work/changed.msi"
cmp -s "$exe" "$work/Zelmor.exe" && fail "the copy of Zelmor.exe was not changed"
while IFS='|' read -r what file authority; do
  verifies "$file" "$authority" && fail "verified, though it must not: $what"
done <<ROWS
Zelmor.exe against an unrelated authority|$exe|$OTHER_CA
the MSI against an unrelated authority|$MSI|$OTHER_CA
Zelmor.exe with one byte changed|$work/Zelmor.exe|$CA
the MSI with one byte changed|$work/changed.msi|$CA
ROWS
echo "signature test: passed"
