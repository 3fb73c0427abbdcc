// Text from the option table reaches the manual page as written: nothing in it is read as a
// roff request or escape, and a flag's dashes are minus signs while a word's hyphen stays one.

#include "ManualPage.h"

#include <gtest/gtest.h>

using jetwash::RoffText;

TEST(ManualPage, TextIsEscapedForRoff)
{
    struct Case
    {
        std::string text;
        std::string roff;
    };
    const Case cases[] = {
        {"With --autoplay: write FILE", "With \\-\\-autoplay: write FILE"},
        {"--data-dir DIR, -x-y", "\\-\\-data\\-dir DIR, \\-x\\-y"},
        {"(-h shows this)", "(\\-h shows this)"},
        {"a first-person game, start-up", "a first-person game, start-up"},
        {".hidden would be a request", "\\&.hidden would be a request"},
        {"'too", "\\&'too"},
        {"C:\\path", "C:\\epath"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RoffText(c.text), c.roff) << c.text;
    }
}
