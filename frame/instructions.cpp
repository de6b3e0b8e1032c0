// Being written: the instructions screen.
#include "frame/screens.h"

namespace game {
Screen showInstructions(Game&) { return Screen::MainMenu; }
}  // namespace game
