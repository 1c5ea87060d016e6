#include "tests/archive/ArchiveFixtures.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fixtures {

namespace {

const uint16_t kStored = 0;
const uint16_t kDeflated = 8;
const uint16_t kDosTime = 0x6000;  // 12:00
const uint16_t kDosDate = 0x5A21;  // 2025-01-01

void Put16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

void Put64(std::string& out, uint64_t value)
{
    Put32(out, static_cast<uint32_t>(value & 0xFFFFFFFF));
    Put32(out, static_cast<uint32_t>(value >> 32));
}

void Patch32(std::string& out, size_t at, uint32_t value)
{
    std::string bytes;
    Put32(bytes, value);
    out.replace(at, 4, bytes);
}

void Patch16(std::string& out, size_t at, uint16_t value)
{
    std::string bytes;
    Put16(bytes, value);
    out.replace(at, 2, bytes);
}

const uint16_t kUtf8NameFlag = 1u << 11;

// windowBits -15 gives raw deflate as ZIP stores it, 31 a gzip member.
std::string Deflate(const std::string& bytes, int windowBits)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

void PutEndRecord(std::string& out, uint16_t count, uint32_t centralSize, uint32_t centralOffset)
{
    Put32(out, 0x06054b50);
    Put16(out, 0);  // this disk
    Put16(out, 0);  // disk of the central directory
    Put16(out, count);
    Put16(out, count);
    Put32(out, centralSize);
    Put32(out, centralOffset);
    Put16(out, 0);  // comment length
}

// For more entries than the end record counts: a ZIP64 end record at the current
// end of out, its locator, and an end record that points to them.
void PutZip64End(std::string& out, uint64_t count, uint64_t centralSize, uint64_t centralOffset)
{
    uint64_t recordOffset = out.size();
    Put32(out, 0x06064b50);  // ZIP64 end record
    Put64(out, 44);          // size of the rest of the record
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, count);
    Put64(out, count);
    Put64(out, centralSize);
    Put64(out, centralOffset);
    Put32(out, 0x07064b50);  // its locator
    Put32(out, 0);
    Put64(out, recordOffset);
    Put32(out, 1);
    PutEndRecord(out, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
}

}  // namespace

ZipImage MakeZip(const std::vector<ZipEntry>& entries)
{
    ZipImage zip;
    std::string central;
    for (const ZipEntry& entry : entries) {
        uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        std::string stored = entry.deflated ? Deflate(entry.data, -15) : entry.data;
        stored.resize(stored.size() - entry.cutCompressed);
        uint16_t method = entry.deflated ? kDeflated : kStored;
        bool isFolder = !entry.name.empty() && entry.name.back() == '/';
        uint16_t flags = entry.utf8Name ? kUtf8NameFlag : 0;

        size_t local = zip.bytes.size();
        zip.localHeaders.push_back(local);
        std::string& out = zip.bytes;
        Put32(out, 0x04034b50);
        Put16(out, 20);  // version needed
        Put16(out, flags);
        Put16(out, method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, crc);
        Put32(out, static_cast<uint32_t>(stored.size()));
        Put32(out, static_cast<uint32_t>(entry.data.size()));
        Put16(out, static_cast<uint16_t>(entry.name.size()));
        Put16(out, 0);  // extra length
        out += entry.name;
        zip.dataOffsets.push_back(out.size());
        out += stored;

        zip.centralHeaders.push_back(central.size());
        Put32(central, 0x02014b50);
        Put16(central, 20);  // version made by
        Put16(central, 20);  // version needed
        Put16(central, flags);
        Put16(central, method);
        Put16(central, kDosTime);
        Put16(central, kDosDate);
        Put32(central, crc);
        Put32(central, static_cast<uint32_t>(stored.size()));
        Put32(central, static_cast<uint32_t>(entry.data.size()));
        Put16(central, static_cast<uint16_t>(entry.name.size()));
        Put16(central, 0);  // extra length
        Put16(central, 0);  // comment length
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        Put32(central, isFolder ? 0x10 : 0x20);
        Put32(central, static_cast<uint32_t>(local));
        central += entry.name;
    }
    size_t centralOffset = zip.bytes.size();
    for (size_t& at : zip.centralHeaders)
        at += centralOffset;
    zip.bytes += central;
    if (entries.size() > 0xFFFF)
        PutZip64End(zip.bytes, entries.size(), central.size(), centralOffset);
    else
        PutEndRecord(zip.bytes, static_cast<uint16_t>(entries.size()), static_cast<uint32_t>(central.size()),
                     static_cast<uint32_t>(centralOffset));
    return zip;
}

