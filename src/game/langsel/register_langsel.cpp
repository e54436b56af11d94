/*
 * Registers the language screen and routes the start dialog's buttons to it. A single choices
 * object serves every visit: creating the screen stores the new control's handle in it, and each
 * button resolves that handle before calling the control.
 */
#include "game/langsel/register_langsel.hpp"

#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/langsel/lang_control.hpp"
#include "game/ui/dialogs.hpp"
#include "runtime/entity/log.hpp"

namespace px {
namespace {
// The dialog's buttons reach the language screen's control, handed over as the screen is made.
class lang_choices final : public start_lang_choices {
 public:
  explicit lang_choices(game_context& c) : c_(c) {}
  handle screen;
  void retry_download() override {
    with([](lang_control& l) { l.retry_download(); });
  }
  void def_lang() override {
    with([](lang_control& l) { l.def_lang(); });
  }
  void another_lang() override {
    with([](lang_control& l) { l.another_lang(); });
  }

 private:
  template <class F>
  void with(F f) {
    // The handle is resolved at each press, so a choice without a living control ends in the log.
    if (auto* l = c_.w().get_as<lang_control>(screen))
      f(*l);
    else
      log_line("lang: start_lang choice without a language screen");
  }
  game_context& c_;
};
}  // namespace

void register_langsel(game_context& c) {
  auto& choices = c.make_provided<lang_choices>(c);
  c.provide<start_lang_choices>(choices);
  // The callback keeps a reference, so choices must outlive the registration.
  c.w().register_screen(rm_langSel, "langSel",
                        [&choices](world& w) { choices.screen = create_lang(w).self(); });
}

}  // namespace px
