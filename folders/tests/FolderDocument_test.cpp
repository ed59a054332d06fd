#include "folders/FolderDocument.h"

#include "base/Cancel.h"
#include "base/Decimal.h"
#include "base/Unicode.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace zw {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

std::string U8(const std::u16string& s) { return Utf16ToUtf8(s); }

void Write(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    WriteBytes(path.u16string(), bytes);
}

// Takes in what the threads found until done holds (the walk ended by default).
void Settle(TFolderDocument& doc, const std::function<bool()>& done = {})
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        doc.Absorb();
        if (done ? done() : !doc.Walking())
            return;
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the document never settled";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::optional<size_t> RowNamed(const TFolderDocument& doc, std::u16string_view relative)
{
    for (size_t r = 0; r < doc.RowCount(); ++r)
        if (doc.Relative(doc.NodeOf(r)) == relative)
            return r;
    return std::nullopt;
}

// Every folder unfolded, so that every pair is a row.
void UnfoldAll(TFolderDocument& doc)
{
    for (size_t r = 0; r < doc.RowCount(); ++r)
        doc.Expand(r, true);
}

// The rows as "relative: status".
std::vector<std::string> Rows(const TFolderDocument& doc)
{
    std::vector<std::string> rows;
    for (size_t r = 0; r < doc.RowCount(); ++r)
        rows.push_back(U8(doc.Relative(doc.NodeOf(r))) + ": " + U8(doc.StatusText(doc.RowNode(r))));
    return rows;
}

class FolderDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write(L() / "same.txt", "one\n");
        Write(R() / "same.txt", "one\n");
        Write(L() / "src/main.c", "int main;\n");
        Write(R() / "src/main.c", "int main(void);\n");
        Write(L() / "src/util.c", "u\n");
        Write(R() / "src/util.c", "u\n");
        Write(L() / "src/deep/x.h", "x\n");
        Write(R() / "src/deep/x.h", "y\n");
        Write(L() / "gone.txt", "g\n");
        Write(R() / "new/inner.txt", "n\n");
        Write(R() / "new/more/leaf.txt", "leaf\n");
        Write(L() / "clash/x", "folder on the left\n");
        Write(R() / "clash", "file on the right\n");
        Write(L() / "build/out.obj", "o1\n");
        Write(R() / "build/out.obj", "o2\n");
    }
    fs::path L() const { return FDir.Dir() / "l"; }
    fs::path R() const { return FDir.Dir() / "r"; }
    std::unique_ptr<TFolderDocument> Open(TFolderFilters filters = {}, TTreeOptions options = {})
    {
        auto doc = std::make_unique<TFolderDocument>(L().u16string(), R().u16string(), options, std::move(filters),
                                                     [] {});
        Settle(*doc);
        return doc;
    }
    TTempDir FDir;
};

TEST_F(FolderDocument, FoldersFoldAndUnfoldAndCountEveryPair)
{
    auto doc = Open();
    // Folders first, then files, each in the names' order; folded at first.
    EXPECT_EQ(Rows(*doc), (std::vector<std::string>{"build: different", "clash: different kinds",
                                                    "new: only right", "src: different", "gone.txt: only left",
                                                    "same.txt: identical"}));
    const size_t src = *RowNamed(*doc, u"src");
    EXPECT_TRUE(doc->HasChildren(src));
    doc->Expand(src, true);
    EXPECT_EQ(Rows(*doc)[src + 1], "src/deep: different");
    EXPECT_EQ(Rows(*doc)[src + 2], "src/main.c: different");
    EXPECT_EQ(Rows(*doc)[src + 3], "src/util.c: identical");
    doc->Expand(src + 1, true);
    EXPECT_EQ(Rows(*doc)[src + 2], "src/deep/x.h: different");
    // Folding the outer folder hides its unfolded inner one too.
    doc->Expand(src, false);
    EXPECT_EQ(doc->RowCount(), 6u);
    // Pairs inside a folder on one side only are its side's only.
    UnfoldAll(*doc);
    EXPECT_EQ(Rows(*doc)[*RowNamed(*doc, u"new/more/leaf.txt")], "new/more/leaf.txt: only right");
    const TFolderCounts c = doc->Counts();
    EXPECT_EQ(c.Different, 4u);  // build/out.obj, clash, src/main.c, src/deep/x.h
    EXPECT_EQ(c.OnlyLeft, 1u);   // gone.txt (a folder against a file is not walked)
    EXPECT_EQ(c.OnlyRight, 4u);  // new, new/inner.txt, new/more, new/more/leaf.txt
    EXPECT_EQ(c.Identical, 2u);
    EXPECT_EQ(doc->CountsText(), u"4 different, 1 only left, 4 only right, 2 identical");
    EXPECT_EQ(doc->RowName(*RowNamed(*doc, u"src/main.c")),
              u"src/main.c, different, left 10 bytes, right 16 bytes");
    EXPECT_EQ(doc->RowName(*RowNamed(*doc, u"src")), u"src, folder, different");
}

