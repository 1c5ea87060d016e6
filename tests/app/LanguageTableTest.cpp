// The built-in tables: layout, every text decoded back from its code page, and the builder's limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/LanguageTable.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

struct Language {
    const char* name;
    const LanguageTable* table;
    int codePage;  // 0: plain ASCII
};

const Language kLanguages[] = {
    {"simplified Chinese", &kSimplifiedChineseTable, 936},
    {"traditional Chinese", &kTraditionalChineseTable, 950},
    {"English", &kEnglishTable, 0},
};

// The texts as they must read, in UTF-8.
struct ExpectedTexts {
    int slot;
    const char* english;
    const char* simplified;
    const char* traditional;
};

const ExpectedTexts kExpected[] = {
    {1, "Install", "安装", "安裝"},
    {2, "Are you sure you want to cancel Setup?", "你确定要退出安装程序吗?", "你確定要退出安裝程序嗎?"},
    {3, "Creating link...", "正在创建快截方式...", "正在創建快截方式..."},
    {4, "Copy File:", "复制文件:", "復制文件:"},
    {5, "< Back", "< 上一步", "< 上一步"},
    {6, "Next >", "下一步 >", "下一步 >"},
    {7, "Cancel", "取消", "取消"},
    {8, "Finsish", "完成", "完成"},
    {11, "Vardello Server.lnk", "网架下料优化.lnk", "Vardello Server.lnk"},
    {12, "Help.lnk", "帮助.lnk", "幫助.lnk"},
    {13, "Uninstall Vardello.lnk", "卸载.lnk", "卸載.lnk"},
    {14, " ", " ", " "},
    {21, "Setup failed!", "安装错误，数据可能被破坏!", "安裝錯誤，數據可能被破壞!"},
    {22, "Invalid path!", "无效的路径!", "無效的路徑!"},
    {23, "This path does not exist. Do you want to create it?", "此路径不存在，是否新建?",
     "此路徑不存在，是否新建?"},
    {24, "Can't continue,You must agree the agreement first!", "你必须接受此协议才能继续!",
     "你必須接受此協議才能繼續!"},
    {25, "Please read the following agreement, only accepts the agreement to be able to continue",
     "请阅读下面的协议，只有接受该协议才能继续安装", "請閱讀下面的協議，只有接受該協議才能繼續安裝"},
    {26, "I accept the agreement", "我接受此协议", "我接受此協議"},
    {27, "I do not accept the agreement", "我不接受此协议", "我不接受此協議"},
    {28, "Welcome to intall Vardello Server", "欢迎安装", "歡迎安裝Vardello Server"},
    {31, "Setting", "配置", "配置"},
    {32, "Specify install directory", "选择安装目录", "選擇安裝目錄"},
    {33, "Auto-Load Setting:", "自动加载配置:", "自動加載配置:"},
    {34, "Destination Path:", "安装目录 :", "安裝目錄 :"},
    {41, "installing, please wait...", "正在安装，请稍候", "正在安裝，請稍候"},
    {42, "Processing:", "进度:", "進度:"},
    {43, "File name", "文件名", "文件名"},
    {51, "Install complete", "安装完成", "安裝完成"},
    {52, "Vardello Server install complete.", "软件安装完成。", "Vardello Server安裝完成。"},
    {53, "Accessing registry failed, please sure you have the privilege of accessing registry!",
     "无法操作注册表，请确保您有存取注册表的权限!", "無法操作注冊表，請確保您有存取注冊表的權限!"},
    {61, "Switches of setup.exe:",
     "setup.exe 的命令行参数:",
     "setup.exe 的命令行參數:"},
    {62, "/D=<folder>   install into this folder; the last switch: the rest of the line, spaces included",
     "/D=<文件夹>   安装到此文件夹；必须是最后一个参数，其后整行(包括空格)都是文件夹",
     "/D=<文件夾>   安裝到此文件夾；必須是最後一個參數，其後整行(包括空格)都是文件夾"},
    {63, "/?   this text",
     "/?   显示此说明",
     "/?   顯示此說明"},
    {64, "Unknown or malformed switch:",
     "无法识别或格式错误的参数:",
     "無法識別或格式錯誤的參數:"},
    {65, "Another installation or removal of this product is running. Try again when it has ended.",
     "此产品的另一个安装或卸载程序正在运行。请在它结束后再试。",
     "此產品的另一個安裝或卸載程序正在運行。請在它結束後再試。"},
};