void ClaimZipSize(ZipImage& zip, size_t entry, uint32_t size)
{
    Patch32(zip.bytes, zip.localHeaders[entry] + 22, size);
    Patch32(zip.bytes, zip.centralHeaders[entry] + 24, size);
}

void ClaimZipCompressedSize(ZipImage& zip, size_t entry, uint32_t size)
{
    Patch32(zip.bytes, zip.localHeaders[entry] + 18, size);
    Patch32(zip.bytes, zip.centralHeaders[entry] + 20, size);
}

void ClaimZipMethod(ZipImage& zip, size_t entry, uint16_t method)
{
    Patch16(zip.bytes, zip.localHeaders[entry] + 8, method);
    Patch16(zip.bytes, zip.centralHeaders[entry] + 10, method);
}

std::string MakeZip64WithCount(uint64_t count)
{
    // minizip takes an end record at offset 0 for none, so some bytes come first.
    std::string out = "prefix..";
    PutZip64End(out, count, 0, 0);
    return out;
}

std::string Gzip(const std::string& bytes)
{
    return Deflate(bytes, 31);
}

std::string TarSize(uint64_t size)
{
    char field[16];
    snprintf(field, sizeof field, "%011llo", static_cast<unsigned long long>(size));
    return std::string(field, 12);  // the zero byte included
}

std::string MakeTarHeader(const TarHeader& header)
{
    std::string block(512, '\0');
    block.replace(0, std::min<size_t>(header.name.size(), 100), header.name, 0, 100);
    block.replace(100, 8, std::string("0000644\0", 8));
    block.replace(108, 8, std::string("0001750\0", 8));
    block.replace(116, 8, std::string("0001750\0", 8));
    block.replace(124, header.sizeField.size(), header.sizeField);
    block.replace(136, 12, std::string("14721536000\0", 12));
    block[156] = header.type;
    block.replace(257, 8, std::string("ustar\0" "00", 8));

    block.replace(148, 8, std::string(8, ' '));
    unsigned sum = 0;
    for (unsigned char byte : block)
        sum += byte;
    sum += static_cast<unsigned>(header.checksumError);
    char digits[16];
    snprintf(digits, sizeof digits, "%0*o", header.checksumDigits, sum);
    std::string field = std::string(static_cast<size_t>(header.checksumBlanks), ' ') + digits + header.checksumTail;
    block.replace(148, 8, field.substr(0, 8));
    return block;
}

std::string TarMember(const std::string& name, const std::string& data, char type)
{
    TarHeader header;
    header.name = name;
    header.sizeField = TarSize(data.size());
    header.type = type;
    std::string member = MakeTarHeader(header) + data;
    member.resize((member.size() + 511) / 512 * 512, '\0');
    return member;
}

std::string TarEnd()
{
    return std::string(1024, '\0');
}

std::string SampleBytes(size_t length, uint32_t seed)
{
    // Words from a small vocabulary chosen by a linear congruential generator: it deflates
    // to roughly a third.
    static const char* const kWords[] = {"alpha ", "beam ", "load ", "node ", "truss ", "span ",
                                         "0.25 ", "1.5e3 ", "\r\n", "shear ", "moment ", "x"};
    std::string out;
    out.reserve(length + 8);
    uint32_t state = seed;
    while (out.size() < length) {
        state = state * 1664525u + 1013904223u;
        out += kWords[(state >> 16) % (sizeof kWords / sizeof kWords[0])];
        if ((state & 0xF00) == 0)
            out += static_cast<char>(state >> 24);
    }
    out.resize(length);
    return out;
}

std::string MakeTempFolder()
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        std::string leaf = "archive-tests-" + std::to_string(stamp % 1000000007ull) + "-" + std::to_string(attempt);
        if (fs::create_directory(base / leaf, error))
            return (base / leaf).string();
    }
    return std::string();
}

void RemoveTempFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

std::string WriteFile(const std::string& folder, const std::string& name, const std::string& bytes)
{
    std::string path = (std::filesystem::path(folder) / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace fixtures