#ifndef _WIN32
// The pairs that differ, as diff -rq reports them: a pair inside a folder on
// one side only is reported with its folder.
std::set<std::string> DiffReports(const fs::path& l, const fs::path& r)
{
    const std::string command = "LC_ALL=C diff -rq '" + l.string() + "' '" + r.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::set<std::string> reports;
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        s.pop_back();
        const std::string lp = l.string() + "/", rp = r.string() + "/";
        if (s.rfind("Only in ", 0) == 0) {
            const size_t colon = s.find(": ");
            std::string folder = s.substr(8, colon - 8);
            const bool left = folder.rfind(l.string(), 0) == 0;
            folder = folder.substr((left ? l : r).string().size());
            if (!folder.empty())
                folder = folder.substr(1) + "/";
            reports.insert(folder + s.substr(colon + 2) + (left ? ": only left" : ": only right"));
        } else {
            // "Files L/x and R/x differ", "File L/x is a directory while file R/x is a regular file"
            const size_t at = s.find(lp);
            const size_t end = s.find(' ', at);
            reports.insert(s.substr(at + lp.size(), end - at - lp.size()) + ": differ");
        }
    }
    if (pipe)
        ::pclose(pipe);
    return reports;
}

TEST_F(FolderDocument, PairsThatDifferAreThoseDiffReportsAndF7VisitsEachOnceBothWays)
{
    // Unicode and nesting beyond the fixture's.
    Write(L() / "a/b/c/d.txt", "1\n");
    Write(R() / "a/b/c/d.txt", "2\n");
    Write(L() / "a/b/\xC3\xA9t\xC3\xA9.txt", "same\n");
    Write(R() / "a/b/\xC3\xA9t\xC3\xA9.txt", "same\n");
    Write(L() / "a/only/x", "x\n");
    fs::create_directories(L() / "empty");
    fs::create_directories(R() / "empty");
    auto doc = Open();
    std::set<std::string> mine;
    std::vector<std::string> forward, backward;
    for (std::optional<size_t> row = doc->NextDifferent(std::nullopt, false); row;
         row = doc->NextDifferent(row, false)) {
        const TFolderNode& node = doc->RowNode(*row);
        const std::string name = U8(doc->Relative(doc->NodeOf(*row)));
        forward.push_back(name);
        const bool one = node.Status == TPairStatus::OnlyLeft || node.Status == TPairStatus::OnlyRight;
        mine.insert(name + (one ? ": " + U8(doc->StatusText(node)) : ": differ"));
    }
    EXPECT_EQ(mine, DiffReports(L(), R()));
    for (std::optional<size_t> row = doc->NextDifferent(std::nullopt, true); row; row = doc->NextDifferent(row, true))
        backward.push_back(U8(doc->Relative(doc->NodeOf(*row))));
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);
    // F7 unfolded the folders on its way, and no further: "new" holds only right pairs.
    EXPECT_TRUE(RowNamed(*doc, u"a/b/c/d.txt"));
    EXPECT_FALSE(RowNamed(*doc, u"new/inner.txt"));
}
#endif

