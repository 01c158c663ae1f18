#!/usr/bin/env bash
# identity.sh DEB_DIR METAINFO MAKER EMAIL SUPPORT COPYRIGHT_YEAR: the maker
# the build was given is the one every Linux artefact names: the package's
# Maintainer, the holder in its copyright file, the AppStream entry's
# developer and help link; and the release the package's changelog tells
# is the one the AppStream entry describes.
set -uo pipefail
deb_dir=$1 metainfo=$2 maker=$3 email=$4 support=$5 year=$6
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$(ls "$deb_dir"/*.deb)
dpkg-deb -x "$deb" "$work/tree" || { echo "FAIL: cannot unpack $deb" >&2; exit 1; }
copyright=$(ls "$work"/tree/usr/share/doc/*/copyright)

xml_text() { sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g' <<<"$1"; }
while IFS='|' read -r what found expected; do
  [ "$found" = "$expected" ] || fail "$what is \"$found\", not \"$expected\""
done <<ROWS
the package's Maintainer|$(dpkg-deb -f "$deb" Maintainer)|$maker <$email>
the copyright file's holder|$(sed -n '/^Files: \*$/,/^$/s/^Copyright: //p' "$copyright")|$year $maker
the AppStream developer|$(sed -n 's|^ *<developer_name>\(.*\)</developer_name>$|\1|p' "$metainfo")|$(xml_text "$maker")
the AppStream release's description|$(sed -n '/<release /,/<\/release>/s|^ *<p>\(.*\)</p>$|\1|p' "$metainfo")|$(zcat "$work"/tree/usr/share/doc/*/changelog.gz | sed -n '1,/^ -- /s/^  \* //p')
the AppStream help link|$(sed -n 's|^ *<url type="help">\(.*\)</url>$|\1|p' "$metainfo")|$(xml_text "$support")
ROWS
[ "$status" = 0 ] && echo "one maker: $maker"
exit $status
