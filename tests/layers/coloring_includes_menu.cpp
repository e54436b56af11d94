// Must not build: colouring does not depend on the menu.
#include "game/menu/register_menu.hpp"
