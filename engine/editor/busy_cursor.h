#pragma once

#include "editor/user_interface.h"

namespace pennaril {

// Shows the busy cursor for as long as it lives, and always takes it back.
class BusyCursor {
 public:
  explicit BusyCursor(UserInterface& ui) : ui_(ui) { ui_.setBusyCursor(true); }
  ~BusyCursor() { ui_.setBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  UserInterface& ui_;
};

}  // namespace pennaril
