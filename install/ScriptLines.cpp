#include "install/ScriptLines.h"

#include <cstring>

namespace {

bool StartsWith(const CString& text, const char* start)
{
    return strncmp(text, start, strlen(start)) == 0;
}

// The text between a fixed start and a fixed end that do not overlap; empty when the
// line lacks either or nothing lies between them.
CString Between(const CString& line, int startLength, const char* end)
{
    const int endLength = static_cast<int>(strlen(end));
    if (line.GetLength() <= startLength + endLength) return CString();
    if (strcmp(static_cast<const char*>(line) + line.GetLength() - endLength, end) != 0) return CString();
    return CString(static_cast<const char*>(line) + startLength, line.GetLength() - startLength - endLength);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(const CString& line)
{
    for (int i = 0; i < line.GetLength(); ++i)
        if (line[i] != ' ' && line[i] != '\t') return false;
    return true;
}

}  // namespace

CString FormatRegistryLine(const char* registryPath)
{
    CString line;
    line.Format("%s%d,%s%s\n", kRegistryLineStart, SCRIPT_ROOT_LOCAL_MACHINE, registryPath, kRegistryLineEnd);
    return line;
}

CString FormatFileLine(const char* path)
{
    CString line;
    line.Format("%s%s%s\n", kFileLineStart, path, kPathLineEnd);
    return line;
}

CString FormatFolderLine(const char* path)
{
    CString line;
    line.Format("%s%s%s\n", kFolderLineStart, path, kPathLineEnd);
    return line;
}

CString FormatTextLine(const char* text)
{
    CString line;
    line.Format("%s\n", text);
    return line;
}

ScriptLine ParseScriptLine(const CString& line)
{
    ScriptLine parsed;
    parsed.line = line;
    const int length = line.GetLength();
    if (IsBlank(line)) {
        parsed.kind = SCRIPT_LINE_BLANK;
    } else if (StartsWith(line, kRegistryLineStart)) {
        // "J0," + one root digit + "," + the path + ","
        const int rootAt = static_cast<int>(strlen(kRegistryLineStart));
        if (length > rootAt + 1 && IsDigit(line[rootAt]) && line[rootAt + 1] == ',') {
            parsed.path = Between(line, rootAt + 2, kRegistryLineEnd);
            if (!parsed.path.IsEmpty()) {
                parsed.kind = SCRIPT_LINE_REGISTRY;
                parsed.root = line[rootAt] - '0';
            }
        }
    } else if (StartsWith(line, kFileLineStart) || StartsWith(line, kFolderLineStart)) {
        parsed.path = Between(line, static_cast<int>(strlen(kFileLineStart)), kPathLineEnd);
        if (!parsed.path.IsEmpty())
            parsed.kind = StartsWith(line, kFileLineStart) ? SCRIPT_LINE_FILE : SCRIPT_LINE_FOLDER;
    } else if (length >= 4 && line[0] == 'A' && IsDigit(line[1]) && IsDigit(line[2]) && line[3] == ',') {
        parsed.kind = SCRIPT_LINE_TEXT;
        parsed.textNumber = (line[1] - '0') * 10 + (line[2] - '0');
        parsed.text = line.Mid(4);
    }
    if (parsed.kind == SCRIPT_LINE_UNKNOWN) parsed.path.Empty();
    return parsed;
}

std::vector<CString> SplitScriptLines(const std::string& bytes)
{
    std::vector<CString> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        size_t next = end == std::string::npos ? bytes.size() : end + 1;
        size_t stop = end == std::string::npos ? bytes.size() : end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.emplace_back(bytes.data() + start, static_cast<int>(stop - start));
        start = next;
    }
    return lines;
}

std::string JoinScriptLines(const std::vector<CString>& lines)
{
    std::string bytes;
    for (const CString& line : lines) {
        bytes.append(line, static_cast<size_t>(line.GetLength()));
        bytes += "\r\n";
    }
    return bytes;
}
