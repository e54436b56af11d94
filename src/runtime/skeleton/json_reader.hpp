#pragma once
// Checked access to the fields of a parsed JSON document: every read either yields a value
// of the right type or records why not, so the skeleton loader never throws or crashes.
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "runtime/skeleton/skeleton_data.hpp"

namespace px::skel::detail {

using json = nlohmann::json;

constexpr std::size_t max_items = 10000;      // bones, slots, attachments, keys of a timeline
constexpr std::size_t max_numbers = 200000;   // numbers of one vertex or uv list

class json_reader {
 public:
  // The first failure wins; later ones are ignored so the message names the root cause.
  bool fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = where + ": " + what;
    return false;
  }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // A number field; absent gives `fallback`, anything else but a finite number fails.
  float number(const json& obj, const char* key, float fallback, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) {
      fail(where + "." + key, "not a number");
      return fallback;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) {
      fail(where + "." + key, "number out of range");
      return fallback;
    }
    return float(v);
  }

  int integer(const json& obj, const char* key, int fallback, const std::string& where) {
    const float v = number(obj, key, float(fallback), where);
    if (v != std::floor(v) || std::fabs(v) > 1e8f) {
      fail(where + "." + key, "not an integer");
      return fallback;
    }
    return int(v);
  }

  std::optional<std::string> text(const json& obj, const char* key, const std::string& where,
                                  bool required) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
      if (required) fail(where + "." + key, "missing");
      return std::nullopt;
    }
    if (!it->is_string()) {
      fail(where + "." + key, "not a string");
      return std::nullopt;
    }
    return it->get<std::string>();
  }

  colour8 colour(const json& obj, const char* key, const std::string& where) {
    const auto s = text(obj, key, where, false);
    if (!s) return {};
    auto c = parse_colour(*s);
    if (!c) {
      fail(where + "." + key, "colour must be RRGGBBAA hex");
      return {};
    }
    return *c;
  }

  static std::optional<colour8> parse_colour(const std::string& s) {
    if (s.size() != 8 && s.size() != 6) return std::nullopt;
    std::uint8_t b[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < s.size(); i += 2) {
      int v = 0;
      for (std::size_t j = i; j < i + 2; ++j) {
        const char ch = s[j];
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return std::nullopt;
        v = v * 16 + d;
      }
      b[i / 2] = std::uint8_t(v);
    }
    return colour8{b[0], b[1], b[2], b[3]};
  }

  // An array field of at most `limit` items; absent gives nullptr without failing unless
  // `required`.
  const json* array(const json& obj, const char* key, const std::string& where, bool required,
                    std::size_t limit = max_items) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
      if (required) fail(where + "." + key, "missing");
      return nullptr;
    }
    if (!it->is_array()) {
      fail(where + "." + key, "not an array");
      return nullptr;
    }
    if (it->size() > limit) {
      fail(where + "." + key, "too many entries");
      return nullptr;
    }
    return &*it;
  }

  const json* object(const json& obj, const char* key, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_object()) {
      fail(where + "." + key, "not an object");
      return nullptr;
    }
    if (it->size() > max_items) {
      fail(where + "." + key, "too many entries");
      return nullptr;
    }
    return &*it;
  }

  bool numbers(const json& arr, std::vector<float>& out, const std::string& where) {
    if (arr.size() > max_numbers) return fail(where, "too many numbers");
    out.clear();
    out.reserve(arr.size());
    for (const auto& v : arr) {
      if (!v.is_number()) return fail(where, "not a number");
      const double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > 1e9) return fail(where, "number out of range");
      out.push_back(float(d));
    }
    return true;
  }

 private:
  std::string error_;
};

}  // namespace px::skel::detail
