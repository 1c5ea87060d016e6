// Compiled with -fexec-charset=GBK.
#include "tests/e2e/ExpectedTexts.h"

namespace expected {
const char kTitle[] = "安装 青禾钢结构网架排料优化软件4.8";
const char kBack[] = "< 上一步";
const char kNext[] = "下一步 >";
const char kCancel[] = "取消";
const char kFinish[] = "完成";
const char kWelcome[] = "欢迎安装";
const char kLicencePrompt[] = "请阅读下面的协议，只有接受该协议才能继续安装";
const char kAccept[] = "我接受此协议";
const char kDecline[] = "我不接受此协议";
const char kMustAccept[] = "你必须接受此协议才能继续!";
const char kCancelQuestion[] = "你确定要退出安装程序吗?";
const char kDestinationTitle[] = "配置";
const char kPathMissingQuestion[] = "此路径不存在，是否新建?";
const char kInvalidPath[] = "无效的路径!";
const char kSetupFailed[] = "安装错误，数据可能被破坏!";
const char kCompleteTitle[] = "安装完成";
const char kCompleteText[] = "软件安装完成。";
const char kProgressTitle[] = "正在安装，请稍候";
const char kCopyFile[] = "复制文件:";
const char kProductName[] = "青禾钢结构网架排料优化软件4.8";
const char kSwitches[] =
    "setup.exe 的命令行参数:\n"
    "/D=<文件夹>   安装到此文件夹；必须是最后一个参数，其后整行(包括空格)都是文件夹\n"
    "/?   显示此说明";
const char kUnknownSwitch[] = "无法识别或格式错误的参数:";
const char kAnotherRun[] = "此产品的另一个安装或卸载程序正在运行。请在它结束后再试。";
}  // namespace expected
