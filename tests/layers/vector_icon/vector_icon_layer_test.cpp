// The vector icon layer value: copying with clear flags, equality and hash.
#include "layers/vector_icon/vector_icon_layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

VectorIconLayer makeIcon() {
    LayerCommon common;
    common.id = "i";
    common.bounds = QRectF(0, 0, 10, 10);
    return VectorIconLayer(common, "M0 0L1 1Z", QSizeF(24, 24), FillStyle(SolidFill{0xFF0000FFu}));
}

TEST(VectorIconLayer, CopyWithClearFlagsWinAndPuppetIsKept) {
    const VectorIconLayer icon = makeIcon();
    const auto copy = icon.copyWith("M1 1Z", QSizeF(10, 5), std::string("cat"), std::nullopt,
                                    FillStyle(SolidFill{0xFF000000u}), 2.0, std::nullopt, std::nullopt,
                                    /*clearFill=*/true);
    EXPECT_EQ(copy->svgPath(), "M1 1Z");
    EXPECT_EQ(copy->viewBox(), QSizeF(10, 5));
    EXPECT_EQ(copy->catalogId(), "cat");
    EXPECT_FALSE(copy->fillStyle());
    ASSERT_TRUE(copy->strokeStyle());
    EXPECT_EQ(copy->strokeWidth(), 2.0);
    EXPECT_FALSE(copy->equals(icon));
    EXPECT_TRUE(icon.copyWith()->equals(icon));
    EXPECT_EQ(icon.copyWith()->hash(), icon.hash());
    EXPECT_EQ(icon.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, -0.0)->hash(),
              icon.hash());
    EXPECT_THROW(icon.copyWith(std::nullopt, QSizeF(std::nan(""), 1)), std::invalid_argument);
    // The shared fields go through the base and keep the icon's own.
    const LayerPtr renamed = icon.copyWithCommon(icon.common().copyWith(std::nullopt, std::string("Ring")));
    EXPECT_EQ(renamed->name(), "Ring");
    EXPECT_EQ(static_cast<const VectorIconLayer&>(*renamed).svgPath(), "M0 0L1 1Z");
}

}  // namespace
}  // namespace vd
