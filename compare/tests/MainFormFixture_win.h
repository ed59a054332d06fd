#pragma once
// A main window on files in a scratch folder, and pictures of its controls.

#include "compare/MainForm_win.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zw::test {

// A 32-bit picture of what a control paints.
class TPicture {
public:
    TPicture(int width, int height);
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    HDC DC() const { return FDC; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    COLORREF At(int x, int y) const;
    // Whether any pixel of the rectangle has the colour.
    bool Has(const TRect& r, COLORREF colour) const;

private:
    HDC FDC;
    HBITMAP FBitmap;
    HGDIOBJ FOld;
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
