#pragma once
// Whatever flies to a colour button (the pixters' flying pixter): while one flies, the palette
// holds still. Colouring sees the kind, its owner brings the entity.
#include "runtime/entity/entity.hpp"

namespace px {

class paint_flight : public entity {};

}  // namespace px
