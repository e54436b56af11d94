#pragma once
// Dialogs by name ("no_inet", "exit", "start_lang") as the rest of the game opens them.
#include <string>

namespace px {

class dlg;
class game_context;
class world;

// The three choices of "start_lang"; the language screen provides them. Without it the
// buttons only log.
class start_lang_choices {
 public:
  virtual ~start_lang_choices() = default;
  virtual void retry_download() = 0;
  virtual void def_lang() = 0;
  virtual void another_lang() = 0;
};

// Opens the named dialog; it moves itself to the centre of the visible area and builds its
// contents one frame later. (x, y) is where the caller made it.
dlg& open_dialog(game_context& c, const std::string& name, double x, double y);

// Closes every dialog with its parts.
void close_dialogs(world& w);
// Ends the game if an "exit" dialog is open.
void confirm_exit(world& w);
bool dialog_open(const world& w);

}  // namespace px
