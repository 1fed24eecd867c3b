// The engine's characters: Windows-1252 with pi and the exponential e in two of its places.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/char_map.h"
#include "tests/core/test_chars.h"

namespace tallix {
namespace {

// The test's macros are the engine's bytes of the characters they name.
static_assert(Byte_Of_Char(U'π') == static_cast<std::uint8_t>(PI[0]));
static_assert(Byte_Of_Char(U'ℯ') == static_cast<std::uint8_t>(E_CONST[0]));
static_assert(Byte_Of_Char(U'×') == static_cast<std::uint8_t>(TIMES[0]));
static_assert(Byte_Of_Char(U'·') == static_cast<std::uint8_t>(DOT[0]));
static_assert(Byte_Of_Char(U'°') == static_cast<std::uint8_t>(DEG[0]));
static_assert(Byte_Of_Char(U'²') == static_cast<std::uint8_t>(SQUARE[0]));
static_assert(Byte_Of_Char(U'³') == static_cast<std::uint8_t>(CUBE[0]));

TEST(CharMapTest, BytesAndTheirCharacters) {
    struct Row {
        std::uint8_t byte;
        char32_t shown;
    };
    const Row rows[] = {
        {0x00, U'\0'},    {'A', U'A'},      {0x7F, 0x7F},     {0x80, U'€'},     {0x81, 0x81},
        {0x8A, U'Š'},     {0x8D, 0x8D},     {0x8F, 0x8F},     {0x90, 0x90},     {0x91, U'‘'},
        {0x99, U'™'},     {0x9D, 0x9D},     {0x9F, U'Ÿ'},     {0xA0, 0xA0},     {0xB0, U'°'},
        {0xB5, U'µ'},     {0xB6, U'π'},     {0xB7, U'·'},     {0xD7, U'×'},     {0xE8, U'è'},
        {0xE9, U'ℯ'},     {0xEA, U'ê'},     {0xFF, U'ÿ'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.byte));
        EXPECT_EQ(Char_Of_Byte(r.byte), r.shown);
        EXPECT_EQ(Byte_Of_Char(r.shown), std::optional<std::uint8_t>(r.byte));
    }
}

TEST(CharMapTest, EveryByteComesBackFromItsCharacter) {
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(Byte_Of_Char(Char_Of_Byte(static_cast<std::uint8_t>(b))), std::optional<std::uint8_t>(b));
    }
}

TEST(CharMapTest, CharactersWithoutAByteFail) {
    // The pilcrow and e-acute lost their bytes to pi and e; the C1 controls that Windows-1252 fills
    // with printable characters have none either.
    const char32_t none[] = {U'¶', U'é', 0x80, 0x9F, U'Ω', U'√', U'€' + 1, 0xFFFD, 0x1F600, 0x110000};
    for (char32_t c : none) {
        SCOPED_TRACE(static_cast<unsigned long>(c));
        EXPECT_EQ(Byte_Of_Char(c), std::nullopt);
    }
}

TEST(CharMapTest, EngineTextAsUtf8) {
    std::string out = "=";
    Append_Utf8("A" PI E_CONST "\x80" DEG "\x81\xFF", out);
    EXPECT_EQ(out, "=A" U8_PI U8_E_CONST "\xE2\x82\xAC" U8_DEG "\xC2\x81\xC3\xBF");
}

}  // namespace
}  // namespace tallix
