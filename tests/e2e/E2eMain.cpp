// main of the end-to-end tests: --setup=<setup.exe> --screens=<folder for screenshots>.
#include <gtest/gtest.h>

#include "tests/e2e/E2eOptions.h"

E2eOptions theOptions;

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--setup=", 0) == 0) theOptions.setupExe = WindowsPath(arg.substr(8));
        if (arg.rfind("--screens=", 0) == 0) theOptions.screens = WindowsPath(arg.substr(10));
        if (arg.rfind("--payload=", 0) == 0) theOptions.payloadDir = WindowsPath(arg.substr(10));
        if (arg.rfind("--work=", 0) == 0) theOptions.workDir = WindowsPath(arg.substr(7));
        if (arg.rfind("--tamperer=", 0) == 0) theOptions.tamperer = WindowsPath(arg.substr(11));
        if (arg.rfind("--exchanger=", 0) == 0) theOptions.exchanger = WindowsPath(arg.substr(12));
        if (arg.rfind("--attacker=", 0) == 0) theOptions.attacker = WindowsPath(arg.substr(11));
        if (arg.rfind("--marker-dll=", 0) == 0) theOptions.markerDll = WindowsPath(arg.substr(13));
    }
    if (theOptions.setupExe.empty()) {
        fprintf(stderr, "usage: %s --setup=<setup.exe> [--screens=<folder>] [--payload=<folder>] [--work=<folder>]\n", argv[0]);
        return 2;
    }
    if (!theOptions.screens.empty()) ::CreateDirectoryA(theOptions.screens.c_str(), nullptr);
    return RUN_ALL_TESTS();
}
