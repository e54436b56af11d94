// Breaks a house rule: an entity looked up by the name of its type.
bool gate_open(const world& w) {
  for (const entity* e : w.entities())
    if (std::strcmp(e->type_name(), "captcha") == 0) return true;
  return false;
}
