// Compiled with -fexec-charset=BIG5: the texts are code page 950 bytes.
#include "app/LanguageTable.h"

constexpr SlotText kTraditionalChineseTexts[] = {
    {SLOT_TITLE, "安裝"},
    {SLOT_CANCEL_QUESTION, "你確定要退出安裝程序嗎?"},
    {SLOT_CREATING_LINKS, "正在創建快截方式..."},
    {SLOT_COPY_FILE, "復制文件:"},
    {SLOT_BACK, "< 上一步"},
    {SLOT_NEXT, "下一步 >"},
    {SLOT_CANCEL, "取消"},
    {SLOT_FINISH, "完成"},
    {SLOT_SERVER_LINK, "Vardello Server.lnk"},
    {SLOT_HELP_LINK, "幫助.lnk"},
    {SLOT_UNINSTALL_LINK, "卸載.lnk"},
    {SLOT_BLANK, " "},
    {SLOT_SETUP_FAILED, "安裝錯誤，數據可能被破壞!"},
    {SLOT_INVALID_PATH, "無效的路徑!"},
    {SLOT_CREATE_PATH_QUESTION, "此路徑不存在，是否新建?"},
    {SLOT_MUST_ACCEPT, "你必須接受此協議才能繼續!"},
    {SLOT_LICENSE_PROMPT, "請閱讀下面的協議，只有接受該協議才能繼續安裝"},
    {SLOT_ACCEPT, "我接受此協議"},
    {SLOT_DECLINE, "我不接受此協議"},
    {SLOT_WELCOME, "歡迎安裝Vardello Server"},
    {SLOT_DESTINATION_TITLE, "配置"},
    {SLOT_DESTINATION_TEXT, "選擇安裝目錄"},
    {SLOT_AUTOLOAD_LABEL, "自動加載配置:"},
    {SLOT_PATH_LABEL, "安裝目錄 :"},
    {SLOT_PROGRESS_TITLE, "正在安裝，請稍候"},
    {SLOT_PROGRESS_CAPTION, "進度:"},
    {SLOT_FILE_NAME, "文件名"},
    {SLOT_COMPLETE_TITLE, "安裝完成"},
    {SLOT_COMPLETE_TEXT, "Vardello Server安裝完成。"},
    {SLOT_REGISTRY_FAILED, "無法操作注冊表，請確保您有存取注冊表的權限!"},
    {SLOT_SWITCHES, "setup.exe 的命令行參數:"},
    {SLOT_SWITCH_FOLDER, "/D=<文件夾>   安裝到此文件夾；必須是最後一個參數，其後整行(包括空格)都是文件夾"},
    {SLOT_SWITCH_HELP, "/?   顯示此說明"},
    {SLOT_UNKNOWN_SWITCH, "無法識別或格式錯誤的參數:"},
    {SLOT_ANOTHER_RUN, "此產品的另一個安裝或卸載程序正在運行。請在它結束後再試。"},
};
static_assert(IsValidTable(kTraditionalChineseTexts), "each slot once, texts of at most 255 bytes");

const LanguageTable kTraditionalChineseTable = FillLanguageTable(kTraditionalChineseTexts);
