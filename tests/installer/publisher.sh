#!/usr/bin/env bash
# A publisher's Windows release, made as the README says a maker makes one:
# a fresh clone of the commit, its scripts/build-windows with the maker's
# own settings on its command line (a collection of another shape, given by
# a path relative to where it is started, a Hungarian maker's name with ő
# and ű, contact lines, a support address) and signed with a throwaway
# certificate issued to that name. Then read back:
#  - Zelmor.exe embeds the given collection and the contact address;
#  - the MSI's Manufacturer, the user's registry key its components key
#    on, the summary's Author (in its code page, 1250), the signer of the
#    MSI and of Zelmor.exe: all the maker's name as written;
#  - a wrong signing password stops the build before anything is built or
#    removed, and so does a maker's name that code page 1250 cannot write.
# Leaves the clone's packages in WORK/src/build-windows/packages for the
# install test, and the collection in WORK/other.db.
#   tests/installer/publisher.sh TOP GENERATED_DB WORK
# Needs git, sqlite3, python3, osslsigncode, msitools.
set -uo pipefail
top=${1:?usage: publisher.sh TOP GENERATED_DB WORK}
generated=${2:?usage: publisher.sh TOP GENERATED_DB WORK}
work=${3:?usage: publisher.sh TOP GENERATED_DB WORK}
fail() { echo "FAIL: $*" >&2; exit 1; }

maker="Őszirózsa és Fűzfa Kiadó"
email=olvaso@oszirozsa.example.hu
support=https://oszirozsa.example.hu/zelmor
rm -rf "$work"
mkdir -p "$work"
git clone -q "$top" "$work/src" || fail "cannot clone $top"
git -C "$top" diff --quiet HEAD -- || echo "publisher: the clone has the last commit; changes not committed are left out"
bash "$top/tests/tools/other-collection.sh" "$generated" "$work/other.db" >/dev/null ||
  fail "cannot make the other collection"
bash "$top/tests/signing/make-test-ca.sh" "$work/ca" "$maker" || fail "cannot make the test certificate"

packages=$work/src/build-windows/packages
# A wrong password first: refused before the build begins.
echo wrong >"$work/wrong-password"
mkdir -p "$packages"
touch "$packages/kept"
(cd "$work" && ZELMOR_SIGN_PKCS12=$work/ca/signing.p12 ZELMOR_SIGN_PASSWORD_FILE=$work/wrong-password \
  bash src/scripts/build-windows -DPOEM_DATABASE=other.db >"$work/wrong.log" 2>&1) &&
  fail "the build went on with a wrong signing password"
grep -q "cannot read the key in ZELMOR_SIGN_PKCS12" "$work/wrong.log" || fail "no word of the password: $(tail -5 "$work/wrong.log")"
[ -e "$packages/kept" ] && [ ! -e "$work/src/build-windows/CMakeCache.txt" ] ||
  fail "the build with a wrong password built or removed something"
echo "publisher: a wrong signing password stops the build before it starts"

# A name that the MSI's code page cannot write: refused when the build is
# configured, before anything is compiled.
(cd "$work" && bash src/scripts/build-windows "-DZELMOR_MAKER=Жёлтый издатель" >"$work/cyrillic.log" 2>&1) &&
  fail "the build went on with a maker's name outside code page 1250"
tr -s ' \n' ' ' <"$work/cyrillic.log" | grep -q 'The MSI cannot carry "Жёлтый издатель" (ZELMOR_MAKER): its texts are in code page 1250' ||
  fail "no word of the code page: $(tail -8 "$work/cyrillic.log")"
[ -e "$packages/kept" ] && [ ! -e "$work/src/build-windows/Zelmor.exe" ] ||
  fail "the build with a Cyrillic maker's name built or removed something"
rm -rf "$work/src/build-windows"
echo "publisher: a maker's name outside code page 1250 stops the configuration"

# As the README has it, from the folder that holds the collection.
(cd "$work" && ZELMOR_SIGN_PKCS12=$work/ca/signing.p12 ZELMOR_SIGN_PASSWORD_FILE=$work/ca/password \
  bash src/scripts/build-windows -DPOEM_DATABASE=other.db "-DZELMOR_MAKER=$maker" \
    "-DZELMOR_CONTACT_EMAIL=$email" "-DZELMOR_SUPPORT_URL=$support" >"$work/build.log" 2>&1) ||
  fail "the publisher's build failed: $(tail -30 "$work/build.log")"
msi=$(ls "$packages"/Zelmor-*-windows-x86_64.msi)
exe=$packages/Zelmor.exe
[ -f "$msi" ] && [ -f "$exe" ] || fail "no MSI or Zelmor.exe in $packages"

python3 - "$exe" "$work/other.db" "$email" <<'PY' || fail "Zelmor.exe does not carry the publisher's collection and contact address"
import sys
exe = open(sys.argv[1], 'rb').read()
db = open(sys.argv[2], 'rb').read()
sys.exit(0 if db in exe and sys.argv[3].encode() in exe else 1)
PY

property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v p="$1" '$1 == p { print $2 }'; }
[ "$(property Manufacturer)" = "$maker" ] || fail "the MSI's Manufacturer reads '$(property Manufacturer)'"
[ "$(property ARPHELPLINK)" = "$support" ] || fail "the MSI's help link reads '$(property ARPHELPLINK)'"
keys=$(msiinfo export "$msi" Registry | tr -d '\r' | tail -n +4 | cut -f3 | sort -u)
[ "$keys" = "Software\\$maker\\Zelmor" ] || fail "the components key on '$keys'"
author=$(msiinfo suminfo "$msi" | iconv -f CP1250 -t UTF-8 | sed -n 's/^Author: //p')
[ "$author" = "$maker" ] || fail "the summary's Author reads '$author' in code page 1250"
# osslsigncode shows the subject's bytes beyond ASCII as \xHH.
signer_of() {
  osslsigncode verify -CAfile "$work/ca/ca.pem" -in "$1" 2>&1 |
    sed -n 's/^[[:space:]]*Subject: \/CN=//p' | head -n 1
}
for file in "$msi" "$exe"; do
  signer=$(printf '%b' "$(signer_of "$file")")
  [ "$signer" = "$maker" ] || fail "$(basename "$file") is signed by '$signer'"
done
echo "publisher: the MSI and Zelmor.exe name $maker (manufacturer, key, author, signer), the collection and address are the publisher's"
