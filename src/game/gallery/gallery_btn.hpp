#pragma once
// The pill buttons of the gallery's actions, each with its label drawn right of its icon.
#include <string>

#include "game/ui/btn.hpp"

namespace px {

class gallery_btn final : public btn {
 public:
  const char* type_name() const override { return "gallery_btn"; }
  void on_draw() override;
  void on_action() override;
  void on_destroy() override;
  void describe(nlohmann::json& out) const override;

  // The picture and its label; `command` runs on `owner` (the gallery's controller).
  void set(const std::string& sprite, const std::string& label, callback on_tap);
  const std::string& label() const { return label_; }
  bool enabled = true;  // a greyed button does nothing

 private:
  std::string label_;
  int label_sprite_ = -1;
};

}  // namespace px