TEST_F(FolderDocument, SortedByEachColumnFoldersFirst)
{
    Write(L() / "z.txt", "1234567\n");
    Write(R() / "z.txt", "1\n");
    Write(L() / "a.txt", "12\n");
    Write(R() / "a.txt", "123456789\n");
    auto doc = Open();
    const auto files = [&] {
        std::vector<std::string> names;
        for (size_t r = 0; r < doc->RowCount(); ++r)
            if (!doc->RowNode(r).HasFolder())
                names.push_back(U8(doc->Relative(doc->NodeOf(r))));
        return names;
    };
    struct TCase {
        TFolderColumn Column;
        bool Descending;
        std::vector<std::string> Files;
    };
    const TCase cases[] = {
        {TFolderColumn::Name, false, {"a.txt", "gone.txt", "same.txt", "z.txt"}},
        {TFolderColumn::Name, true, {"z.txt", "same.txt", "gone.txt", "a.txt"}},
        // A missing side sorts first.
        {TFolderColumn::RightSize, false, {"gone.txt", "z.txt", "same.txt", "a.txt"}},
        {TFolderColumn::LeftSize, true, {"z.txt", "same.txt", "a.txt", "gone.txt"}},
        // Identical, different, only left; names break ties.
        {TFolderColumn::Status, false, {"same.txt", "a.txt", "z.txt", "gone.txt"}},
    };
    for (const TCase& c : cases) {
        doc->Sort(c.Column, c.Descending);
        EXPECT_EQ(files(), c.Files) << int(c.Column) << " " << c.Descending;
        EXPECT_TRUE(doc->RowNode(0).HasFolder());
    }
}

TEST_F(FolderDocument, CopyingMakesTheOtherSideTheSameBytesAndAsksBeforeReplacing)
{
    auto doc = Open();
    UnfoldAll(*doc);
    std::u16string ask, problem;
    // A file that stands on both sides is replaced only once the user says so.
    const size_t main = *RowNamed(*doc, u"src/main.c");
    ASSERT_TRUE(doc->CanCopy(main, 0, ask, problem));
    EXPECT_EQ(ask, u"Replace \u201Csrc/main.c\u201D on the right side with the left side's?");
    doc->Copy(main, 0);
    Settle(*doc, [&] { return doc->Counts().Different == 3; });
    EXPECT_EQ(ReadBytes((R() / "src/main.c").u16string()), "int main;\n");
    EXPECT_EQ(U8(doc->StatusText(doc->RowNode(*RowNamed(*doc, u"src/main.c")))), "identical");
    // A file missing on the left is copied there with nothing to ask.
    const size_t inner = *RowNamed(*doc, u"new/inner.txt");
    ASSERT_TRUE(doc->CanCopy(inner, 1, ask, problem));
    EXPECT_TRUE(ask.empty());
    // A whole folder, with the folders it holds, copied right to left.
    doc->Copy(*RowNamed(*doc, u"new"), 1);
    Settle(*doc, [&] { return !doc->Walking() && RowNamed(*doc, u"new") &&
                              doc->StatusText(doc->RowNode(*RowNamed(*doc, u"new"))) == u"identical"; });
    EXPECT_EQ(ReadBytes((L() / "new/more/leaf.txt").u16string()), "leaf\n");
    // Folds stayed as they were over the walk the folder copy made.
    EXPECT_TRUE(RowNamed(*doc, u"src/deep/x.h"));
    // A file does not replace a folder, nor a side copy what it lacks.
    EXPECT_FALSE(doc->CanCopy(*RowNamed(*doc, u"clash"), 1, ask, problem));
    EXPECT_EQ(problem, u"\u201Cclash\u201D is of another kind on the left side: it is not replaced.");
    EXPECT_FALSE(doc->CanCopy(*RowNamed(*doc, u"gone.txt"), 1, ask, problem));
    EXPECT_TRUE(fs::is_directory(L() / "clash"));
}

TEST_F(FolderDocument, ACopyOfAnEntryGoneMeanwhileMakesNothingOnTheOtherSide)
{
    Write(L() / "vanish/deep/f.txt", "f\n");
    Write(L() / "lost.txt", "l\n");
    auto doc = Open();
    UnfoldAll(*doc);
    // Each gone from the disk after the walk saw it, just before its copy.
    for (const std::u16string_view name : {u"lost.txt", u"vanish"}) {
        fs::remove_all(L() / fs::path(std::u16string(name)));
        const std::optional<size_t> row = RowNamed(*doc, name);
        ASSERT_TRUE(row) << U8(std::u16string(name));
        doc->Copy(*row, 0);
        std::u16string problem;
        Settle(*doc, [&] { return !(problem = doc->TakeProblem()).empty(); });
        EXPECT_FALSE(problem.empty()) << "the copy says why it failed";
    }
    EXPECT_FALSE(fs::exists(R() / "vanish"));
    EXPECT_FALSE(fs::exists(R() / "lost.txt"));
}

