// Must fail the layer check: a relative path reaches the menu's folder all the same.
#include "../menu/register_menu.hpp"
