// The headless input script: what it reads, and the line it names when it cannot.
#include <gtest/gtest.h>

#include "InputScript.h"

namespace {

// Feeds script text straight from memory to InputScript::Parse and checks both outcomes: the
// events on success, the message on failure. The file name passed along needs no file behind it;
// the error cases expect to find it in the message.
TEST(InputScript, ReadsEventsSortedByFrameKeepingFileOrderWithinAFrame) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(
        InputScript::Parse("# a drag\n"
                           "12 up 600 900\n"
                           "10 down 540.5 960   # press\n"
                           "\n"
                           "11 move 600 900\n"
                           "10 key Escape\n",
                           "drag.txt", s, &error))
        << error;
    // Six lines give four events, as the comment line and the blank line add none. Frames 12, 10,
    // 11, 10 come out as 10, 10, 11, 12, with the press before the key because its line came
    // first; an unstable sort could swap them.
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Down);
    EXPECT_FLOAT_EQ(s.events[0].x, 540.5f);
    EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(s.events[1].key, "Escape");
    EXPECT_EQ(s.events[2].frame, 11);
    EXPECT_EQ(s.events[3].kind, ScriptEvent::Kind::Up);
}

struct Malformed {
    const char* text;
    const char* expected;
};

class InputScriptErrors : public ::testing::TestWithParam<Malformed> {};

TEST_P(InputScriptErrors, NameTheLineThatCannotBeRead) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(
        InputScript::Parse(std::string("0 down 1 1\n") + GetParam().text, "bad.txt", s, &error));
    EXPECT_NE(error.find("bad.txt:2: cannot read"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Each line breaks at a different point: "4" has a frame but no event, and "4 move 1 1 1" is
// complete before the extra word.
INSTANTIATE_TEST_SUITE_P(Lines, InputScriptErrors,
                         ::testing::Values(Malformed{"x down 1 1", "frame number"},
                                           Malformed{"-3 down 1 1", "frame number"},
                                           Malformed{"4", "event"},
                                           Malformed{"4 jump 1 1", "unknown event 'jump'"},
                                           Malformed{"4 down 1", "two pixel coordinates"},
                                           Malformed{"4 move 1 1 1", "unexpected '1'"},
                                           Malformed{"4 key", "key name"}));

}  // namespace
