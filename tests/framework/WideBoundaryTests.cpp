// The class library at the Win32 boundary: texts, font names and paths outside
// the system's ANSI code page come back as they went in.
#include <gtest/gtest.h>

#include "framework/CWnd.h"
#include "framework/Gdi.h"
#include "framework/WidePath.h"

namespace {

// 誠 ends in the byte 0x5C; 가 lies outside GBK (four bytes in GB18030).
const char kTrailByteName[] = "\xD5\x5C";
const char kOutsideGbk[] = "\x82\x37\xCF\x35";

TEST(WideBoundaryTest, WindowTextsGoAndComeBackInUtf16)
{
    CWnd window;
    window.m_hWnd = ::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window.m_hWnd);
    const std::string text = std::string("\xB0\xB2\xD7\xB0 ") + kTrailByteName + kOutsideGbk;  // 安装 誠가
    window.SetWindowText(text.c_str());
    wchar_t wide[16] = L"";
    ::GetWindowTextW(window.m_hWnd, wide, 16);
    EXPECT_STREQ(L"安装 誠가", wide);
    EXPECT_EQ(CString(text.c_str()), window.GetWindowText());
    ::DestroyWindow(window.m_hWnd);
    window.m_hWnd = nullptr;
}

TEST(WideBoundaryTest, FontFaceNamesKeepTheirCharacters)
{
    LOGFONTA wanted = {};
    wanted.lfHeight = -12;
    strcpy(wanted.lfFaceName, "\xCB\xCE\xCC\xE5");  // 宋体
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&wanted));
    LOGFONTW wide = {};
    ASSERT_EQ(static_cast<int>(sizeof(wide)), ::GetObjectW(font, sizeof(wide), &wide));
    EXPECT_STREQ(L"宋体", wide.lfFaceName);
    LOGFONTA back = {};
    ASSERT_TRUE(font.GetLogFont(&back));
    EXPECT_STREQ(wanted.lfFaceName, back.lfFaceName);
    EXPECT_EQ(-12, back.lfHeight);
}

TEST(WideBoundaryTest, FolderPathsAreMadeByCharacters)
{
    CString temp;
    ASSERT_TRUE(AfxGetTempPath(&temp));
    const CString top = temp + "wide-" + kOutsideGbk;
    const CString deepest = top + "\\" + kTrailByteName + "\\x";
    ASSERT_TRUE(AfxCreateFolderPath(deepest + "\\"));
    const std::wstring wideTop = CWidePath(top).Str();
    for (const wchar_t* folder : {L"", L"\\誠", L"\\誠\\x"})
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((wideTop + folder).c_str())) << folder;
    ::RemoveDirectoryW((wideTop + L"\\誠\\x").c_str());
    ::RemoveDirectoryW((wideTop + L"\\誠").c_str());
    ::RemoveDirectoryW(wideTop.c_str());

    CString file;
    ASSERT_TRUE(AfxGetTempFileName(temp, "VW", &file));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(CWidePath(file)));
    ::DeleteFileW(CWidePath(file));
}

}  // namespace
