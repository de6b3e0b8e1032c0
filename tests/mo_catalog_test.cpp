// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// Our own reader of compiled catalogs (the Windows version's messages) against what msgfmt
// writes, in both byte orders, and against files that are not catalogs.
#include "host/machine/mo_catalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/run_caza.h"

namespace {

using testing_support::buildDir;
using testing_support::scratchDir;

// Writes a four-entry .po and has msgfmt compile it in the byte order asked for, returning the
// .mo's path. A failed msgfmt is recorded but does not stop the test here; the path comes back all
// the same, and the caller's load has to notice.
std::filesystem::path compiled(const std::string& endianness) {
  const auto dir = scratchDir("mo");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before msgfmt reads it.
  std::ofstream(dir / "t.po")
      << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
         "msgid \"cannot write %s\"\nmsgstr \"no se puede escribir %s\"\n\n"
         "msgid \"No sound\"\nmsgstr \"Sin sonido: ñandú\"\n\n"
         "msgid \"untranslated\"\nmsgstr \"\"\n";
  const std::string command = "msgfmt --endianness=" + endianness + " -o '" +
                              (dir / "t.mo").string() + "' '" + (dir / "t.po").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return dir / "t.mo";
}

TEST(MoCatalog, FindsWhatMsgfmtWroteInEitherByteOrder) {
  for (const char* endianness : {"little", "big"}) {
    host::MoCatalog catalog;
    ASSERT_TRUE(catalog.load(compiled(endianness))) << endianness;
    EXPECT_STREQ(catalog.find("cannot write %s"), "no se puede escribir %s") << endianness;
    EXPECT_STREQ(catalog.find("No sound"), "Sin sonido: ñandú") << endianness;
    // msgfmt leaves out what has no translation; the header is not a message.
    EXPECT_EQ(catalog.find("untranslated"), nullptr) << endianness;
    // The .po's header is stored under the empty msgid, so a plain lookup of "" would return the
    // charset line.
    EXPECT_EQ(catalog.find(""), nullptr) << endianness;
  }
}

TEST(MoCatalog, ReadsTheProgramsOwnSpanishCatalog) {
  host::MoCatalog catalog;
  ASSERT_TRUE(catalog.load(buildDir() / "locale" / "es" / "LC_MESSAGES" / "caza.mo"));
  EXPECT_STREQ(catalog.find("No sound"), "Sin sonido");
}

TEST(MoCatalog, RefusesWhatIsNotACatalogAndKeepsNothing) {
  const auto good = compiled("little");
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const auto dir = scratchDir("bad");
  // The last two cases are cut from a real catalog, so their opening bytes are right and only the
  // missing remainder can give them away.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not a catalog", "hello, this is text and not a catalog at all"},
      {"cut short", bytes.substr(0, bytes.size() / 2)},
      {"header only", bytes.substr(0, 20)},
  };
  for (const auto& [name, content] : cases) {
    std::ofstream(dir / "bad.mo", std::ios::binary) << content;
    host::MoCatalog catalog;
    // A good catalog goes in first: the null from find below then shows that the failed load
    // dropped the old messages, not that there were none.
    ASSERT_TRUE(catalog.load(good));
    EXPECT_FALSE(catalog.load(dir / "bad.mo")) << name;
    EXPECT_EQ(catalog.find("No sound"), nullptr) << name;
  }
  host::MoCatalog catalog;
  EXPECT_FALSE(catalog.load(dir / "missing.mo"));
  EXPECT_FALSE(catalog.load(dir));
}

}  // namespace
