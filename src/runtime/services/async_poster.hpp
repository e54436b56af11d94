#pragma once
// How the outside components hand their messages to the game: world::post_async, or a
// recorder in tests. Called from any thread.
#include <functional>
#include <nlohmann/json.hpp>

namespace px {

using async_poster = std::function<void(nlohmann::json)>;

}  // namespace px
