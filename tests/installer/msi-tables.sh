#!/usr/bin/env bash
# The tables of an MSI read as Windows Installer's validation (ICE) reads
# them, for what an installer for one user must hold (wixl has no
# validator):
#  ICE38  every component installed into the user's profile keys on a value
#         under HKEY_CURRENT_USER, not on a file;
#  ICE64  every folder it makes in the profile is removed on uninstall;
#  ICE69  a shortcut or registry value that names a file ([#file], [!file])
#         or component ([$component]) lies in that file's component;
# and what makes it ours: versions on the binaries (Zelmor.exe's is
# EXE_VERSION, Qt's is 6), no hash beside a version, Zelmor.db removed from
# the profile folder, Hungarian as the product's language in code page 1250
# (the summary's texts too),
# the refusal on an old Windows and the summary's comments in Hungarian,
# the shortcut's short name (ICE03), the UpgradeCode property as the
# Upgrade table writes it (upper case) and the dialogs of a double click
# (progress, and an end box for success, cancel and failure, each with a
# button that ends it).
#   tests/installer/msi-tables.sh MSI EXE_VERSION
set -uo pipefail
msi=${1:?usage: msi-tables.sh MSI EXE_VERSION}
exe_version=${2:?usage: msi-tables.sh MSI EXE_VERSION}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Each table as tab-separated rows, without its three header lines.
for table in Directory Component File MsiFileHash Registry RemoveFile Shortcut Property LaunchCondition; do
  msiinfo export "$msi" "$table" >"$work/$table.raw" || { echo "FAIL: cannot export $table" >&2; exit 1; }
  tr -d '\r' <"$work/$table.raw" | tail -n +4 >"$work/$table"
done

# The folders of the user's profile that Windows Installer knows, and every
# folder of the Directory table below one of them.
profile_roots="AppDataFolder LocalAppDataFolder ProgramMenuFolder StartMenuFolder StartupFolder
  DesktopFolder PersonalFolder FavoritesFolder SendToFolder TemplateFolder MyPicturesFolder
  NetHoodFolder PrintHoodFolder RecentFolder AdminToolsFolder"
awk -F'\t' -v roots="$profile_roots" '
  BEGIN { n = split(roots, r, /[ \n]+/); for (i = 1; i <= n; i++) root[r[i]] = 1 }
  { parent[$1] = $2 }
  END {
    for (d in parent) {
      if (d in root) { print d "\tstandard"; continue }
      for (p = parent[d]; p != ""; p = parent[p]) if (p in root) { print d "\tmade"; break }
    }
  }' "$work/Directory" | sort >"$work/profile-folders"
grep -q $'^INSTALLDIR\tmade$' "$work/profile-folders" || fail "INSTALLDIR is not in the user's profile"

# ICE38: a component in a profile folder, or with a shortcut in one.
{
  awk -F'\t' 'NR == FNR { in_profile[$1] = 1; next } ($3 in in_profile) { print $1 }' \
    "$work/profile-folders" "$work/Component"
  awk -F'\t' 'NR == FNR { in_profile[$1] = 1; next } ($2 in in_profile) { print $4 }' \
    "$work/profile-folders" "$work/Shortcut"
} | sort -u >"$work/profile-components"
[ -s "$work/profile-components" ] || fail "no component in the user's profile"
while IFS= read -r component; do
  row=$(awk -F'\t' -v c="$component" '$1 == c' "$work/Component")
  attributes=$(cut -f4 <<<"$row")
  keypath=$(cut -f6 <<<"$row")
  (( (attributes & 4) != 0 )) || { fail "ICE38: $component keys on a file ($keypath), not a registry value"; continue; }
  root=$(awk -F'\t' -v k="$keypath" '$1 == k { print $2 }' "$work/Registry")
  [ "$root" = 1 ] || fail "ICE38: the key path of $component ($keypath) is not under HKEY_CURRENT_USER (root '$root')"
done <"$work/profile-components"

# ICE64: each folder made in the profile has a RemoveFile row without a
# file name, on uninstall (mode 2 or 3).
while IFS=$'\t' read -r folder kind; do
  [ "$kind" = made ] || continue
  awk -F'\t' -v d="$folder" '$4 == d && $3 == "" && ($5 == 2 || $5 == 3) { found = 1 } END { exit !found }' \
    "$work/RemoveFile" || fail "ICE64: the profile folder $folder is not removed on uninstall"
done <"$work/profile-folders"

