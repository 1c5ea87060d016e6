// What the planted-DLL tests share with their marker DLL and the attacker: the names
// a DLL is planted under and the folder where the marker DLL notes each load.
#pragma once

// The usual names of a planted DLL, and every DLL that uninstall.exe or its copy
// load under Wine (WINEDEBUG=+loaddll).
inline const wchar_t* const kPlantedDllNames[] = {
    L"version.dll", L"uxtheme.dll", L"dwmapi.dll",   L"cryptbase.dll", L"userenv.dll", L"profapi.dll",
    L"propsys.dll", L"winmm.dll",   L"imm32.dll",    L"msimg32.dll",   L"comctl32.dll", L"shell32.dll",
    L"shcore.dll",  L"shlwapi.dll", L"combase.dll",  L"rpcrt4.dll",    L"sechost.dll", L"ucrtbase.dll",
    L"win32u.dll",  L"zlib1.dll",   L"wtsapi32.dll", L"oleaut32.dll",
};

// One file per load, "<DLL name>-<process id>.txt", holding the DLL's path.
inline const wchar_t kMarkerFolder[] = L"C:\\planted-dll-markers";
