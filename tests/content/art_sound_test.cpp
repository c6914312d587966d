#include <gtest/gtest.h>

#include <cstdlib>

#include "content/art/contact_sheet.hpp"

namespace Zendrik {
namespace {

TEST(ContactSheet, WritesWhenAsked) {
    const char* path = std::getenv("SA_CONTACT_SHEET");
    if (path == nullptr || *path == '\0') GTEST_SKIP() << "set SA_CONTACT_SHEET=/path/sheet.png to write the art overview";
    std::string error;
    EXPECT_TRUE(art::WriteContactSheet(path, &error)) << error;
}

}  // namespace
}  // namespace Zendrik
