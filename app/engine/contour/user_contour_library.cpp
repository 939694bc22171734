/*
 * Holds the saved contours in one shared library, leaving storage to StoredLibrary and supplying
 * the file's place and the reading of its entries.
 */
#include "engine/contour/user_contour_library.h"

#include "framework/storage/first_of_each_id.h"

#include <utility>

namespace vd {

UserContourLibrary& UserContourLibrary::instance() {
    static UserContourLibrary library;
    return library;
}

UserContourLibrary::UserContourLibrary() : StoredLibrary(JsonFileStore("contours", "library.json")) {}

std::vector<UserContour> UserContourLibrary::parse(const Json& library) {
    return firstOfEachId<UserContour>(memberOf(library, "contours"), &UserContour::fromJson);
}

}  // namespace vd
