/*
 * Gives file tests a directory of their own, and reads and writes whole files as raw bytes,
 * without line end conversion. The directory lives as long as its TTempDir object.
 */
#include "TestFiles.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

namespace zw::test {

TTempDir::TTempDir()
{
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        FDir = base / ("zwtest-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        // create_directory returns false when the directory already exists, and the loop then
        // tries another name.
        if (std::filesystem::create_directory(FDir))
            break;
    }
}

TTempDir::~TTempDir()
{
    std::error_code ec;
    // A test may have taken rights away, which could stop the removal. The error code keeps both
    // calls from throwing file system errors out of the destructor.
    std::filesystem::permissions(FDir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(FDir, ec);
}

std::u16string TTempDir::File(std::u16string_view name) const
{
    return (FDir / std::filesystem::path(std::u16string(name))).u16string();
}

int TTempDir::EntryCount() const
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(FDir), {}));
}

std::string ReadBytes(const std::u16string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::u16string& path, std::string_view bytes)
{
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace zw::test
