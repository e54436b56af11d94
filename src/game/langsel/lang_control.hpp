#pragma once
// The language screen: one button per language the pack service knows, the download of a
// missing pack with its progress bar, and the first run's automatic choice.
#include <string>
#include <vector>

#include "runtime/entity/entity.hpp"

namespace px {

class game_context;
class world;

class lang_control;
// Creation of langSel; answers the screen's control.
lang_control& create_lang(world& w);
// The game's text pictures again, for the language now chosen.
void rebuild_texts(world& w);

class lang_control final : public entity {
 public:
  static constexpr int tm_network = 0;
  // A language button's command: cmd_pressed plus its code's place in lang_list.
  static constexpr int cmd_pressed = 100;
  // The pack service's answer for a pack that is there and usable.
  static constexpr const char* ready = R"({"r":"ready"})";

  const char* type_name() const override { return "lang_control"; }
  void on_create() override;
  void on_timer(int n) override;
  void on_command(int n) override;
  void on_async(const nlohmann::json& message) override;
  void on_draw() override;
  void on_screen_end() override;
  void describe(nlohmann::json& out) const override;

  // A language button was pressed (after its squeeze).
  void pressed(const std::string& code);
  // The start-language dialog's three buttons.
  void retry_download();
  void def_lang();
  void another_lang();

  // The layout cell of button k: two buttons in the first row, four from the second on.
  static void button_position(int k, double& bx, double& by);

  std::vector<std::string> lang_list;
  std::string pending_loc;
  int load = 0;
  double dl = 0, dl_size = 100;
  std::string curr_download;  // a download the user started with a button
  std::string device_code;    // the device's language as a game code

 private:
  void build_buttons();
  void remove_buttons();
  bool listed(const std::string& code) const;
  bool present(const std::string& code) const;
  // Starts the pack's download; true (buttons removed, bar shown) when it began.
  bool start_download(const std::string& code);
  void go_on();
  // The no-network toast, as often as the start dialog allows it.
  void offer_toast();

  handle start_dialog_{};  // the start dialog this screen opened last (retry, English, another)
};

}  // namespace px
