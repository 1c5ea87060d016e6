// setup.exe's command line: what each form of the switches gives, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"

namespace {

struct CommandLineCase {
    const char* arguments;
    bool accepted;
    bool help;
    const char* folder;   // when accepted
    const char* refused;  // when not
};

const CommandLineCase kCases[] = {
    {"", true, false, "", ""},
    {"   ", true, false, "", ""},
    {"/D=E:\\Engineering Tools\\Vardello", true, false, "E:\\Engineering Tools\\Vardello", ""},
    {"/d=E:\\Tools  ", true, false, "E:\\Tools", ""},
    {"/? /D=E:\\A B", true, true, "E:\\A B", ""},
    {"\t/?", true, true, "", ""},
    {"\"/?\"", true, true, "", ""},
    {"\"/D=E:\\A B\"", true, false, "E:\\A B", ""},
    // A GB18030 folder: 誠 is D5 5C, its trail byte a backslash.
    {"/D=E:\\\xD5\x5C", true, false, "E:\\\xD5\x5C", ""},
    {"/X", false, false, "", "/X"},
    {"/? /Y", false, false, "", "/Y"},
    {"/D", false, false, "", "/D"},
    {"/DE:\\Tools", false, false, "", "/DE:\\Tools"},
    {"/D=", false, false, "", "/D="},
    {"/D=   ", false, false, "", "/D="},
    {"/D=E:\\Tools /?", false, false, "", "/D=E:\\Tools /?"},
    {"\"/D=E:\\A\" /?", false, false, "", "\"/D=E:\\A\" /?"},
    {"/?x", false, false, "", "/?x"},
    {"Vardello", false, false, "", "Vardello"},
    // Not yet built: refused rather than taken and ignored.
    {"/S", false, false, "", "/S"},
    {"/ALLUSERS", false, false, "", "/ALLUSERS"},
    {"/LOG=E:\\setup.log", false, false, "", "/LOG=E:\\setup.log"},
};

TEST(CommandLine, ReadsEachFormOfTheSwitches)
{
    for (const CommandLineCase& c : kCases) {
        SCOPED_TRACE(std::string("arguments: ") + c.arguments);
        SetupOptions options;
        CString refused;
        const BOOL accepted = ParseSetupArguments(c.arguments, &options, &refused);
        EXPECT_EQ(c.accepted, accepted != FALSE);
        if (accepted) {
            EXPECT_EQ(c.help, options.help != FALSE);
            EXPECT_STREQ(c.folder, options.folder);
            EXPECT_STREQ("", refused);
        } else {
            EXPECT_STREQ(c.refused, refused);
        }
    }
}

TEST(CommandLine, SkipsTheProgramsName)
{
    const struct {
        const char* commandLine;
        const char* arguments;
    } cases[] = {
        {"\"E:\\Setup Files\\setup.exe\" /D=E:\\A B", " /D=E:\\A B"},
        {"setup.exe /?", " /?"},
        {"setup.exe", ""},
        {"\"E:\\unclosed", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.arguments, SkipProgramName(c.commandLine)) << c.commandLine;
}

}  // namespace
