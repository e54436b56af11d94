// Breaks a house rule: an entity type in a header named after something else.
class arrow final : public btn {
 public:
  const char* type_name() const override { return "arrow"; }
};
