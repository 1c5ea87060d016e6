// Numbers of the string slots: entry N of InstallContext::slots is text N of the current language.
#pragma once

enum Slot {
    SLOT_TITLE = 1,
    SLOT_CANCEL_QUESTION = 2,
    SLOT_CREATING_LINKS = 3,
    SLOT_COPY_FILE = 4,
    SLOT_BACK = 5,
    SLOT_NEXT = 6,
    SLOT_CANCEL = 7,
    SLOT_FINISH = 8,
    SLOT_SERVER_LINK = 11,
    SLOT_HELP_LINK = 12,
    SLOT_UNINSTALL_LINK = 13,
    SLOT_BLANK = 14,
    SLOT_SETUP_FAILED = 21,
    SLOT_INVALID_PATH = 22,
    SLOT_CREATE_PATH_QUESTION = 23,
    SLOT_MUST_ACCEPT = 24,
    SLOT_LICENSE_PROMPT = 25,
    SLOT_ACCEPT = 26,
    SLOT_DECLINE = 27,
    SLOT_WELCOME = 28,
    SLOT_DESTINATION_TITLE = 31,
    SLOT_DESTINATION_TEXT = 32,
    SLOT_AUTOLOAD_LABEL = 33,
    SLOT_PATH_LABEL = 34,
    SLOT_PROGRESS_TITLE = 41,
    SLOT_PROGRESS_CAPTION = 42,
    SLOT_FILE_NAME = 43,
    SLOT_COMPLETE_TITLE = 51,
    SLOT_COMPLETE_TEXT = 52,
    SLOT_REGISTRY_FAILED = 53,
    SLOT_SWITCHES = 61,
    SLOT_SWITCH_FOLDER = 62,
    SLOT_SWITCH_HELP = 63,
    SLOT_UNKNOWN_SWITCH = 64,
    SLOT_ANOTHER_RUN = 65,
};

const int SLOT_COUNT = 100;
const int SLOT_SIZE = 256;

// A control of a dialog and the slot whose text it shows.
struct ControlText {
    int controlId;
    int slot;
};
