#pragma once
// The parental gate as the buttons see it: it runs (owner, command) once a grown-up passed.
// The parental subsystem brings it; without one the parents' area stays closed.
#include "runtime/entity/handle.hpp"

namespace px {

class game_context;

class parental_gate {
 public:
  virtual ~parental_gate() = default;
  virtual void open(callback passed) = 0;
  // A gate is on the screen now.
  virtual bool showing() const = 0;
};

// Opens the gate naming the owner and the command to run when it is passed.
void captcha(game_context& c, handle owner, int command);

}  // namespace px