std::string ExpectedText(const Language& language, int slot)
{
    for (const ExpectedTexts& expected : kExpected) {
        if (expected.slot != slot)
            continue;
        if (language.codePage == 936)
            return expected.simplified;
        if (language.codePage == 950)
            return expected.traditional;
        return expected.english;
    }
    return "";
}

// Decodes a text of the given code page to UTF-8; "<invalid>" when it is not valid there.
std::string DecodeToUtf8(int codePage, const char* text)
{
    const std::string invalid = "<invalid>";
    if (codePage == 0) {
        for (const char* p = text; *p; ++p)
            if (static_cast<unsigned char>(*p) >= 0x80)
                return invalid;
        return text;
    }
    if (*text == 0)
        return "";
#ifdef _WIN32
    wchar_t wide[SLOT_SIZE];
    int wideLength = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, -1, wide, SLOT_SIZE);
    if (wideLength == 0)
        return invalid;
    char utf8[4 * SLOT_SIZE];
    if (::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof(utf8), nullptr, nullptr) == 0)
        return invalid;
    return utf8;
#else
    iconv_t converter = iconv_open("UTF-8", codePage == 936 ? "CP936" : "CP950");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return "<no converter>";
    char utf8[4 * SLOT_SIZE];
    char* in = const_cast<char*>(text);
    size_t inLeft = strlen(text);
    char* out = utf8;
    size_t outLeft = sizeof(utf8);
    size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<size_t>(-1) || inLeft != 0)
        return invalid;
    return std::string(utf8, out);
#endif
}

TEST(LanguageTable, EverySlotIsZeroAfterItsText)
{
    EXPECT_EQ(25600u, sizeof(LanguageTable));
    for (const Language& language : kLanguages) {
        for (int k = 0; k < SLOT_COUNT; ++k) {
            const char* slot = language.table->slots[k];
            for (int i = static_cast<int>(strnlen(slot, SLOT_SIZE)); i < SLOT_SIZE; ++i)
                ASSERT_EQ(0, slot[i]) << language.name << " slot " << k << " byte " << i;
        }
    }
}

TEST(LanguageTable, EverySlotDecodesToItsText)
{
    for (const Language& language : kLanguages)
        for (int k = 0; k < SLOT_COUNT; ++k)
            EXPECT_EQ(ExpectedText(language, k), DecodeToUtf8(language.codePage, language.table->slots[k]))
                << language.name << " slot " << k;
}

struct LongestText {
    char bytes[SLOT_SIZE];
};

constexpr LongestText MakeLongestText()
{
    LongestText text{};
    for (int i = 0; i < SLOT_SIZE - 1; ++i)
        text.bytes[i] = static_cast<char>('a' + i % 26);
    return text;
}

constexpr LongestText kLongestText = MakeLongestText();
constexpr LanguageTable kBuiltTable =
    MakeLanguageTable({{SLOT_FINISH, "x"}, {SLOT_TITLE, kLongestText.bytes}, {SLOT_REGISTRY_FAILED, ""}});

TEST(LanguageTable, BuilderKeepsA255ByteTextWhole)
{
    EXPECT_EQ(std::string(kLongestText.bytes), std::string(kBuiltTable.slots[SLOT_TITLE], SLOT_SIZE - 1));
    EXPECT_EQ(0, kBuiltTable.slots[SLOT_TITLE][SLOT_SIZE - 1]);
    EXPECT_STREQ("", kBuiltTable.slots[SLOT_TITLE + 1]);
    EXPECT_STREQ("x", kBuiltTable.slots[SLOT_FINISH]);
    EXPECT_STREQ("", kBuiltTable.slots[SLOT_REGISTRY_FAILED]);
}

}  // namespace
