// Resource and control ids shared by the program, its resource script and the tests.
// Kept free of C++ so that windres can read it too.
#ifndef SETUP_RESOURCE_H
#define SETUP_RESOURCE_H

// Dialog templates; a page's id equals its template id.
#define IDD_FRAME               131
#define IDD_LICENSE_PAGE        135
#define IDD_DESTINATION_PAGE    136
#define IDD_PROGRESS_PAGE       137
#define IDD_FINISH_PAGE         138

// Icons and bitmap.
#define IDI_FRAME               128
#define IDI_PAGE_HEADER_PLACE   130
#define IDI_HEADER              149
#define IDB_LICENSE_STRIP       132

// Resources of type "FILE".
#define IDR_PAYLOAD             139
#define IDR_LICENSE_ENGLISH     143
#define IDR_LICENSE_BIG5        144
#define IDR_LICENSE_GBK         148

// Frame controls.
#define IDC_BACK                12323
#define IDC_NEXT                12324
#define IDC_FINISH              12325
#define IDC_PAGE_AREA           1002
// The Cancel button is IDCANCEL (2).
#define IDC_CANCEL_BUTTON       2

// Page controls.
#define IDC_LICENSE_TEXT        1003
#define IDC_ACCEPT              1004
#define IDC_DECLINE             1005
#define IDC_LICENSE_TITLE       1006
#define IDC_HEADER_ICON         1007
#define IDC_HEADER_TITLE        1008
#define IDC_HEADER_TEXT         1009
#define IDC_HEADER_BAND         1010
#define IDC_CHECK_LIST          1011
#define IDC_PATH_LABEL          1012
#define IDC_PATH_EDIT           1013
#define IDC_BROWSE              1014
#define IDC_FILE_LABEL          1015
#define IDC_PROGRESS            1016
#define IDC_PROGRESS_CAPTION    1017
#define IDC_LICENSE_PROMPT      1018
#define IDC_CHECK_LIST_LABEL    1019
// The finish page's completion text is control 1009.
#define IDC_FINISH_TEXT         1009

// The uninstaller's dialogs and controls (uninstall/uninstall.rc). Its windows
// have no control 1002, so no test takes one for the wizard's frame.
#define IDD_UNINSTALL_PROGRESS  201
#define IDD_UNINSTALL_FOLDER    202
#define IDD_UNINSTALL_RESULT    203
#define IDC_UNINSTALL_STAGE     2001
#define IDC_UNINSTALL_ITEM      2002
#define IDC_UNINSTALL_PROGRESS  2003
#define IDC_FOLDER_EXPLANATION  2004
#define IDC_FOLDER_QUESTION     2005
#define IDC_FOLDER_REMOVE       2006
#define IDC_FOLDER_REMOVE_ALL   2007
#define IDC_FOLDER_KEEP         2008
#define IDC_RESULT_TEXT         2009
#define IDT_UNINSTALL_START     2

// Timers.
#define IDT_PROGRESS_START      0
#define IDT_LABEL_BLINK         1

#endif
