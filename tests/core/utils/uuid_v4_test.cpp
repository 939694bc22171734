#include "core/utils/uuid_v4.h"

#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <regex>
#include <set>

namespace vd {
namespace {

TEST(UuidV4, LayoutVersionAndVariant) {
    const std::regex layout("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    std::set<char> variants;
    for (int i = 0; i < 2000; ++i) {
        const std::string id = uuidV4();
        ASSERT_TRUE(std::regex_match(id, layout)) << id;
        variants.insert(id[19]);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 2000u);
    EXPECT_EQ(variants.size(), 4u);  // 8, 9, a and b all occur
}

TEST(UuidV4, PythonReadsVersionFourRfc4122) {
    QStringList ids;
    for (int i = 0; i < 200; ++i) ids << QString::fromStdString(uuidV4());
    const std::string script =
        "import sys, uuid\n"
        "for s in sys.argv[1:]:\n"
        "    u = uuid.UUID(s)\n"
        "    assert u.version == 4 and u.variant == uuid.RFC_4122 and str(u) == s, s\n"
        "print(len(sys.argv) - 1)\n";
    EXPECT_EQ(test::runPython(script, {}, ids), "200\n");
}

}  // namespace
}  // namespace vd
