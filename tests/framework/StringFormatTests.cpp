// CString::Format gives the texts the programs build with it, whichever runtime formats.
#include <gtest/gtest.h>

#include <string>

#include "framework/CString.h"

namespace {

TEST(StringFormat, TheConversionsInUse)
{
    const std::string longPath = "C:\\" + std::string(3000, 'p');
    const struct {
        const char* what;
        CString text;
        std::string expected;
    } cases[] = {
        {"texts", [] { CString s; s.Format("%s %s", "Setup", "\xB0\xB2\xD7\xB0"); return s; }(), "Setup \xB0\xB2\xD7\xB0"},
        {"zero-padded number", [] { CString s; s.Format("A%02d,%s", 7, "x"); return s; }(), "A07,x"},
        {"number", [] { CString s; s.Format("[%d,%s]\n", 2, "k"); return s; }(), "[2,k]\n"},
        {"hexadecimal", [] { CString s; s.Format("%s%lX%02X.exe", "~u", 0xABCDEFUL, 10u); return s; }(), "~uABCDEF0A.exe"},
        {"unsigned long", [] { CString s; s.Format("/p:%lu", 4294967295UL); return s; }(), "/p:4294967295"},
        {"long text", [&] { CString s; s.Format("\"%s\"", longPath.c_str()); return s; }(), "\"" + longPath + "\""},
        {"nothing", [] { CString s("old"); s.Format("%s", ""); return s; }(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, std::string(c.text, static_cast<size_t>(c.text.GetLength())));
    }
}

}  // namespace
