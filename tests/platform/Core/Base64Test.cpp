// Base64: the RFC 4648 test vectors, every byte value, and texts with more than one reading
// refused.
#include <gtest/gtest.h>

#include "platform/Core/Base64.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, TheStandardVectorsEncodeAndDecodeBothWays) {
    // Lengths 0 to 6 cover each remainder of division by three: one byte left over needs two
    // padding signs, two need one, and full groups need none.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        // Decode returns an optional, so empty text must yield an empty vector, not a missing
        // value.
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
    }
}

TEST(Base64Test, EveryByteValueSurvivesARoundTripWithBothLastCharacters) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
    const std::string text = Base64::Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    // The 256 bytes give 344 characters, long enough for an encoder that wraps lines to show
    // itself.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64Test, TextThatIsNotCanonicalBase64ReadsAsNothing) {
    // Besides wrong lengths, stray padding, whitespace and the URL alphabet's - and _, two entries
    // have leftover bits set. In Zh== the h is 100001; its last four bits are unused, so ignoring
    // them would read f, just as Zg== does.
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zm9v\n", "Zm 9", "Zm=v", "=Zm9",
                            "Zm9v====", "Zh==", "Zm9=", "Zm-v", "Zm_v"})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

}  // namespace
