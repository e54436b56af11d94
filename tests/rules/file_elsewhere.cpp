// Keeps the rules: a file of the asset tree, read as such.
bounded_file index(game_context& c) {
  return read_bounded(fs::path(c.assets_dir) / "index.json", read_cap::config);  // not the save area
}
