// Breaks a house rule: a file written in place, where a crash leaves half of it.
void keep(const std::string& path, const std::string& text) { std::ofstream out(path); out << text; }
