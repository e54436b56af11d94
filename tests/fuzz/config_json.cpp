// Any bytes as config.json: every reader of its settings takes its default for what it cannot
// use, and a store without a valid key never reads or writes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/map_storage.hpp"
#include "runtime/entity/log.hpp"
#include "runtime/platform/json_depth.hpp"
#include "runtime/services/ad_mediation.hpp"
#include "runtime/services/pack_service.hpp"
#include "runtime/services/services.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  px::set_log_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The game reads the file the same way: a failed parse leaves the defaults.
  if (!px::json_depth_within(text)) return 0;
  auto config = nlohmann::json::parse(text, nullptr, false);
  if (config.is_discarded()) config = nlohmann::json::object();

  const auto store = px::map_storage::from_config(config);
  std::string error;
  if (!store.usable() && store.save("/nonexistent-fuzz/setting.json", {{"a", 1}}, error))
    std::abort();
  const auto packs = px::pack_service_config::from_config(config, "/assets", "/data");
  if (packs.max_archive_bytes == 0 || packs.limits.max_file_bytes == 0 ||
      packs.limits.max_total_bytes == 0 || packs.limits.max_entries == 0)
    std::abort();
  (void)px::consent_manager_config::from_config(config);
  (void)px::ads_app_key(config, true);
  (void)px::store_schemes(config);
  (void)px::config_text(config, "store_page_other");
  return 0;
}
