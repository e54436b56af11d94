// Breaks a house rule: the print spool written past the save area's service.
void spool(game_context& c, const std::string& pdf) {
  std::string error;
  atomic_write(c.saves().paths().root() / "print" / "fox.pdf", pdf, error);
}