TEST_F(FolderDocument, RemovingASideLeavesTheOtherOrTheRowGoes)
{
    auto doc = Open();
    const size_t gone = *RowNamed(*doc, u"gone.txt");
    ASSERT_TRUE(doc->CanRemove(gone, 0));
    EXPECT_FALSE(doc->CanRemove(gone, 1));
    doc->Remove(gone, 0);
    Settle(*doc, [&] { return !RowNamed(*doc, u"gone.txt"); });
    EXPECT_FALSE(fs::exists(L() / "gone.txt"));
    EXPECT_EQ(doc->Counts().OnlyLeft, 0u);
    doc->Remove(*RowNamed(*doc, u"same.txt"), 1);
    Settle(*doc, [&] { return doc->Counts().OnlyLeft == 1; });
    EXPECT_EQ(U8(doc->StatusText(doc->RowNode(*RowNamed(*doc, u"same.txt")))), "only left");
    EXPECT_TRUE(fs::exists(L() / "same.txt"));
    // Nothing to remove: the problem is told, the tree stays.
    fs::remove(L() / "same.txt");
    doc->Remove(*RowNamed(*doc, u"same.txt"), 0);
    Settle(*doc, [&] { return !RowNamed(*doc, u"same.txt"); });
    EXPECT_NE(doc->TakeProblem().find(u"same.txt"), std::u16string::npos);
}

TEST_F(FolderDocument, FiltersPickThePairsAndHideIdenticalOnes)
{
    Write(L() / ".gitignore", "*.obj\n");
    struct TCase {
        TFolderFilters Filters;
        std::vector<std::string> Rows;
    };
    const std::vector<TCase> cases = {
        {{{}, {u"build/", u"*.txt"}, false, false},
         {"clash: different kinds", "new: only right", "src: different", ".gitignore: only left"}},
        // Folders are walked, their files filtered: the right's file "clash" is not compared.
        {{{u"*.c"}, {}, true, false}, {"clash: only left", "new: only right", "src: different"}},
        // The left's .gitignore takes build/out.obj from the left: only the right has it.
        {{{}, {u"clash", u"new", u"src", u"gone.txt"}, true, true}, {"build: different", ".gitignore: only left"}},
    };
    for (const TCase& c : cases) {
        auto doc = Open(c.Filters);
        EXPECT_EQ(Rows(*doc), c.Rows) << U8(JoinPatterns(c.Filters.Exclude));
    }
    // Hiding identical pairs is a change of rows only, the walk stays as it was.
    auto doc = Open();
    TFolderFilters hide;
    hide.HideIdentical = true;
    doc->SetFilters(hide);
    EXPECT_FALSE(doc->Walking());
    EXPECT_FALSE(RowNamed(*doc, u"same.txt"));
    EXPECT_EQ(SplitPatterns(u" *.obj ; build/;;\t**/node_modules "),
              (std::vector<std::u16string>{u"*.obj", u"build/", u"**/node_modules"}));
    EXPECT_EQ(JoinPatterns({u"*.obj", u"build/"}), u"*.obj;build/");
}

TEST_F(FolderDocument, ACheckOfOnePairAndARefreshSeeChangesOnDisk)
{
    auto doc = Open();
    UnfoldAll(*doc);
    Write(R() / "src/util.c", "changed\n");
    doc->Recheck(*RowNamed(*doc, u"src/util.c"));
    Settle(*doc, [&] { return doc->Counts().Different == 5; });
    EXPECT_EQ(doc->RowName(*RowNamed(*doc, u"src/util.c")), u"src/util.c, different, left 2 bytes, right 8 bytes");
    Write(L() / "src/deep/new.h", "n\n");
    doc->Expand(*RowNamed(*doc, u"src/deep"), false);
    doc->Refresh();
    EXPECT_TRUE(doc->Walking());
    Settle(*doc);
    // Folded and unfolded as before.
    EXPECT_TRUE(RowNamed(*doc, u"src/main.c"));
    EXPECT_FALSE(RowNamed(*doc, u"src/deep/new.h"));
    doc->Expand(*RowNamed(*doc, u"src/deep"), true);
    EXPECT_EQ(Rows(*doc)[*RowNamed(*doc, u"src/deep/new.h")], "src/deep/new.h: only left");
}

