#pragma once
// The analytics SDK: two report operations (a name; a name with a JSON parameter text), sent
// at once to a sink. Nothing about the device is collected: a record is frame, name, params.
#include <cstdint>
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
// The file is appended to only when it is a regular file (a FIFO, directory or device there
// drops the reports, with one log line). A line that would take it past max_bytes first moves
// it to "<path>.1", replacing the previous one, so it keeps at most twice that.
class jsonl_analytics_sink final : public analytics_sink {
 public:
  static constexpr std::uint64_t default_max_bytes = 1u << 20;
  explicit jsonl_analytics_sink(const std::string& path,
                                std::uint64_t max_bytes = default_max_bytes);
  ~jsonl_analytics_sink() override;
  jsonl_analytics_sink(const jsonl_analytics_sink&) = delete;
  jsonl_analytics_sink& operator=(const jsonl_analytics_sink&) = delete;
  bool ok() const { return fd_ >= 0; }
  void write(const analytics_record& r) override;
  static std::string line_of(const analytics_record& r);

 private:
  bool open_file(std::string& why);
  void rotate();

  std::mutex mutex_;
  std::string path_;
  std::uint64_t max_bytes_;
  std::uint64_t size_ = 0;
  int fd_ = -1;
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
