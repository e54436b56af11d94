#pragma once
// The analytics SDK: two report operations (a name; a name with a JSON parameter text), sent
// at once to a sink. Nothing about the device is collected: a record is frame, name, params.
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace px {

struct analytics_record {
  std::uint64_t frame = 0;
  std::string name;
  std::optional<std::string> params;  // the parameter text as given; none for a plain report
};

class analytics_sink {
 public:
  virtual ~analytics_sink() = default;
  virtual void write(const analytics_record& r) = 0;
};

// One JSON line per report: {"frame":F,"name":N,"params":P}. P is the parameter text as JSON
// when it is valid JSON, the text itself as a string otherwise, null for a plain report.
class jsonl_analytics_sink final : public analytics_sink {
 public:
  explicit jsonl_analytics_sink(const std::string& path);
  bool ok() const { return static_cast<bool>(out_); }
  void write(const analytics_record& r) override;
  static std::string line_of(const analytics_record& r);

 private:
  std::ofstream out_;
};

// Keeps every record (tests).
class analytics_recorder final : public analytics_sink {
 public:
  void write(const analytics_record& r) override;
  std::vector<analytics_record> records() const;

 private:
  mutable std::mutex mutex_;
  std::vector<analytics_record> records_;
};

class analytics {
 public:
  using frame_source = std::function<std::uint64_t()>;
  analytics(std::unique_ptr<analytics_sink> sink, frame_source frame);

  void report_event(const std::string& name);
  void report_event(const std::string& name, const std::string& params_json);

  analytics_sink* sink() const { return sink_.get(); }

 private:
  std::unique_ptr<analytics_sink> sink_;
  frame_source frame_;
};

}  // namespace px
