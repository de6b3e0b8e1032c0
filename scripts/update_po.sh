#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gathers the program's messages (every tr("...") and translatedWhereShown("...") in host/
# and tools/) into po/caza.pot and
# merges them into each po/LANG.po: new messages arrive there untranslated, changed ones
# marked fuzzy. Write their translations, then build: msgfmt compiles the .po files.
# Run from anywhere: scripts/update_po.sh
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(find host tools \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
xgettext --language=C++ --keyword=tr --keyword=translatedWhereShown --from-code=UTF-8 --add-comments=TRANSLATORS: \
  --package-name=caza --package-version="$(sed -n 's/^project(caza VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
  --msgid-bugs-address=caza@users.noreply.github.com \
  --copyright-holder="The caza developers" \
  --sort-by-file -o po/caza.pot "${sources[@]}"
for po in po/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" po/caza.pot
done
