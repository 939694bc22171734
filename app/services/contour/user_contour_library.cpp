/*
 * Loads the user's contours from a JSON store once per process and tells listeners when that is
 * done. The first load() does the reading; calls that arrive meanwhile park their coroutine in a
 * waiter list, which read() resumes. A failed read also counts as loaded, so it is not tried
 * again.
 */
#include "services/contour/user_contour_library.h"

#include <algorithm>
#include <utility>

namespace vd {

// Suspends a load() that overlaps the first one; read() resumes the stored handle.
class UserContourLibrary::LoadAwaiter {
  public:
    explicit LoadAwaiter(UserContourLibrary& library) : _library(library) {}
    bool await_ready() const noexcept { return _library._loaded; }
    void await_suspend(std::coroutine_handle<> handle) { _library._waiters.push_back(handle); }
    void await_resume() const noexcept {}

  private:
    UserContourLibrary& _library;
};

UserContourLibrary& UserContourLibrary::instance() {
    static UserContourLibrary library;
    return library;
}

UserContourLibrary::UserContourLibrary() : _store("contours", "library.json") {}

std::vector<UserContour> UserContourLibrary::parse(const Json& library) {
    std::vector<UserContour> contours;
    const auto list = library.is_object() ? library.find("contours") : library.end();
    if (!library.is_object() || list == library.end() || !list->is_array()) return contours;
    for (const Json& element : *list) {
        std::optional<UserContour> contour = UserContour::fromJson(element);
        if (!contour) continue;
        // The first contour with an id wins and file order is kept: ids a, b, a give the first a,
        // then b.
        if (std::none_of(contours.begin(), contours.end(),
                         [&](const UserContour& held) { return held.id == contour->id; }))
            contours.push_back(std::move(*contour));
    }
    return contours;
}

Task<void> UserContourLibrary::load() {
    if (_loaded) co_return;
    if (_loading) {
        co_await LoadAwaiter(*this);
        co_return;
    }
    _loading = true;
    co_await read();
}

Task<void> UserContourLibrary::read() {
    try {
        const JsonStoreRead stored = co_await _store.read();
        if (stored.json) _contours = parse(*stored.json);
    } catch (const std::exception&) {
        // The store has logged why; the library stays empty.
    }
    // Set before the waiters resume, so a resumed coroutine that calls load() again returns at
    // once.
    _loaded = true;
    // The list is moved out first, so nothing a resumed coroutine does can change the one being
    // walked.
    for (const std::coroutine_handle<> waiter : std::exchange(_waiters, {})) waiter.resume();
    notifyListeners();
}

}  // namespace vd
