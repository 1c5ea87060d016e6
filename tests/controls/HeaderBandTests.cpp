/*
 * Checks the two calculations behind the header band, the colour of each column and the place of
 * the icon, with plain numbers and no window.
 */
#include <gtest/gtest.h>

#include "wizard/HeaderBand.h"

namespace {

struct BandCase {
    int width;
    int column;
    int red;
    int green;
    int blue;
};

// The colour runs from (0, 128, 64) to white at half the width and stays white from there. In a
// band of 600, column 150 is halfway up the slope: red 127.5, green 191.5 and blue 159.5, all cut
// to whole numbers. Column 299 is the last one below white.
const BandCase kBandCases[] = {
    {100, 0, 0, 128, 64},
    {100, 1, 5, 130, 67},
    {100, 25, 127, 191, 159},
    {100, 50, 254, 255, 255},  // 255 / 100 rounds just below 2.55
    {100, 51, 255, 255, 255},
    {100, 99, 255, 255, 255},
    {600, 0, 0, 128, 64},
    {600, 1, 0, 128, 64},
    {600, 150, 127, 191, 159},
    {600, 299, 254, 254, 254},
    {600, 300, 255, 255, 255},
    {600, 599, 255, 255, 255},
    {1, 0, 0, 128, 64},
};

TEST(HeaderBand, ColumnColours)
{
    for (const BandCase& c : kBandCases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " column " << c.column);
        // No valid colour part is -1, so one that the function leaves unset shows up.
        HeaderBandColor color = {-1, -1, -1};
        ASSERT_TRUE(GetHeaderBandColor(c.width, c.column, &color));
        EXPECT_EQ(c.red, color.red);
        EXPECT_EQ(c.green, color.green);
        EXPECT_EQ(c.blue, color.blue);
    }
}

TEST(HeaderBand, NoColumnOutsideTheBand)
{
    // Valid columns run from 0 to width - 1, so column 100 of 100 is already outside, and a width
    // of zero or less has no columns at all.
    const struct {
        int width;
        int column;
    } outside[] = {{0, 0}, {-5, 0}, {-5, -1}, {100, 100}, {100, -1}};
    for (const auto& c : outside) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " column " << c.column);
        HeaderBandColor color = {-1, -1, -1};
        EXPECT_FALSE(GetHeaderBandColor(c.width, c.column, &color));
    }
}

TEST(HeaderBand, IconCentredOnMarker)
{
    // The icon is 32 x 32, and half the marker's size is taken before 16 is subtracted. For left
    // -11 and right 0 that is -11 + 5 - 16 = -22; halving the difference to 32 instead would give
    // -21.
    const struct {
        int left, top, right, bottom;
        int x, y;
    } cases[] = {
        {10, 20, 42, 52, 10, 20},      // a 32 x 32 marker: the icon covers it exactly
        {0, 0, 33, 35, 0, 1},          // odd sizes: halves truncated
        {100, 40, 100, 40, 84, 24},    // an empty marker rectangle: centred on its point
        {-11, -9, 0, 0, -22, -21},     // left of and above the client area
        {0, 0, -33, -33, -32, -32},    // a reversed rectangle: halving truncates toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << ","
                                        << c.bottom);
        HeaderIconPosition position = GetHeaderIconPosition(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(c.x, position.x);
        EXPECT_EQ(c.y, position.y);
    }
}

}  // namespace
