/*
 * Gives each test its own scratch folder and one main window working in it. Open builds the form
 * on that folder, and Compare fills both boxes and runs the button's handler; both wait, so a test
 * reads a finished result. TearDown drops the form before the folder, since closing writes the
 * histories there.
 */
#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "ui/StdCtrls_win.h"

#include <fstream>
#include <sstream>

namespace zw::test {

bool TPicture::Has(const TRect& r, COLORREF colour) const
{
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (At(x, y) == colour)
                return true;
    return false;
}

std::unique_ptr<TPicture> Picture(TCustomControl& control)
{
    auto p = std::make_unique<TPicture>(control.ClientWidth(), control.ClientHeight());
    control.PaintTo(p->DC(), TRect{0, 0, control.ClientWidth(), control.ClientHeight()});
    return p;
}

void MainFormTest::SetUp()
{
    // The process id keeps parallel runs apart, the counter the tests within one.
    static int counter = 0;
    Dir = std::filesystem::temp_directory_path() /
          ("zwilix-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(Dir);
}

void MainFormTest::TearDown()
{
    Form.reset();
    // With an error code, a file still in use does not throw out of the clean-up.
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
}

std::u16string MainFormTest::Path(const std::string& name) const
{
    const std::wstring w = (Dir / name).wstring();
    return std::u16string(w.begin(), w.end());
}

std::u16string MainFormTest::Write(const std::string& name, const std::string& bytes)
{
    // Binary keeps line ends as given; the temporary stream closes here, before the name is handed
    // out.
    std::ofstream(Dir / name, std::ios::binary) << bytes;
    return Path(name);
}

std::string MainFormTest::Read(const std::u16string& path) const
{
    std::ifstream in(std::filesystem::path(std::wstring(path.begin(), path.end())), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void MainFormTest::Open(std::vector<std::u16string> args)
{
    const std::wstring dir = Dir.wstring();
    Form = std::make_unique<TMainForm>(nullptr, std::move(args), std::u16string(dir.begin(), dir.end()));
    Form->DoCreate();
    Form->WaitForComparison();
}

void MainFormTest::Compare(const std::u16string& left, const std::u16string& right)
{
    Form->ComboBox1->SetText(left);
    Form->ComboBox2->SetText(right);
    Form->SpeedButton3Click(Form->SpeedButton3);
    Form->WaitForComparison();
}

} // namespace zw::test
