// The few Windows-style scalar types that portable code shares with the Windows build.
#pragma once

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned int UINT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
