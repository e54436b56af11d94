#pragma once
// The age gate's own texts: the panel and the list are built in these, not from the
// localisation table, and any language without its own column reads English.
#include <string_view>

namespace px {

struct age_gate_texts {
  std::string_view prompt, confirm, privacy, title, ok, cancel;
};

const age_gate_texts& age_texts_for(std::string_view language);

}  // namespace px
