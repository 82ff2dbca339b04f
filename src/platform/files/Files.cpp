/*
 * Loads and replaces whole files, lists a folder and hashes a file, with errors raised through one
 * helper that appends the path. The hash goes through the whole-file read, so it holds all the
 * bytes in memory at once. Between calls only the counter behind the temporary names persists.
 */
#include "platform/files/Files.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "platform/base/Exception.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/Encoding.h"

namespace Platform::Files {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& file, const std::error_code& error = {}) {
    std::string message = what + " " + file.string();
    if (error) message += ": " + error.message();
    throw IOException(message);
}

}  // namespace

std::vector<fs::path> ListFiles(const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) return {};
    std::vector<fs::path> files;
    fs::directory_iterator it(folder, error);
    if (error) Fail("Cannot list", folder, error);
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) Fail("Cannot list", folder, error);
        // An entry whose type cannot be read is left out rather than failing the whole list.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    // A failed increment turns the iterator into the end one and so stops the loop; this check
    // keeps a partial list from being returned.
    if (error) Fail("Cannot list", folder, error);
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> ReadAllBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail("Cannot open", file);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) Fail("Cannot read", file);
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) Fail("Cannot read", file);
    return bytes;
}

void WriteAllBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
    static std::atomic<unsigned> counter{0};
    fs::path temporary = file;
    // The process id separates processes and the counter separates calls within one: the first
    // write of a.json in process 4711 uses a.json.tmp-4711-0. Staying in the same folder lets
    // rename replace the file in one step.
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) Fail("Cannot write", temporary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may reach the disk only here, so a full disk shows up after the flush,
        // not after write().
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            Fail("Cannot write", temporary);
        }
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        Fail("Cannot replace", file, error);
    }
}

std::string Sha1Hex(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = ReadAllBytes(file);
    std::string hex = Crypto::ToHexLower(Crypto::Sha1(bytes));
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c; });
    return hex;
}

}  // namespace Platform::Files
