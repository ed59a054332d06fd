#pragma once
// A scratch directory per test, removed with everything in it afterwards.

#include <filesystem>
#include <string>
#include <string_view>

namespace zw::test {

class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Dir() const { return FDir; }
    // The full name of a file in the directory, as the program takes names.
    std::u16string File(std::u16string_view name) const;
    // Number of entries in the directory (left-over temporaries show here).
    int EntryCount() const;

private:
    std::filesystem::path FDir;
};

std::string ReadBytes(const std::u16string& path);
void WriteBytes(const std::u16string& path, std::string_view bytes);

} // namespace zw::test