TEST_F(FolderDocument, TheKeptPairIsFoundAgainAfterARefreshOrAFilterOrTheRowBeforeIt)
{
    struct TCase {
        const char* Kept;
        bool Folder;
        std::function<void(const fs::path& l, const fs::path& r)> Change;
        bool HideIdentical;  // a filter changed instead of a refresh
        const char* Expected;
    };
    const auto removeBoth = [](const char* relative) {
        return [relative](const fs::path& l, const fs::path& r) {
            fs::remove_all(l / relative);
            fs::remove_all(r / relative);
        };
    };
    const auto nothing = [](const fs::path&, const fs::path&) {};
    const TCase cases[] = {
        {"src/deep/x.h", false, nothing, false, "src/deep/x.h"},
        {"src/deep", true, nothing, false, "src/deep"},
        // Gone: the row before it is the last one of the unfolded folder before it.
        {"src/main.c", false, removeBoth("src/main.c"), false, "src/deep/x.h"},
        {"gone.txt", false, removeBoth("gone.txt"), false, "src/util.c"},
        // Its folder gone too: the folder before that one.
        {"src/deep/x.h", false, removeBoth("src"), false, "new/inner.txt"},
        // Hidden by a filter that needs no walk.
        {"src/util.c", false, nothing, true, "src/main.c"},
        {"same.txt", false, nothing, true, "gone.txt"},
        // Nothing before it: none kept.
        {"build", true, removeBoth("build"), false, ""},
    };
    for (const TCase& c : cases) {
        SetUp();
        auto doc = Open();
        UnfoldAll(*doc);
        c.Change(L(), R());
        doc->Keep(Utf8ToUtf16(c.Kept), c.Folder);
        if (c.HideIdentical) {
            TFolderFilters f = doc->Filters();
            f.HideIdentical = true;
            doc->SetFilters(f);
        } else {
            doc->Refresh();
        }
        Settle(*doc);
        const std::optional<std::uint32_t> kept = doc->TakeKept();
        EXPECT_EQ(kept ? U8(doc->Relative(*kept)) : "", c.Expected) << c.Kept;
        if (kept)
            EXPECT_TRUE(doc->RowOf(*kept)) << c.Kept << ": not a row";
        EXPECT_FALSE(doc->TakeKept()) << c.Kept << ": given once";
        fs::remove_all(L());
        fs::remove_all(R());
    }
}

TEST(FolderDocumentWalk, ShowsPairsBeforeTheWalkEndsStopsWhenCancelledAndWalksAgain)
{
    TTempDir dir;
    for (int f = 0; f < 40; ++f)
        for (int i = 0; i < 100; ++i) {
            const std::string name = "d" + std::to_string(f) + "/f" + std::to_string(i);
            Write(dir.Dir() / "l" / name, name);
            Write(dir.Dir() / "r" / name, name);
        }
    TTreeOptions options;
    options.Threads = 2;
    TFolderDocument doc((dir.Dir() / "l").u16string(), (dir.Dir() / "r").u16string(), options, {}, [] {});
    Settle(doc, [&] { return doc.RowCount() > 0; });
    doc.Cancel();
    EXPECT_FALSE(doc.Walking());
    EXPECT_TRUE(doc.Stopped());
    const size_t rows = doc.RowCount();
    doc.Absorb();
    EXPECT_EQ(doc.RowCount(), rows);
    EXPECT_LE(doc.Counts().Identical, 4000u);
    // Said so, and no folder of the tree called identical on a part of it.
    EXPECT_EQ(doc.CountsText().rfind(ECancelled().Message() + u": ", 0), 0u) << U8(doc.CountsText());
    EXPECT_EQ(doc.StatusText(doc.RowNode(0)), u"");
    // Walked again to its end: all of it, as a walk that was never stopped.
    doc.Refresh();
    EXPECT_FALSE(doc.Stopped());
    Settle(doc, [&] { return !doc.Walking(); });
    EXPECT_EQ(doc.Counts().Identical, 4000u);
    EXPECT_EQ(doc.CountsText(), u"0 different, 0 only left, 0 only right, 4,000 identical");
    EXPECT_EQ(doc.StatusText(doc.RowNode(0)), u"identical");
    EXPECT_EQ(Grouped(4210), u"4,210");
    EXPECT_EQ(Grouped(1234567), u"1,234,567");
    EXPECT_EQ(Grouped(0), u"0");
}

} // namespace
} // namespace zw
