// uninstall.exe: for now names the script it will run, uninstall.ini beside itself.
#include "payload/ModulePath.h"

#include <windows.h>
#include <stdio.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const char caption[] = "Uninstall";
    char scriptPath[MAX_PATH];
    if (!GetPathBesideProgram("uninstall.ini", scriptPath, sizeof scriptPath)) {
        MessageBoxA(NULL, "The program's folder path is too long.", caption, MB_OK | MB_ICONERROR);
        return 1;
    }
    char text[MAX_PATH + 64];
    snprintf(text, sizeof text, "The uninstaller will run the script:\r\n%s", scriptPath);
    MessageBoxA(NULL, text, caption, MB_OK | MB_ICONINFORMATION);
    return 0;
}
