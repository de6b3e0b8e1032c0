// Being written: the key redefinition screen.
#include "frame/screens.h"

namespace game {
Screen redefineKeys(Game&) { return Screen::MainMenu; }
}  // namespace game
