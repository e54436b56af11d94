// Breaks a house rule: a setting read by its key instead of its accessor.
bool intro_pending(game_context& c) { return c.settings().flag("pixt_intro"); }