# ICE69: references in formatted columns stay within their component.
check_references() { # table component-column value-columns...
  local table=$1 component_column=$2
  shift 2
  awk -F'\t' -v cc="$component_column" -v cols="$*" '
    NR == FNR { file_component[$1] = $2; next }
    {
      n = split(cols, c, " ")
      for (i = 1; i <= n; i++) {
        text = $(c[i])
        while (match(text, /\[[#!$][^]]+\]/)) {
          ref = substr(text, RSTART + 2, RLENGTH - 3); kind = substr(text, RSTART + 1, 1)
          text = substr(text, RSTART + RLENGTH)
          owner = (kind == "$") ? ref : file_component[ref]
          if (owner != $cc) print $1 " refers to " kind ref " of component " owner ", but is in " $cc
        }
      }
    }' "$work/File" "$work/$table" | while IFS= read -r line; do echo "ICE69: $table $line"; done
}
ice69=$( { check_references Shortcut 4 5 6; check_references Registry 6 5; } )
[ -z "$ice69" ] || fail "$ice69"

# Versions: Zelmor.exe's, Qt's, and no hash for a file with a version.
version_of() { awk -F'\t' -v n="$1" '{ name = $3; sub(/^[^|]*\|/, "", name) } name == n { print $5 }' "$work/File"; }
[ "$(version_of Zelmor.exe)" = "$exe_version" ] || fail "Zelmor.exe's version in the File table is '$(version_of Zelmor.exe)', not $exe_version"
[[ $(version_of Qt6Core.dll) == 6.* ]] || fail "Qt6Core.dll's version in the File table is '$(version_of Qt6Core.dll)'"
hashed=$(awk -F'\t' 'NR == FNR { if ($5 != "") versioned[$1] = 1; next } ($1 in versioned) { print $1 }' \
  "$work/File" "$work/MsiFileHash")
[ -z "$hashed" ] || fail "files with a version also carry a hash: $hashed"

# Zelmor.db in the profile folder goes on uninstall.
awk -F'\t' '$3 == "Zelmor.db" && $4 == "PROFILE_FOLDER" && ($5 == 2 || $5 == 3) { found = 1 } END { exit !found }' \
  "$work/RemoveFile" || fail "Zelmor.db in the profile folder is not removed on uninstall"

# Language and code page.
grep -qx $'ProductLanguage\t1038' "$work/Property" || fail "the product's language is not Hungarian (1038)"
codepage=$(msiinfo export "$msi" _ForceCodepage | tr -d '\r' | awk -F'\t' '$2 == "_ForceCodepage" { print $1 }')
[ "$codepage" = 1250 ] || fail "the string table's code page is '$codepage', not 1250"
# The summary's texts are in its code page, 1250.
subject=$(msiinfo suminfo "$msi" | iconv -f CP1250 -t UTF-8 | sed -n 's/^Subject: //p')
[ "$subject" = "Zelmor összes költeménye" ] || fail "the summary's subject reads '$subject' in code page 1250"
template=$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')
[ "$template" = "x64;1038" ] || fail "the summary's template is '$template', not x64;1038"
grep -q $'^Installed OR WINDOWS_BUILD >= 10240\tA Zelmor összes költeménye telepítéséhez Windows 10 vagy újabb szükséges.' \
  "$work/LaunchCondition" || fail "the refusal on an old Windows is not in Hungarian: $(cat "$work/LaunchCondition")"

comments=$(msiinfo suminfo "$msi" | iconv -f CP1250 -t UTF-8 | sed -n 's/^Comments: //p')
[[ $comments == "A Zelmor összes költeménye telepítője: "*" (The installer of "* ]] ||
  fail "the summary's comments are not in Hungarian with English in brackets: '$comments'"
shortcut_name=$(awk -F'\t' '$1 == "StartMenuShortcut" { print $3 }' "$work/Shortcut")
[ "$shortcut_name" = "ZELMOR~1|Zelmor összes költeménye" ] ||
  fail "ICE03: the shortcut's name '$shortcut_name' has no 8.3 short name"
upgrade_code=$(awk -F'\t' '$1 == "UpgradeCode" { print $2 }' "$work/Property")
[[ $upgrade_code =~ ^\{[0-9A-F-]{36}\}$ ]] || fail "the UpgradeCode property '$upgrade_code' is not an upper-case GUID"
for row in $'ProgressDlg\t\t1280' $'ExitDlg\t\t-1' $'UserExitDlg\t\t-2' $'FatalErrorDlg\t\t-3'; do
  msiinfo export "$msi" InstallUISequence | tr -d '\r' | grep -qxF "$row" ||
    fail "the UI sequence has no row '$row': a double click would show no such dialog"
done
for dialog in ExitDlg UserExitDlg FatalErrorDlg; do
  msiinfo export "$msi" ControlEvent | tr -d '\r' | grep -q "^$dialog"$'\tOK\tEndDialog\t' ||
    fail "$dialog has no OK button that ends it"
done

[ "$failures" = 0 ] || exit 1
echo "msi tables: $(wc -l <"$work/Component") components, $(wc -l <"$work/profile-folders") profile folders: passed"
