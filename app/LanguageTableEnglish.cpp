// The English texts, plain ASCII.
#include "app/LanguageTable.h"

constexpr SlotText kEnglishTexts[] = {
    {SLOT_TITLE, "Install"},
    {SLOT_CANCEL_QUESTION, "Are you sure you want to cancel Setup?"},
    {SLOT_CREATING_LINKS, "Creating link..."},
    {SLOT_COPY_FILE, "Copy File:"},
    {SLOT_BACK, "< Back"},
    {SLOT_NEXT, "Next >"},
    {SLOT_CANCEL, "Cancel"},
    {SLOT_FINISH, "Finsish"},
    {SLOT_SERVER_LINK, "Vardello Server.lnk"},
    {SLOT_HELP_LINK, "Help.lnk"},
    {SLOT_UNINSTALL_LINK, "Uninstall Vardello.lnk"},
    {SLOT_BLANK, " "},
    {SLOT_SETUP_FAILED, "Setup failed!"},
    {SLOT_INVALID_PATH, "Invalid path!"},
    {SLOT_CREATE_PATH_QUESTION, "This path does not exist. Do you want to create it?"},
    {SLOT_MUST_ACCEPT, "Can't continue,You must agree the agreement first!"},
    {SLOT_LICENSE_PROMPT, "Please read the following agreement, only accepts the agreement to be able to continue"},
    {SLOT_ACCEPT, "I accept the agreement"},
    {SLOT_DECLINE, "I do not accept the agreement"},
    {SLOT_WELCOME, "Welcome to intall Vardello Server"},
    {SLOT_DESTINATION_TITLE, "Setting"},
    {SLOT_DESTINATION_TEXT, "Specify install directory"},
    {SLOT_AUTOLOAD_LABEL, "Auto-Load Setting:"},
    {SLOT_PATH_LABEL, "Destination Path:"},
    {SLOT_PROGRESS_TITLE, "installing, please wait..."},
    {SLOT_PROGRESS_CAPTION, "Processing:"},
    {SLOT_FILE_NAME, "File name"},
    {SLOT_COMPLETE_TITLE, "Install complete"},
    {SLOT_COMPLETE_TEXT, "Vardello Server install complete."},
    {SLOT_REGISTRY_FAILED, "Accessing registry failed, please sure you have the privilege of accessing registry!"},
    {SLOT_SWITCHES, "Switches of setup.exe:"},
    {SLOT_SWITCH_FOLDER, "/D=<folder>   install into this folder; the last switch: the rest of the line, spaces included"},
    {SLOT_SWITCH_HELP, "/?   this text"},
    {SLOT_UNKNOWN_SWITCH, "Unknown or malformed switch:"},
    {SLOT_ANOTHER_RUN, "Another installation or removal of this product is running. Try again when it has ended."},
};
static_assert(IsValidTable(kEnglishTexts), "each slot once, texts of at most 255 bytes");

const LanguageTable kEnglishTable = FillLanguageTable(kEnglishTexts);
