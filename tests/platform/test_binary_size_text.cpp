// What a binary value prints as: its size in bytes, with thousands separators.
#include <Velmora/platform/value_text.h>

#include <gtest/gtest.h>

namespace {

TEST(BinarySizeText, CountsTheBytesWithThousandsSeparators) {
    using velmora::platform::valuetext::binarySizeText;
    EXPECT_EQ(binarySizeText(0), "(二进制 0 字节)");
    EXPECT_EQ(binarySizeText(999), "(二进制 999 字节)");
    EXPECT_EQ(binarySizeText(1000), "(二进制 1,000 字节)");
    EXPECT_EQ(binarySizeText(1234), "(二进制 1,234 字节)");
    EXPECT_EQ(binarySizeText(1234567890), "(二进制 1,234,567,890 字节)");
}

}  // namespace
