#include "services/shell/posix_chmod.h"

#include <sys/stat.h>

namespace vd {

bool posixChmod(const std::string& path) {
    return ::chmod(path.c_str(), S_IRUSR | S_IWUSR) == 0;
}

}  // namespace vd
