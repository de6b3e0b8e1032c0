// The program's own messages (help, errors, notices; not the game's screens) are written
// in English in the code and shown in the user's language where a translation exists.
#pragma once

namespace host {

// `english` as the user reads it: today the text itself.
inline const char* tr(const char* english) {
  return english;
}

}  // namespace host
