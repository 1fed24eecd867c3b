// Short_Text edits: the copies at run time must leave every byte, past the length too, as the
// byte-by-byte copies of constant evaluation do, since records are saved with those bytes.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/short_text.h"

namespace tallix {
namespace {

using Text8 = Short_Text<8>;

enum class Edit { Append, Insert, Erase_Front };

struct Edit_Row {
    const char* why;
    std::string_view start;
    Edit edit;
    std::size_t pos;  // Insert: the position; Erase_Front: the count
    std::string_view s;
    std::string_view expected;
};

constexpr Edit_Row Edit_Rows[] = {
    {"append", "abc", Edit::Append, 0, "de", "abcde"},
    {"append cut at the capacity", "abcdef", Edit::Append, 0, "xyz", "abcdefxy"},
    {"append to a full text", "abcdefgh", Edit::Append, 0, "x", "abcdefgh"},
    {"insert in the middle", "abcd", Edit::Insert, 2, "XY", "abXYcd"},
    {"insert at the front", "abcd", Edit::Insert, 0, "XY", "XYabcd"},
    {"insert past the length goes at the end", "ab", Edit::Insert, 5, "XY", "abXY"},
    {"insert pushes the tail past the capacity", "abcdefg", Edit::Insert, 1, "XYZ", "aXYZbcde"},
    {"insert longer than the room left", "abcdef", Edit::Insert, 2, "0123456789", "ab012345"},
    {"insert nothing", "abc", Edit::Insert, 1, "", "abc"},
    {"erase some", "abcdef", Edit::Erase_Front, 2, "", "cdef"},
    {"erase nothing", "abcdef", Edit::Erase_Front, 0, "", "abcdef"},
    {"erase more than there is", "abc", Edit::Erase_Front, 9, "", ""},
};

// The row's edit on a text whose unused bytes are marked, so that what is left past the length shows.
constexpr Text8 Apply(const Edit_Row& row) {
    Text8 t;
    for (std::size_t i = 0; i < Text8::capacity; ++i) t.chars[i] = static_cast<char>('m' + i);
    t.assign(row.start);
    switch (row.edit) {
        case Edit::Append: t.append(row.s); break;
        case Edit::Insert: t.insert(row.pos, row.s); break;
        case Edit::Erase_Front: t.erase_front(row.pos); break;
    }
    return t;
}

template <std::size_t... I>
constexpr std::array<Text8, sizeof...(I)> Apply_All_At_Compile_Time(std::index_sequence<I...>) {
    return {Apply(Edit_Rows[I])...};
}

constexpr auto Compiled = Apply_All_At_Compile_Time(std::make_index_sequence<std::size(Edit_Rows)>());

TEST(ShortTextTest, EditsAtRunTimeLeaveTheBytesOfConstantEvaluation) {
    for (std::size_t i = 0; i < std::size(Edit_Rows); ++i) {
        const Edit_Row& row = Edit_Rows[i];
        SCOPED_TRACE(row.why);
        // Through a volatile index the row is not known at compile time, so the run-time copies run.
        volatile std::size_t index = i;
        const Text8 run = Apply(Edit_Rows[index]);
        EXPECT_EQ(run.view(), row.expected);
        EXPECT_EQ(Compiled[i].view(), row.expected);
        EXPECT_EQ(std::string_view(run.chars.data(), Text8::capacity),
                  std::string_view(Compiled[i].chars.data(), Text8::capacity));
    }
}

}  // namespace
}  // namespace tallix
