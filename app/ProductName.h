// The product's display name as UTF-8 source text. ProductName.cpp compiles it to
// code page 936 bytes; the version resources carry it as UTF-16.
#pragma once

#define PRODUCT_DISPLAY_NAME "青禾钢结构网架排料优化软件4.8"
