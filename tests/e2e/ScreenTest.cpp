// Where the wizard appears and how the licence page looks at the display's
// resolution: the frame centred on the screen, and the picture strip filling its
// whole area (this test also runs in a prefix set to 144 DPI).
#include <cstdlib>

#include "tests/e2e/SetupRun.h"

namespace {

// The licence page's picture: its only bitmap static.
HWND FindStrip(HWND page)
{
    for (HWND child = ::GetWindow(page, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "";
        ::GetClassNameA(child, name, sizeof(name));
        if (_stricmp(name, "Static") == 0 && (::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
            return child;
    }
    return nullptr;
}

bool IsWhite(COLORREF color)
{
    return GetRValue(color) > 245 && GetGValue(color) > 245 && GetBValue(color) > 245;
}

TEST(ScreenTest, FrameOpensCentredOnTheScreenOfTheMouse)
{
    SetupRun run;
    ASSERT_TRUE(run.Start());
    POINT cursor;
    ASSERT_TRUE(::GetCursorPos(&cursor));
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor));
    RECT frame;
    ASSERT_TRUE(::GetWindowRect(run.ui.Frame(), &frame));
    const RECT& area = monitor.rcWork;
    EXPECT_NEAR((area.left + area.right) / 2, (frame.left + frame.right) / 2, 1);
    EXPECT_NEAR((area.top + area.bottom) / 2, (frame.top + frame.bottom) / 2, 1);
    run.CancelAndQuit();
}

// The display's resolution, with real pixels: the test reads the screen as the wizard draws it.
int DisplayDpi()
{
    ::SetProcessDPIAware();
    HDC screen = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

class ResolutionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dpi = DisplayDpi();
        if (const char* expectedDpi = std::getenv("SETUP_TEST_DPI")) {
            ASSERT_EQ(atoi(expectedDpi), dpi) << "the prefix's resolution did not take effect";
        }
        ASSERT_TRUE(run.Start());
    }

    int dpi = 96;
    SetupRun run;
};

TEST_F(ResolutionTest, LicenceStripFillsItsArea)
{
    HDC screen = ::GetDC(nullptr);
    UiDriver& ui = run.ui;
    HWND page = ui.CurrentPage();
    HWND strip = FindStrip(page);
    ASSERT_TRUE(strip) << "no picture strip on the licence page";
    run.Screenshot("licence-page-" + std::to_string(dpi) + "dpi");

    // The strip's area is its rectangle within the page, which cuts it off at its bottom.
    RECT stripRect, pageRect, area;
    ::GetWindowRect(strip, &stripRect);
    ::GetWindowRect(page, &pageRect);
    ASSERT_TRUE(::IntersectRect(&area, &stripRect, &pageRect));
    if (dpi > 96) {
        EXPECT_GT(area.right - area.left, 120) << "at " << dpi << " DPI the strip's area is larger than its bitmap";
    }
    ui.Settle(300);
    int white = 0, samples = 0;
    for (int x = area.left; x < area.right; x += 2, ++samples)
        if (IsWhite(::GetPixel(screen, x, area.bottom - 1))) ++white;
    for (int y = area.top; y < area.bottom; y += 2, ++samples)
        if (IsWhite(::GetPixel(screen, area.right - 1, y))) ++white;
    ::ReleaseDC(nullptr, screen);
    EXPECT_LE(white * 20, samples) << white << " of " << samples
                                   << " pixels along the strip's bottom and right edges are page white";
    run.CancelAndQuit();
}

// Ink: the headings' navy and black, against the band, whose green never falls below 128.
bool IsInk(COLORREF color)
{
    return GetGValue(color) < 64;
}

// The bottom row of a label's first line of text on the screen, or -1.
int FirstLineBottom(HDC screen, HWND label)
{
    RECT rect;
    ::GetWindowRect(label, &rect);
    int bottom = -1, gap = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        bool ink = false;
        for (int x = rect.left; x < rect.right && !ink; ++x) ink = IsInk(::GetPixel(screen, x, y));
        if (ink) {
            bottom = y;
            gap = 0;
        } else if (bottom >= 0 && ++gap > 2) {
            break;
        }
    }
    return bottom;
}

TEST_F(ResolutionTest, HeaderTitleAndTextShareABaseline)
{
    UiDriver& ui = run.ui;
    ASSERT_TRUE(run.ToDestination());
    run.Screenshot("destination-page-" + std::to_string(dpi) + "dpi");
    HDC screen = ::GetDC(nullptr);
    int title = FirstLineBottom(screen, ui.PageControl(IDC_HEADER_TITLE));
    int text = FirstLineBottom(screen, ui.PageControl(IDC_HEADER_TEXT));
    ::ReleaseDC(nullptr, screen);
    ASSERT_GE(title, 0) << "no title drawn";
    ASSERT_GE(text, 0) << "no header text drawn";
    // Ideographs of both sizes end a pixel or two below the baseline.
    EXPECT_NEAR(title, text, 2) << "bottom rows of the title and of the text's first line at " << dpi << " DPI";
    run.CancelAndQuit();
}

}  // namespace
