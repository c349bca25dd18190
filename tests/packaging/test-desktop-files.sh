#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators, the
# entry starts the window with the file it is given, and the metainfo names
# the entry, the licence and the version the program prints.
#   test-desktop-files.sh PENNARIL-CLI DESKTOP-ENTRY METAINFO
set -uo pipefail
cli=$1 entry=$2 metainfo=$3
command -v desktop-file-validate >/dev/null ||
  { echo "skipped: desktop-file-validate is missing (Debian package desktop-file-utils)"; exit 77; }
command -v appstreamcli >/dev/null ||
  { echo "skipped: appstreamcli is missing (Debian package appstream)"; exit 77; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli refuses $metainfo"

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = "Pennaril %f" ] || fail "Exec is \"$(value Exec)\""
[ "$(value Icon)" = "pennaril" ] || fail "Icon is \"$(value Icon)\""
case ";$(value MimeType);" in
  *";text/plain;"*) fail "the entry claims text/plain" ;;
esac

version=$("$cli" --version | sed 's/^pennaril-cli //')
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
  fail "the metainfo's release is not $version"
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $(basename "$entry")"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "no MIT project licence"

echo "desktop files: $failures failed"
[ "$failures" -eq 0 ]
