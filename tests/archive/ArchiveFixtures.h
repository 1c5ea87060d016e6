// Small archives made in memory for the archive reader's tests and fuzz seeds: ZIP, gzip, tar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct ZipEntry {
    std::string name;
    std::string data;
    bool deflated = true;
    // Bytes cut from the end of the compressed data, its stated sizes and CRC kept.
    size_t cutCompressed = 0;
    // General-purpose flag bit 11 set: the name is UTF-8.
    bool utf8Name = false;
};

// A ZIP archive and where its parts lie, so that tests can damage or forge them.
struct ZipImage {
    std::string bytes;
    std::vector<size_t> localHeaders;
    std::vector<size_t> centralHeaders;
    std::vector<size_t> dataOffsets;
};

ZipImage MakeZip(const std::vector<ZipEntry>& entries);
// States this uncompressed size in both headers of the entry.
void ClaimZipSize(ZipImage& zip, size_t entry, uint32_t size);
// States this compressed size in both headers of the entry.
void ClaimZipCompressedSize(ZipImage& zip, size_t entry, uint32_t size);
// States this compression method in both headers of the entry.
void ClaimZipMethod(ZipImage& zip, size_t entry, uint16_t method);
// An archive without entries whose ZIP64 end record states count entries.
std::string MakeZip64WithCount(uint64_t count);

// gzip of the bytes, as one member.
std::string Gzip(const std::string& bytes);

// The fields of a tar header that the reader looks at, as raw field texts.
struct TarHeader {
    std::string name;
    std::string sizeField;      // up to 12 bytes; the rest of the field stays zero
    char type = '0';
    // The chksum field: blanks, the sum in octal with this many digits, then the tail.
    int checksumBlanks = 0;
    int checksumDigits = 6;
    std::string checksumTail = std::string("\0 ", 2);
    int checksumError = 0;      // added to the true sum
};

// A size field in the usual form: eleven octal digits and a zero byte.
std::string TarSize(uint64_t size);
std::string MakeTarHeader(const TarHeader& header);
// A tar member: header, data, padding to 512 bytes.
std::string TarMember(const std::string& name, const std::string& data, char type = '0');
// The two zero blocks that end a tar archive.
std::string TarEnd();

// Compressible bytes of the given length from a fixed seed.
std::string SampleBytes(size_t length, uint32_t seed);

// A folder of its own under the system's temporary folder, removed by RemoveTempFolder.
std::string MakeTempFolder();
void RemoveTempFolder(const std::string& folder);
std::string WriteFile(const std::string& folder, const std::string& name, const std::string& bytes);

}  // namespace fixtures
