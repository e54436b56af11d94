// Breaks a house rule: a program started through a shell.
void print_page(const std::string& file) { std::system(("lp " + file).c_str()); }
