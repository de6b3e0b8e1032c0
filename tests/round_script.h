// Scripts that start a round from the program's first moment, with pass-exact timing.
//
// "1" held from the start makes the menu's first click the only queued entry, so the
// championship begins at unit 2 and pass k of the round runs at unit 32 (k - 1) (k >= 2).
// A key pressed before a pass's unit is seen by it; a snapshot 8 units after it shows the
// state that pass left.
#pragma once

#include <sstream>
#include <string>

namespace testing_support {

class RoundScript {
 public:
  RoundScript() {
    out_ << "down 1\nunits 16\nup 1\n";
    now_ = 16;
  }

  // Moves to just before pass k (8 units earlier), or just after it (8 units later).
  RoundScript& beforePass(int k) { return to(unitOfPass(k) - 8); }
  RoundScript& afterPass(int k) { return to(unitOfPass(k) + 8); }
  RoundScript& down(const std::string& key) { return line("down " + key); }
  RoundScript& up(const std::string& key) { return line("up " + key); }
  RoundScript& state(const std::string& name) { return line("state " + name); }
  RoundScript& snap(const std::string& name) { return line("snap " + name); }
  RoundScript& line(const std::string& text) {
    out_ << text << "\n";
    return *this;
  }
  std::string text() const { return out_.str(); }

  static long unitOfPass(int k) { return k <= 1 ? 2 : 32L * (k - 1); }

 private:
  RoundScript& to(long unit) {
    if (unit > now_) out_ << "units " << unit - now_ << "\n";
    now_ = std::max(now_, unit);
    return *this;
  }
  std::ostringstream out_;
  long now_ = 0;
};

}  // namespace testing_support
