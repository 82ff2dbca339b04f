#pragma once

// Files of the data folder (Application::persistentDataPath) and of any other folder: listing, whole reads and
// writes, and the SHA-1 of a file. Every failure is an IOException that names the file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Platform::Files {

// The regular files directly in the folder (no sub-folders, nothing below them), in name order; a folder that does
// not exist has none.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder);

std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& file);

// Writes the file whole: the bytes go to a temporary file beside it that then replaces it, so a reader (or a
// crash) never finds it half written.
void WriteAllBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// The SHA-1 of the file's bytes as 40 upper-case hexadecimal digits.
std::string Sha1Hex(const std::filesystem::path& file);

}  // namespace Platform::Files
