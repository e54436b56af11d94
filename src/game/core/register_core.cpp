#include "game/core/register_core.hpp"

#include "game/core/app_control.hpp"
#include "game/core/game_context.hpp"
#include "game/core/screens.hpp"
#include "game/core/sprite_loader.hpp"
#include "runtime/services/pack_service.hpp"

namespace px {

namespace {
// The defaults of what a test may bring instead (provided before start-up, it stays).
class loader_release final : public sprite_release {
 public:
  void free_res(game_context& c) override { FreeRes(c); }
};

class service_pack_check final : public pack_check {
 public:
  explicit service_pack_check(game_context& c) : c_(c) {}
  std::string remote_assets_check(const std::string& code) override {
    return c_.svc().packs->remote_assets_check(code);
  }

 private:
  game_context& c_;
};
}  // namespace

void register_core(game_context& c) {
  register_screens(c.w());
  if (!c.provides<sprite_release>()) c.provide<sprite_release>(c.make_provided<loader_release>());
  if (!c.provides<pack_check>()) c.provide<pack_check>(c.make_provided<service_pack_check>(c));
  // The composition root brings these.
  c.require<app_control_links>("app_control_links (texts, ads, first entrance)");
}

}  // namespace px
