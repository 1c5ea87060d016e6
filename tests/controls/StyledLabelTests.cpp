/*
 * Binds CStyledLabel to real static controls and judges the result by the pixels on screen, the
 * window styles and the messages that reach the parent. The fixture creates a red parent with one
 * bound label, Repaint forces both to draw, and Snapshot copies the label's pixels for counting
 * and measuring. Setters are followed by a repaint before any pixel is read, except where a test
 * checks that nothing was redrawn. Blink tests replace the label's timer with a very slow one and
 * send the ticks themselves. The windows must be visible on the desktop, because the pixels come
 * from the window DC.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/StyledLabel.h"
#include "res/resource.h"

namespace {

// Pure colours that differ from each other, so one pixel tells whether the parent, the fill or the
// text was drawn there.
const COLORREF kParentColor = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const char kParentClass[] = "StyledLabelTestParent";

// What the parent saw of the label's WM_NOTIFY.
struct NotifyRecord {
    int count;
    WPARAM wParam;
    NMHDR header;
};
// Shared by the window procedure and the tests, and cleared in SetUp so that counts do not carry
// over.
NotifyRecord g_notify;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        ++g_notify.count;
        g_notify.wParam = wParam;
        // Copied at once, because the pointer is only good while the message is being handled.
        g_notify.header = *reinterpret_cast<const NMHDR*>(lParam);
        return 0;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterParentClass()
{
    // The class stays registered for the whole process, and registering the same name again would
    // fail. Each SetUp can therefore call this.
    static bool registered = false;
    if (registered) return;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    // The system owns the brush once the class is registered, so it is not deleted here.
    windowClass.hbrBackground = ::CreateSolidBrush(kParentColor);
    windowClass.lpszClassName = kParentClass;
    registered = ::RegisterClassA(&windowClass) != 0;
}

void PumpMessages()
{
    MSG msg;
    // The limit ends the loop even if messages keep arriving, as WM_PAINT does for a window that
    // never validates its area.
    for (int i = 0; i < 1000 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The edges are inclusive, so right - left is one less than the width in pixels. It starts inside
// out, which lets the first pixel set all four sides and makes a box without pixels count as
// empty.
struct Box {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    bool IsEmpty() const { return left > right; }
};

// The label's client area as it is on screen, read with GetPixel on its window DC.
class Snapshot {
public:
    // Takes the pixels at the moment of construction and neither repaints nor pumps messages.
    // Later changes to the window do not alter a snapshot.
    explicit Snapshot(HWND hwnd)
    {
        RECT client;
        ::GetClientRect(hwnd, &client);
        m_width = client.right;
        m_height = client.bottom;
        HDC dc = ::GetDC(hwnd);
        // Rows are stored one after another, which At relies on: in a width of 200, pixel (5, 2)
        // has index 405.
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) m_pixels.push_back(::GetPixel(dc, x, y));
        ::ReleaseDC(hwnd, dc);
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Total() const { return static_cast<int>(m_pixels.size()); }
    COLORREF At(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    int Count(COLORREF color) const
    {
        int count = 0;
        for (COLORREF pixel : m_pixels) count += pixel == color;
        return count;
    }
    // Gives the smallest box around all pixels that the predicate accepts, or an empty one if
    // there are none.
    Box BoxOf(const std::function<bool(COLORREF)>& wanted) const
    {
        Box box;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (wanted(At(x, y))) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
    Box BoxOfColor(COLORREF color) const
    {
        return BoxOf([color](COLORREF pixel) { return pixel == color; });
    }
    // Everything that differs from the background.
    Box InkBox(COLORREF background) const
    {
        return BoxOf([background](COLORREF pixel) { return pixel != background; });
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};

// A red top-level window on screen with one static child bound to a styled label.
class StyledLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterParentClass();
        // Done before the windows exist, so nothing they send can be wiped out.
        std::memset(&g_notify, 0, sizeof(g_notify));
        // A popup without a border, so its client area is the full 320 x 240 and child positions
        // match it directly.
        m_parent = ::CreateWindowExA(0, kParentClass, "label test", WS_POPUP | WS_VISIBLE, 0, 0,
                                     320, 240, nullptr, nullptr, ::GetModuleHandleA(nullptr),
                                     nullptr);
        ASSERT_NE(nullptr, m_parent);
        m_label = std::make_unique<CStyledLabel>();
        // This label ends at y = 70. Tests that need another one place it at y = 80 or to the
        // right, since overlapping windows would spoil the pixels read.
        m_static = CreateStatic(SS_LEFT, 10, 10, 200, 60);
        ASSERT_TRUE(m_label->SubclassWindow(m_static));
        PumpMessages();
    }

    void TearDown() override
    {
        ::DestroyWindow(m_parent);
        // The window is destroyed first, so its last messages still find a live label object.
        m_label.reset();
        PumpMessages();
    }

    HWND CreateStatic(DWORD style, int x, int y, int width, int height)
    {
        // The capitals have no descenders, so an underline adds ink below them. For a child window
        // the menu parameter carries the control's ID, and all labels made here share the same
        // one.
        return ::CreateWindowExA(0, "STATIC", "HHMM", WS_CHILD | WS_VISIBLE | style, x, y,
                                 width, height, m_parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_HEADER_TITLE)),
                                 ::GetModuleHandleA(nullptr), nullptr);
    }

    // The parent paints its red background under the label, then the label paints.
    void Repaint()
    {
        ::RedrawWindow(m_parent, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The forced redraw paints before it returns; this clears whatever was posted meanwhile,
        // before pixels are read.
        PumpMessages();
    }

    Snapshot Paint()
    {
        Repaint();
        // Reads the fixture's own label only. Tests with further labels call Repaint and take
        // their own snapshot.
        return Snapshot(m_static);
    }

    // Sent, not posted, so the blink phase has changed when this returns.
    void Tick() { ::SendMessageA(m_static, WM_TIMER, IDT_LABEL_BLINK, 0); }

    HWND m_parent = nullptr;
    HWND m_static = nullptr;
    std::unique_ptr<CStyledLabel> m_label;
};

// The label's blink timer must exist; it is re-armed with a period no test reaches,
// so that only the tests' own WM_TIMER messages move the blink phase.
bool SlowDownBlinkTimer(HWND hwnd)
{
    // KillTimer fails when no such timer exists, so false means that the label had not started
    // blinking. The new timer keeps the ID, which lets the label stop it as its own, and its
    // period is one hour.
    return ::KillTimer(hwnd, IDT_LABEL_BLINK) &&
           ::SetTimer(hwnd, IDT_LABEL_BLINK, 3600 * 1000, nullptr) == IDT_LABEL_BLINK;
}

// Text edges are smoothed, so the one-pixel emboss copy of RGB(108, 28, 28) seldom
// shows its exact colour; it is told apart by its reddish tint.
bool IsEmbossTint(COLORREF pixel)
{
    // The full copy colour passes, as 108 is more than 28 + 40. Blended into white the lead of red
    // shrinks, from 80 down to 40 at half strength, so only pixels that are mostly copy count.
    // Grey, white and blue never pass.
    return GetRValue(pixel) > GetGValue(pixel) + 40 && GetRValue(pixel) > GetBValue(pixel) + 40;
}

LOGFONTA StockGuiFont()
{
    LOGFONTA font;
    // Cleared because the caller compares the whole structure byte by byte, including the unused
    // end of the face name.
    std::memset(&font, 0, sizeof(font));
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    return font;
}

TEST_F(StyledLabelTest, FreshLabelUsesSystemColoursAndStockFont)
{
    LOGFONTA stock = StockGuiFont();
    EXPECT_EQ(0, std::memcmp(&stock, &m_label->GetLogFont(), sizeof(stock)));

    Snapshot shot = Paint();
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The text starts at the top left, so the bottom right corner shows plain background.
    EXPECT_EQ(face, shot.At(shot.Width() - 1, shot.Height() - 1));
    EXPECT_GT(shot.Count(face), shot.Total() * 8 / 10);
    EXPECT_GT(shot.Count(::GetSysColor(COLOR_WINDOWTEXT)), 0);
}

TEST_F(StyledLabelTest, FontSettersChangeTheDescription)
{
    // The face name field has 32 bytes with its closing zero, so 31 is the longest name that fits
    // and 32 must be refused.
    const std::string face31(31, 'F');
    const std::string face32(32, 'G');
    const int twelvePoints = [] {
        HDC screen = ::GetDC(nullptr);
        // A negative height asks for the character height without internal leading. At 96 dots per
        // inch, 12 points give 12 * 96 / 72 = 16, so the value is -16.
        int height = -::MulDiv(12, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
        ::ReleaseDC(nullptr, screen);
        return height;
    }();
    const struct {
        const char* name;
        std::function<void(CStyledLabel&)> apply;
        std::function<void(const LOGFONTA& before, const LOGFONTA& after)> check;
    } cases[] = {
        {"bold", [](CStyledLabel& l) { l.SetBold(TRUE); },
         [](const LOGFONTA&, const LOGFONTA& f) { EXPECT_EQ(700, f.lfWeight); }},
        {"not bold", [](CStyledLabel& l) { l.SetBold(TRUE).SetBold(FALSE); },
         [](const LOGFONTA&, const LOGFONTA& f) { EXPECT_EQ(400, f.lfWeight); }},
        {"italic", [](CStyledLabel& l) { l.SetItalic(TRUE); },
         [](const LOGFONTA&, const LOGFONTA& f) { EXPECT_EQ(1, f.lfItalic); }},
        {"underline then off", [](CStyledLabel& l) { l.SetUnderline(TRUE).SetUnderline(FALSE); },
         [](const LOGFONTA&, const LOGFONTA& f) { EXPECT_EQ(0, f.lfUnderline); }},
        {"underline", [](CStyledLabel& l) { l.SetUnderline(TRUE); },
         [](const LOGFONTA&, const LOGFONTA& f) { EXPECT_EQ(1, f.lfUnderline); }},
        {"angle", [](CStyledLabel& l) { l.SetAngle(90, FALSE); },
         [](const LOGFONTA&, const LOGFONTA& f) {
             // The font counts in tenths of a degree.
             EXPECT_EQ(900, f.lfEscapement);
             EXPECT_EQ(900, f.lfOrientation);
         }},
        {"12 points", [](CStyledLabel& l) { l.SetPointSize(12); },
         [twelvePoints](const LOGFONTA& before, const LOGFONTA& f) {
             EXPECT_EQ(twelvePoints, f.lfHeight);
             EXPECT_STREQ(before.lfFaceName, f.lfFaceName);
             EXPECT_EQ(before.lfWeight, f.lfWeight);
         }},
        {"face name", [](CStyledLabel& l) { l.SetFaceName("Arial"); },
         [](const LOGFONTA& before, const LOGFONTA& f) {
             EXPECT_STREQ("Arial", f.lfFaceName);
             EXPECT_EQ(before.lfHeight, f.lfHeight);
         }},
        {"face name of 31 bytes", [&face31](CStyledLabel& l) { l.SetFaceName(face31.c_str()); },
         [&face31](const LOGFONTA&, const LOGFONTA& f) {
             EXPECT_STREQ(face31.c_str(), f.lfFaceName);
         }},
        {"face name of 32 bytes is refused",
         [&face32](CStyledLabel& l) { l.SetFaceName("Arial").SetFaceName(face32.c_str()); },
         [](const LOGFONTA&, const LOGFONTA& f) { EXPECT_STREQ("Arial", f.lfFaceName); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStyledLabel label;
        ASSERT_TRUE(label.SubclassWindow(CreateStatic(SS_LEFT, 10, 80, 200, 40)));
        // A copy, because the reference returned by GetLogFont would follow the changes made
        // below.
        LOGFONTA before = label.GetLogFont();
        c.apply(label);
        c.check(before, label.GetLogFont());
        ::DestroyWindow(label.m_hWnd);
    }
}

TEST_F(StyledLabelTest, FontSettersRemakeTheDrawnFont)
{
    m_label->SetTextColor(kBlue);
    // The plain label is the yardstick: each changed font is compared with its pixel count or box,
    // so no size of a particular font is assumed.
    Snapshot fresh = Paint();
    const Box normal = fresh.BoxOfColor(kBlue);
    ASSERT_FALSE(normal.IsEmpty());
    const struct {
        const char* name;
        std::function<void(CStyledLabel&)> apply;
        std::function<void(const Snapshot&, const Box&)> check;
    } cases[] = {
        {"point size", [](CStyledLabel& l) { l.SetPointSize(20); },
         [&normal](const Snapshot&, const Box& box) {
             EXPECT_GT(box.bottom - box.top, normal.bottom - normal.top);
         }},
        {"bold", [](CStyledLabel& l) { l.SetBold(TRUE); },
         [&fresh](const Snapshot& shot, const Box&) {
             EXPECT_GT(shot.Count(kBlue), fresh.Count(kBlue));
         }},
        {"underline", [](CStyledLabel& l) { l.SetUnderline(TRUE); },
         [&normal](const Snapshot&, const Box& box) { EXPECT_GT(box.bottom, normal.bottom); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStyledLabel label;
        // Same size as the fixture's label, which keeps the pixel counts comparable.
        HWND hwnd = CreateStatic(SS_LEFT, 10, 80, 200, 60);
        ASSERT_TRUE(label.SubclassWindow(hwnd));
        label.SetTextColor(kBlue);
        c.apply(label);
        Repaint();
        Snapshot shot(hwnd);
        c.check(shot, shot.BoxOfColor(kBlue));
        ::DestroyWindow(hwnd);
    }
}

TEST_F(StyledLabelTest, SettersBeforeBindingApplyOnceBound)
{
    CStyledLabel label;
    // There is no window yet, so the setters may only record their values. Binding must then keep
    // them instead of going back to the defaults.
    CStyledLabel& chained = label.SetBackColor(kGreen).SetTextColor(kBlue).SetBold(TRUE);
    // Chaining works on the label itself; a returned copy would lose the settings.
    EXPECT_EQ(&label, &chained);
    EXPECT_EQ(700, label.GetLogFont().lfWeight);

    HWND hwnd = CreateStatic(SS_LEFT, 10, 80, 200, 40);
    ASSERT_TRUE(label.SubclassWindow(hwnd));
    Repaint();
    Snapshot shot(hwnd);
    EXPECT_GT(shot.Count(kGreen), shot.Total() / 2);
    EXPECT_GT(shot.Count(kBlue), 0);
    ::DestroyWindow(hwnd);
}

TEST_F(StyledLabelTest, BackgroundFillAndTransparency)
{
    // Transparency wins over a custom colour and lets the parent's red show through. Switching it
    // off again brings back the button face colour and does not leave the red behind.
    const struct {
        const char* name;
        std::function<void(CStyledLabel&)> apply;
        COLORREF background;
    } cases[] = {
        {"default brush", [](CStyledLabel&) {}, ::GetSysColor(COLOR_BTNFACE)},
        {"custom colour", [](CStyledLabel& l) { l.SetBackColor(kGreen); }, kGreen},
        {"custom colour twice", [](CStyledLabel& l) { l.SetBackColor(kWhite).SetBackColor(kGreen); },
         kGreen},
        {"transparent", [](CStyledLabel& l) { l.SetTransparent(TRUE); }, kParentColor},
        {"transparent over a custom colour",
         [](CStyledLabel& l) { l.SetBackColor(kGreen).SetTransparent(TRUE); }, kParentColor},
        {"transparent and back", [](CStyledLabel& l) { l.SetTransparent(TRUE).SetTransparent(FALSE); },
         ::GetSysColor(COLOR_BTNFACE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStyledLabel label;
        HWND hwnd = CreateStatic(SS_LEFT, 10, 80, 200, 40);
        ASSERT_TRUE(label.SubclassWindow(hwnd));
        label.SetTextColor(kBlue);
        c.apply(label);
        Repaint();
        Snapshot shot(hwnd);
        // The corner gives the exact colour, and the share of 80 percent below shows that the
        // whole area was filled and not just its edge.
        EXPECT_EQ(c.background, shot.At(shot.Width() - 1, shot.Height() - 1));
        EXPECT_GT(shot.Count(c.background), shot.Total() * 8 / 10);
        EXPECT_GT(shot.Count(kBlue), 0);
        ::DestroyWindow(hwnd);
    }
}

TEST_F(StyledLabelTest, TextBlinkAlternatesOnEveryTick)
{
    const struct {
        const char* name;
        bool customBack;
    } cases[] = {
        {"without custom background: black", false},
        {"with custom background: vanishes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStyledLabel label;
        HWND hwnd = CreateStatic(SS_LEFT, 10, 80, 200, 40);
        ASSERT_TRUE(label.SubclassWindow(hwnd));
        if (c.customBack) label.SetBackColor(kGreen);
        label.SetTextColor(kBlue).SetBlinkText(TRUE);
        // Done before the first repaint, since pumping messages could otherwise deliver a real
        // tick and shift the phase.
        ASSERT_TRUE(SlowDownBlinkTimer(hwnd)) << "the blink timer runs";
        for (int tick = 0; tick < 3; ++tick) {
            SCOPED_TRACE(testing::Message() << "after tick " << tick);
            Repaint();
            Snapshot shot(hwnd);
            // Blinking starts in the hidden phase, so the text is missing after 0 and 2 ticks and
            // shown after 1.
            bool shown = tick % 2 == 1;
            EXPECT_EQ(shown, shot.Count(kBlue) > 0);
            if (!shown) {
                // On a custom background, hidden text is not drawn visibly at all and every pixel
                // is green. With the default brush it turns black instead of vanishing.
                if (c.customBack)
                    EXPECT_EQ(shot.Total(), shot.Count(kGreen));
                else
                    EXPECT_GT(shot.Count(kBlack), 0);
            }
            ::SendMessageA(hwnd, WM_TIMER, IDT_LABEL_BLINK, 0);
        }
        ::DestroyWindow(hwnd);
    }
}

TEST_F(StyledLabelTest, StoppingTextBlinkShowsTextAtTheNextRepaint)
{
    m_label->SetTextColor(kBlue).SetBlinkText(TRUE);
    ASSERT_TRUE(SlowDownBlinkTimer(m_static));
    EXPECT_EQ(0, Paint().Count(kBlue));
    m_label->SetBlinkText(FALSE);
    EXPECT_EQ(0, Snapshot(m_static).Count(kBlue)) << "no repaint of its own";
    // A failing KillTimer shows that the label has already removed the timer. The slow replacement
    // has the same ID, so stopping the blink hits it too.
    EXPECT_FALSE(::KillTimer(m_static, IDT_LABEL_BLINK)) << "timer stopped";
    EXPECT_GT(Paint().Count(kBlue), 0);
}

TEST_F(StyledLabelTest, StoppingBackgroundBlinkKeepsTextBlinkKind)
{
    m_label->SetTextColor(kBlue).SetBlinkText(TRUE);
    ASSERT_TRUE(SlowDownBlinkTimer(m_static));
    // Moves to the shown phase first, so that the check after stopping can tell a kept phase from
    // a reset one.
    Tick();
    EXPECT_GT(Paint().Count(kBlue), 0);
    // Both kinds of blinking share one timer, so switching off the kind that is not active still
    // stops it.
    m_label->SetBlinkBackground(FALSE);
    EXPECT_FALSE(::KillTimer(m_static, IDT_LABEL_BLINK)) << "timer stopped";
    EXPECT_GT(Paint().Count(kBlue), 0) << "text stays in the shown phase";
    // The timer is gone, but a tick sent by hand still changes the phase, which reveals the kind
    // the label remembers.
    Tick();
    EXPECT_EQ(0, Paint().Count(kBlue)) << "the blink kind is still text";
}

TEST_F(StyledLabelTest, BackgroundBlinkShowsReverseColoursInPhaseOne)
{
    // Unlike text blinking, this starts with the normal look, and the first tick swaps the text
    // and background colours.
    m_label->SetBackColor(kGreen).SetTextColor(kBlue).SetBlinkBackground(TRUE);
    ASSERT_TRUE(SlowDownBlinkTimer(m_static));
    Snapshot normal = Paint();
    EXPECT_EQ(kGreen, normal.At(normal.Width() - 1, normal.Height() - 1));
    EXPECT_GT(normal.Count(kBlue), 0);

    Tick();
    Snapshot reversed = Paint();
    EXPECT_EQ(kBlue, reversed.At(reversed.Width() - 1, reversed.Height() - 1));
    EXPECT_GT(reversed.Count(kGreen), 0);
    EXPECT_GT(reversed.Count(kBlue), reversed.Total() * 8 / 10);

    Tick();
    EXPECT_EQ(kGreen, Paint().At(0, normal.Height() - 1));

    // The third tick enters the reversed phase again, so stopping happens there. Background
    // blinking must return to normal colours, while stopped text blinking keeps its phase.
    Tick();
    m_label->SetBlinkBackground(FALSE);
    EXPECT_FALSE(::KillTimer(m_static, IDT_LABEL_BLINK)) << "timer stopped";
    EXPECT_EQ(kGreen, Paint().At(0, normal.Height() - 1)) << "stopped: normal colours again";
}

TEST_F(StyledLabelTest, ReverseBlinkWithDefaultBrushWritesInButtonFace)
{
    // No background colour is set, so the reversed text needs a substitute: the blue fills the
    // label and the letters take the system's button face colour.
    m_label->SetTextColor(kBlue).SetBlinkBackground(TRUE);
    ASSERT_TRUE(SlowDownBlinkTimer(m_static));
    Tick();
    Snapshot shot = Paint();
    EXPECT_GT(shot.Count(kBlue), shot.Total() * 8 / 10);
    EXPECT_GT(shot.Count(::GetSysColor(COLOR_BTNFACE)), 0);
}

TEST_F(StyledLabelTest, LinkClickWithoutOpenTargetNotifiesParent)
{
    m_label->SetHyperlink(TRUE, FALSE);
    ::SendMessageA(m_static, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The click is sent and the parent is told within the same call, so no messages need pumping.
    // The count must be exactly one, since a second notification would make the parent act twice.
    ASSERT_EQ(1, g_notify.count);
    EXPECT_EQ(static_cast<WPARAM>(IDC_HEADER_TITLE), g_notify.wParam);
    EXPECT_EQ(m_static, g_notify.header.hwndFrom);
    EXPECT_EQ(static_cast<UINT_PTR>(IDC_HEADER_TITLE), g_notify.header.idFrom);
    EXPECT_EQ(0x8200u, g_notify.header.code);
}

TEST_F(StyledLabelTest, HoverCursorIsSetOnSetCursor)
{
    // A system cursor is shared, so the test does not destroy it.
    HCURSOR hand = ::LoadCursorA(nullptr, IDC_HAND);
    m_label->SetHyperlink(TRUE, FALSE).SetHoverCursor(hand);
    // Sent directly with the client-area hit code, so the result does not depend on where the real
    // mouse is. The true return value tells Windows to leave the cursor as set.
    LRESULT handled = ::SendMessageA(m_static, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_static),
                                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_TRUE(handled);
    EXPECT_EQ(hand, ::GetCursor());
}

TEST_F(StyledLabelTest, StyleSettersAddAndRemoveTheirBits)
{
    const struct {
        const char* name;
        std::function<void(CStyledLabel&, BOOL)> set;
        int index;
        DWORD bit;
    } cases[] = {
        {"static edge", [](CStyledLabel& l, BOOL on) { l.SetStaticEdge(on); }, GWL_EXSTYLE,
         WS_EX_STATICEDGE},
        {"thin border", [](CStyledLabel& l, BOOL on) { l.SetThinBorder(on); }, GWL_STYLE, WS_BORDER},
        {"hyperlink", [](CStyledLabel& l, BOOL on) { l.SetHyperlink(on, FALSE); }, GWL_STYLE,
         SS_NOTIFY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD before = static_cast<DWORD>(::GetWindowLongA(m_static, c.index));
        // The bit has to be clear at the start, or setting it would prove nothing.
        ASSERT_EQ(0u, before & c.bit);
        c.set(*m_label, TRUE);
        // Comparing the whole style also shows that no other bit changed, and the check after
        // switching off demands the exact starting value.
        EXPECT_EQ(before | c.bit, static_cast<DWORD>(::GetWindowLongA(m_static, c.index)));
        c.set(*m_label, FALSE);
        EXPECT_EQ(before, static_cast<DWORD>(::GetWindowLongA(m_static, c.index)));
    }
}

// Sets one system colour for the test's duration.
class ScopedSysColor {
public:
    // The old colour is read in the initialiser list, before the body changes it.
    ScopedSysColor(int index, COLORREF color) : m_index(index), m_previous(::GetSysColor(index))
    {
        ::SetSysColors(1, &m_index, &color);
    }
    ~ScopedSysColor() { ::SetSysColors(1, &m_index, &m_previous); }

private:
    int m_index;
    COLORREF m_previous;
};

TEST_F(StyledLabelTest, SystemColourChangeRebuildsOnlyTheDefaultBrush)
{
    const COLORREF kTeal = RGB(0, 128, 128);
    CStyledLabel custom;
    HWND customHwnd = CreateStatic(SS_LEFT, 10, 80, 200, 40);
    ASSERT_TRUE(custom.SubclassWindow(customHwnd));
    custom.SetBackColor(kGreen);
    m_label->SetTextColor(kBlue);
    {
        // Windows tells top-level windows about the change, not their children, so the message is
        // sent to both labels by hand.
        ScopedSysColor teal(COLOR_BTNFACE, kTeal);
        ::SendMessageA(m_static, WM_SYSCOLORCHANGE, 0, 0);
        ::SendMessageA(customHwnd, WM_SYSCOLORCHANGE, 0, 0);
        // This repaints all children of the parent, so the snapshot of the second label below is
        // up to date as well.
        Snapshot shot = Paint();
        EXPECT_GT(shot.Count(kTeal), shot.Total() * 8 / 10);
        EXPECT_GT(shot.Count(kBlue), 0) << "the text colour stays";
        Snapshot customShot(customHwnd);
        // The custom brush does not come from the system colour, so the message must not replace
        // it with the default.
        EXPECT_GT(customShot.Count(kGreen), customShot.Total() * 8 / 10);
    }
    ::DestroyWindow(customHwnd);
}

TEST_F(StyledLabelTest, EmbossCopyLiesOnTheChosenSide)
{
    // Zero puts the copy up and to the left; other values, negative ones included, put it down and
    // to the right.
    const struct {
        int direction;
        bool upLeft;
    } cases[] = {{0, true}, {1, false}, {-3, false}};
    m_label->SetBackColor(kWhite).SetTextColor(kBlue).SetPointSize(14).SetBold(TRUE);
    // Measured before embossing and used as the reference for every case, so font, weight and size
    // must not change after this.
    Box plain = Paint().InkBox(kWhite);
    ASSERT_FALSE(plain.IsEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        // The text colour is set again because the round before ended with white text.
        m_label->SetTextColor(kBlue).SetEmbossed(TRUE, c.direction);
        Snapshot shot = Paint();
        EXPECT_GT(shot.Count(kBlue), 0) << "the text colour is restored after the copy";
        // The copy adds one pixel of ink on its side only.
        Box ink = shot.InkBox(kWhite);
        // If the plain ink runs from x = 3 to 40, up-left gives 2 to 40 and down-right gives 3 to
        // 41. The sides away from the copy must not move.
        const int shift = c.upLeft ? -1 : 1;
        EXPECT_EQ(plain.left + (c.upLeft ? shift : 0), ink.left);
        EXPECT_EQ(plain.top + (c.upLeft ? shift : 0), ink.top);
        EXPECT_EQ(plain.right + (c.upLeft ? 0 : shift), ink.right);
        EXPECT_EQ(plain.bottom + (c.upLeft ? 0 : shift), ink.bottom);

        // White text on white leaves only what the text does not cover of the copy.
        m_label->SetTextColor(kWhite);
        Snapshot copyOnly = Paint();
        EXPECT_FALSE(copyOnly.BoxOf(IsEmbossTint).IsEmpty());
        Box copy = copyOnly.InkBox(kWhite);
        if (c.upLeft) {
            EXPECT_EQ(plain.left - 1, copy.left);
            EXPECT_EQ(plain.top - 1, copy.top);
            // The copy has the same shape moved by one pixel, so on the far side it ends inside
            // the plain text's box.
            EXPECT_LT(copy.right, plain.right);
            EXPECT_LT(copy.bottom, plain.bottom);
        } else {
            EXPECT_EQ(plain.right + 1, copy.right);
            EXPECT_EQ(plain.bottom + 1, copy.bottom);
            EXPECT_GT(copy.left, plain.left);
            EXPECT_GT(copy.top, plain.top);
        }
    }
    // The text is still white on white, so any pixel in another colour would be a remaining copy.
    m_label->SetEmbossed(FALSE, 0);
    Snapshot off = Paint();
    EXPECT_EQ(off.Total(), off.Count(kWhite)) << "no copy once emboss is off";
}

TEST_F(StyledLabelTest, RotatedTextRunsUpwardFromTheCentre)
{
    CStyledLabel label;
    // Tall and narrow, since the text runs along the height, and placed to the right of the
    // fixture's label.
    HWND hwnd = CreateStatic(SS_LEFT, 230, 10, 80, 200);
    ASSERT_TRUE(label.SubclassWindow(hwnd));
    // Embossing is switched on here to show that rotated drawing leaves it out.
    label.SetBackColor(kWhite).SetTextColor(kBlue).SetEmbossed(TRUE, 0).SetAngle(90, TRUE);
    Repaint();
    Snapshot shot(hwnd);
    Box ink = shot.InkBox(kWhite);
    ASSERT_FALSE(ink.IsEmpty());
    // For the 80 x 200 label the centre is (40, 100). The ink must end between y = 97 and 101 and
    // have its right edge between x = 38 and 44, which leaves a few pixels for differences between
    // fonts.
    const int centreX = shot.Width() / 2;
    const int centreY = shot.Height() / 2;
    EXPECT_TRUE(shot.BoxOf(IsEmbossTint).IsEmpty()) << "no emboss when rotated";
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left)) << "runs vertically";
    EXPECT_LE(ink.bottom, centreY + 1);
    EXPECT_GT(ink.bottom, centreY - 4) << "starts at the centre";
    EXPECT_LE(ink.right, centreX + 4);
    EXPECT_GE(ink.right, centreX - 2);
    ::DestroyWindow(hwnd);
}

}  // namespace
