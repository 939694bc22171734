// Small file helpers for the connector tests.
#pragma once

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace vd::test {

// The variables that move a client's configuration are cleared before any test runs: a test that
// installs a connector must never write into the configuration of whoever runs it.
inline const bool kClientFolderVariablesCleared = [] {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("CODEX_HOME");
    return true;
}();

// Sets an environment variable, or clears it for none, until the end of the scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        set(value);
    }
    ~ScopedVariable() { set(_old); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(_name, value->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    const char* _name;
    std::optional<std::string> _old;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void spit(const std::string& path, const std::string& text, int mode = 0644) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
}

inline int modeOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

}  // namespace vd::test
