#include "engine/contour/user_contour_library.h"

#include "framework/storage/first_of_each_id.h"

#include <utility>

namespace vd {

UserContourLibrary& UserContourLibrary::instance() {
    static UserContourLibrary library;
    return library;
}

UserContourLibrary::UserContourLibrary() : _store("contours", "library.json") {}

std::vector<UserContour> UserContourLibrary::parse(const Json& library) {
    return firstOfEachId<UserContour>(memberOf(library, "contours"), &UserContour::fromJson);
}

Task<void> UserContourLibrary::load() {
    if (!_loading) {
        _loading = true;
        co_await read();
    }
    co_await _loaded;
}

Task<void> UserContourLibrary::read() {
    try {
        const JsonStoreRead stored = co_await _store.read();
        if (stored.json) _contours = parse(*stored.json);
    } catch (const std::exception&) {
        // The store has logged why; the library stays empty.
    }
    _loaded.open();
    notifyListeners();
}

}  // namespace vd
