#include "runtime/platform/platform.hpp"

namespace px {
namespace {

class headless_platform final : public platform {
 public:
  headless_platform(int w, int h) : w_(w), h_(h) {}
  bool headless() const override { return true; }
  bool poll(input_state&) override { return true; }
  void window_size(int& w, int& h) const override {
    w = w_;
    h = h_;
  }
  void set_window_size(int w, int h) override {
    w_ = w;
    h_ = h;
  }

 private:
  int w_, h_;
};

}  // namespace

std::unique_ptr<platform> make_headless_platform(int width, int height) {
  return std::make_unique<headless_platform>(width, height);
}

}  // namespace px
