#include "runtime/services/analytics.hpp"

#include <nlohmann/json.hpp>

#include "runtime/entity/log.hpp"

namespace px {

jsonl_analytics_sink::jsonl_analytics_sink(const std::string& path)
    : out_(path, std::ios::binary | std::ios::app) {
  if (!out_) log_line("analytics: cannot write " + path + "; reports are dropped");
}

std::string jsonl_analytics_sink::line_of(const analytics_record& r) {
  nlohmann::json j;
  j["frame"] = r.frame;
  j["name"] = r.name;
  if (!r.params) {
    j["params"] = nullptr;
  } else {
    auto parsed = nlohmann::json::parse(*r.params, nullptr, false);
    j["params"] = parsed.is_discarded() ? nlohmann::json(*r.params) : std::move(parsed);
  }
  // Invalid UTF-8 in a name must not throw out of a report.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void jsonl_analytics_sink::write(const analytics_record& r) {
  if (!out_) return;
  out_ << line_of(r) << '\n';
  out_.flush();  // a killed game still leaves every line it sent
}

void analytics_recorder::write(const analytics_record& r) {
  std::lock_guard lock(mutex_);
  records_.push_back(r);
}

std::vector<analytics_record> analytics_recorder::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

analytics::analytics(std::unique_ptr<analytics_sink> sink, frame_source frame)
    : sink_(std::move(sink)), frame_(std::move(frame)) {}

void analytics::report_event(const std::string& name) {
  if (sink_) sink_->write({frame_ ? frame_() : 0, name, std::nullopt});
}

void analytics::report_event(const std::string& name, const std::string& params_json) {
  if (sink_) sink_->write({frame_ ? frame_() : 0, name, params_json});
}

}  // namespace px
