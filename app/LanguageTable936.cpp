// Compiled with -fexec-charset=GBK: the texts are code page 936 bytes.
#include "app/LanguageTable.h"

constexpr SlotText kSimplifiedChineseTexts[] = {
    {SLOT_TITLE, "安装"},
    {SLOT_CANCEL_QUESTION, "你确定要退出安装程序吗?"},
    {SLOT_CREATING_LINKS, "正在创建快截方式..."},
    {SLOT_COPY_FILE, "复制文件:"},
    {SLOT_BACK, "< 上一步"},
    {SLOT_NEXT, "下一步 >"},
    {SLOT_CANCEL, "取消"},
    {SLOT_FINISH, "完成"},
    {SLOT_SERVER_LINK, "网架下料优化.lnk"},
    {SLOT_HELP_LINK, "帮助.lnk"},
    {SLOT_UNINSTALL_LINK, "卸载.lnk"},
    {SLOT_BLANK, " "},
    {SLOT_SETUP_FAILED, "安装错误，数据可能被破坏!"},
    {SLOT_INVALID_PATH, "无效的路径!"},
    {SLOT_CREATE_PATH_QUESTION, "此路径不存在，是否新建?"},
    {SLOT_MUST_ACCEPT, "你必须接受此协议才能继续!"},
    {SLOT_LICENSE_PROMPT, "请阅读下面的协议，只有接受该协议才能继续安装"},
    {SLOT_ACCEPT, "我接受此协议"},
    {SLOT_DECLINE, "我不接受此协议"},
    {SLOT_WELCOME, "欢迎安装"},
    {SLOT_DESTINATION_TITLE, "配置"},
    {SLOT_DESTINATION_TEXT, "选择安装目录"},
    {SLOT_AUTOLOAD_LABEL, "自动加载配置:"},
    {SLOT_PATH_LABEL, "安装目录 :"},
    {SLOT_PROGRESS_TITLE, "正在安装，请稍候"},
    {SLOT_PROGRESS_CAPTION, "进度:"},
    {SLOT_FILE_NAME, "文件名"},
    {SLOT_COMPLETE_TITLE, "安装完成"},
    {SLOT_COMPLETE_TEXT, "软件安装完成。"},
    {SLOT_REGISTRY_FAILED, "无法操作注册表，请确保您有存取注册表的权限!"},
    {SLOT_SWITCHES, "setup.exe 的命令行参数:"},
    {SLOT_SWITCH_FOLDER, "/D=<文件夹>   安装到此文件夹；必须是最后一个参数，其后整行(包括空格)都是文件夹"},
    {SLOT_SWITCH_HELP, "/?   显示此说明"},
    {SLOT_UNKNOWN_SWITCH, "无法识别或格式错误的参数:"},
    {SLOT_ANOTHER_RUN, "此产品的另一个安装或卸载程序正在运行。请在它结束后再试。"},
};
static_assert(IsValidTable(kSimplifiedChineseTexts), "each slot once, texts of at most 255 bytes");

const LanguageTable kSimplifiedChineseTable = FillLanguageTable(kSimplifiedChineseTexts);
