#pragma once
// A main window on files in a scratch folder, and pictures of its controls.

#include "app/MainForm_win.h"
#include "ui/tests/WinTestSupport_win.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zw::test {

// What a control paints, read back pixel by pixel.
class TPicture : public TSurface {
public:
    TPicture(int width, int height) : TSurface(width, height), FWidth(width), FHeight(height) {}

    HDC DC() const { return Dc(); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    COLORREF At(int x, int y) const { return Pixel(x, y); }
    // Whether any pixel of the rectangle has the colour.
    bool Has(const TRect& r, COLORREF colour) const;

private:
    int FWidth, FHeight;
};

std::unique_ptr<TPicture> Picture(TCustomControl& control);

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file of the scratch folder; returns its full name.
    std::u16string Write(const std::string& name, const std::string& bytes);
    std::string Read(const std::u16string& path) const;
    std::u16string Path(const std::string& name) const;
    void Open(std::vector<std::u16string> args = {});
    void Close() { Form.reset(); }
    // Names the two files and runs "Compare".
    void Compare(const std::u16string& left, const std::u16string& right);

    std::filesystem::path Dir;
    std::unique_ptr<TMainForm> Form;
};

} // namespace zw::test
