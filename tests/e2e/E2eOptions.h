// Options of an end-to-end test run, and what every test of a setup.exe run shares.
#pragma once

#include <string>

#include "tests/driver/UiDriver.h"

struct E2eOptions {
    std::string setupExe;
    std::string screens;
    std::string payloadDir;  // the payload's files as the build packed them
    std::string workDir;     // for the tests' own copies of setup.exe
    std::string tamperer;    // the program that tries to change the temporary payload copy
    std::string exchanger;   // the host program that exchanges a folder with a link
    std::string attacker;    // the program that tries to change the uninstaller's copy and its folder
    std::string markerDll;   // a DLL that notes where it was loaded
};

extern E2eOptions theOptions;

// The first window in a fresh prefix can take long to appear.
const DWORD kFirstWindowTimeoutMs = 60000;
const DWORD kStepTimeoutMs = 15000;

inline std::string ScreenshotPath(const std::string& name)
{
    return theOptions.screens.empty() ? std::string() : theOptions.screens + "\\" + name + ".bmp";
}
