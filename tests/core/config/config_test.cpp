/*
 * Checks which bundle name the edition guard lets through and when a list of pages counts as
 * having mixed canvas sizes. The page rule runs on two small local structs that offer only
 * document.canvasSize, so no real document has to be built.
 */
#include "core/config/edition_bundle_mismatch.h"
#include "core/config/per_page_canvas_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace vd {
namespace {

TEST(EditionBundleMismatch, OnlyThisEditionsNamePasses) {
    EXPECT_FALSE(editionBundleMismatch("Vireldeck"));
    EXPECT_EQ(editionBundleMismatch("Foo"),
              "This Foo bundle was built for the Vireldeck edition - build it with "
              "-DTESSARYN_EDITION=vireldeck matching its flavor.");
    EXPECT_EQ(editionBundleMismatch("vireldeck").value_or("").rfind("This vireldeck bundle", 0), 0u);
    // An empty name gets a mismatch message too, so a bundle without a name does not pass.
    EXPECT_TRUE(editionBundleMismatch(""));
}

struct FakeDocument {
    QSizeF canvasSize;
};
struct FakePage {
    FakeDocument document;
};

TEST(PerPageCanvasSize, PagesDifferWhenAnySideDiffers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<FakePage> pages;
        bool differ;
    };
    // Neither an empty list nor a single page can differ. NaN never equals itself, so two pages of
    // the same NaN width do differ.
    const Case cases[] = {
        {{}, false},
        {{{{QSizeF(1024, 1024)}}}, false},
        {{{{QSizeF(1024, 1024)}}, {{QSizeF(1024, 1024)}}, {{QSizeF(1024, 1024)}}}, false},
        {{{{QSizeF(1024, 1024)}}, {{QSizeF(1024, 1023)}}}, true},
        {{{{QSizeF(1024, 1024)}}, {{QSizeF(1024, 1024)}}, {{QSizeF(512, 1024)}}}, true},
        {{{{QSizeF(nan, 10)}}, {{QSizeF(nan, 10)}}}, true},
        {{{{QSizeF(nan, 10)}}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PerPageCanvasSize::pagesDiffer(c.pages), c.differ);
}

}  // namespace
}  // namespace vd
