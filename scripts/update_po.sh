#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gathers the program's messages (every tr("...") and translatedWhereShown("...") in host/
# and tools/) into po/caza.pot and merges them into each po/LANG.po: new messages arrive
# there untranslated, changed ones lose their old translation. Write their translations,
# then build: msgfmt compiles the .po files.
#
#   scripts/update_po.sh           update po/caza.pot and the .po files
#   scripts/update_po.sh --check   change nothing; fail if a message of the sources is
#                                  missing from po/caza.pot or has no translation in a .po
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = --check ] && check=1

pot=po/caza.pot
if [ $check -eq 1 ]; then
  pot=$(mktemp --suffix=.pot)
  trap 'rm -f "$pot"' EXIT
fi
mapfile -t sources < <(find host tools \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
version=$(sed -n 's/^project(caza VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
xgettext --language=C++ --keyword=tr --keyword=translatedWhereShown --from-code=UTF-8 \
  --add-comments=TRANSLATORS: --package-name=caza --package-version="$version" \
  --msgid-bugs-address=caza@users.noreply.github.com --copyright-holder="The caza developers" \
  --sort-by-file -o "$pot" "${sources[@]}"
# xgettext writes a header of its own; the licence line goes back on top.
sed -i '1i # SPDX-License-Identifier: GPL-3.0-or-later' "$pot"

status=0
if [ $check -eq 1 ]; then
  msgcmp --use-untranslated po/caza.pot "$pot" ||
    { echo "po/caza.pot is out of date: run scripts/update_po.sh" >&2; status=1; }
fi
for po in po/*.po; do
  [ -e "$po" ] || continue
  if [ $check -eq 1 ]; then
    msgcmp "$po" "$pot" ||
      { echo "$po lacks translations: run scripts/update_po.sh and write them" >&2; status=1; }
  else
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" "$pot"
  fi
done
exit $status
