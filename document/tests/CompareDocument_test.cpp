#include "document/CompareDocument.h"

#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace zw {
namespace {

using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

// A document whose notices and questions are recorded, its questions
// answered from a queue (Cancel once it is empty).
struct TWatched {
    std::vector<TDocumentChange::TKind> Notices;
    std::vector<TQuestion> Asked;
    std::vector<TAnswer> Answers;
    std::atomic<int> Ended{0};
    TCompareDocument* EndedDocument = nullptr;
    TCompareDocument Doc{[this](TCompareDocument& d, TCompareDocument::TJob) {
        EndedDocument = &d;
        ++Ended;
    }};

    TWatched()
    {
        Doc.SetOnChanged([this](const TDocumentChange& c) { Notices.push_back(c.Kind); });
        Doc.SetAsk([this](const TQuestion& q) {
            Asked.push_back(q);
            if (Answers.empty())
                return TAnswer::Cancel;
            const TAnswer a = Answers.front();
            Answers.erase(Answers.begin());
            return a;
        });
    }
    void Compare(const std::u16string& l, const std::u16string& r)
    {
        ASSERT_TRUE(Doc.Compare(l, r));
        Doc.WaitForComparison();
        ASSERT_FALSE(Doc.Comparing());
    }
    bool Told(TDocumentChange::TKind kind) const
    {
        return std::find(Notices.begin(), Notices.end(), kind) != Notices.end();
    }
    std::optional<size_t> CopyFirstDifference(TSide to)
    {
        const size_t row = Doc.Comparison()->Rows().Blocks()[0].First;
        return Doc.Step([&](TEditSession& e) { return e.CopyDifference(row, to); }, true);
    }
};

TEST(CompareDocument, ComparesOnItsOwnThreadAndTellsWhichDocumentEnded)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt");
    WriteBytes(l, "a\nb\nc\n");
    WriteBytes(r, "a\nx\nc\n");
    TWatched w;
    w.Compare(l, r);
    EXPECT_GE(w.Ended.load(), 1);
    EXPECT_EQ(w.EndedDocument, &w.Doc);
    ASSERT_TRUE(w.Doc.Comparison());
    EXPECT_EQ(w.Doc.Comparison()->Counts().LChange, 1);
    EXPECT_TRUE(w.Told(TDocumentChange::Rows));
    EXPECT_EQ(w.Doc.FileProblemText(TSide::Left), u"");
}

TEST(CompareDocument, ANameThatCannotBeComparedIsAProblemAndTheShownRowsStay)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), missing = dir.File(u"gone.txt");
    WriteBytes(l, "a\n");
    TWatched w;
    EXPECT_FALSE(w.Doc.Compare(l, missing));
    EXPECT_FALSE(w.Doc.Comparing());
    EXPECT_EQ(w.Doc.FileProblemText(TSide::Right), u"Not found: " + missing);
    EXPECT_EQ(w.Doc.FileProblemText(TSide::Left), u"");
    w.Compare(l, l);
    EXPECT_FALSE(w.Doc.Compare(l, dir.Dir().u16string()));
    EXPECT_EQ(w.Doc.FileProblemText(TSide::Right),
              u"A folder, not a file: " + dir.Dir().u16string() + u" - the rows are of the earlier comparison");
    EXPECT_TRUE(w.Doc.Comparison());
}

TEST(CompareDocument, LabelsAndReadOnlySides)
{
    TTempDir dir;
    const auto l = dir.File(u"tmp1.txt"), r = dir.File(u"tmp2.txt");
    WriteBytes(l, "a\n");
    WriteBytes(r, "b\n");
    TWatched w;
    w.Doc.SetLabels({u"a/x.c", u"b/x.c"}, {l, r});
    EXPECT_TRUE(w.Doc.Labelled());
    EXPECT_EQ(w.Doc.ShownNameOf(TSide::Right, r), u"b/x.c");
    EXPECT_EQ(w.Doc.FileOf(TSide::Right, u"b/x.c"), r);
    EXPECT_EQ(w.Doc.FileOf(TSide::Left, u"other.c"), u"other.c") << "a name typed over a label is the file";
    w.Doc.SetReadOnly(TSide::Right, true);
    w.Compare(l, r);
    EXPECT_EQ(w.CopyFirstDifference(TSide::Right), std::nullopt);
    EXPECT_FALSE(w.Doc.AnyModified());
    EXPECT_TRUE(w.CopyFirstDifference(TSide::Left));
    EXPECT_TRUE(w.Doc.Modified(TSide::Left));
    EXPECT_TRUE(w.Told(TDocumentChange::Step));
}

// The save policy's questions and what each answer does to the file.
TEST(CompareDocument, DiscardingChangesAsksAndEachAnswerDoesWhatItSays)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt");
    const struct {
        TAnswer Answer;
        bool MayDiscard;
        const char* LeftAfter;
    } cases[] = {
        {TAnswer::Yes, true, "a\nx\n"},
        {TAnswer::No, true, "a\nb\n"},
        {TAnswer::Cancel, false, "a\nb\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(l, "a\nb\n");
        WriteBytes(r, "a\nx\n");
        TWatched w;
        w.Compare(l, r);
        ASSERT_TRUE(w.CopyFirstDifference(TSide::Left));
        w.Answers = {c.Answer};
        EXPECT_EQ(w.Doc.MayDiscardChanges(), c.MayDiscard);
        ASSERT_EQ(w.Asked.size(), 1u);
        EXPECT_EQ(w.Asked[0].Kind, TQuestion::YesNoCancel);
        EXPECT_EQ(w.Asked[0].Text, u"Save the changes to\n" + l + u"?");
        EXPECT_EQ(ReadBytes(l), c.LeftAfter);
        EXPECT_EQ(ReadBytes(r), "a\nx\n");
        // Comparing anew asks the same first: a cancel keeps everything.
        w.Answers = {TAnswer::Cancel};
        EXPECT_EQ(w.Doc.Compare(l, r), !w.Doc.AnyModified());
    }
}

TEST(CompareDocument, AFileChangedOnDiskIsComparedAgainUnlessTheDocumentHoldsChanges)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt");
    WriteBytes(l, "a\nb\n");
    WriteBytes(r, "a\nb\n");
    TWatched w;
    w.Compare(l, r);
    EXPECT_EQ(w.Doc.Comparison()->Counts().LChange, 0);
    w.Doc.FilesChanged();
    EXPECT_FALSE(w.Doc.Comparing()) << "nothing changed: nothing is read";
    WriteBytes(r, "a\nB!\n");
    w.Doc.FilesChanged();
    w.Doc.WaitForComparison();
    EXPECT_EQ(w.Doc.Comparison()->Counts().LChange, 1);

    // With changes in the document the newer file is not read, and saving
    // asks before replacing it.
    ASSERT_TRUE(w.CopyFirstDifference(TSide::Right));
    WriteBytes(r, "someone else's\n");
    w.Doc.FilesChanged();
    EXPECT_FALSE(w.Doc.Comparing());
    w.Answers = {TAnswer::No};
    EXPECT_FALSE(w.Doc.SaveChanges());
    ASSERT_EQ(w.Asked.size(), 1u);
    EXPECT_NE(w.Asked[0].Text.find(u"was changed on disk since it was read"), std::u16string::npos);
    EXPECT_EQ(ReadBytes(r), "someone else's\n");
    w.Answers = {TAnswer::Yes};
    EXPECT_TRUE(w.Doc.SaveChanges());
    EXPECT_EQ(ReadBytes(r), "a\nb\n");
    EXPECT_FALSE(w.Doc.AnyModified());
    w.Doc.FilesChanged();
    EXPECT_FALSE(w.Doc.Comparing()) << "what was just written is no change to follow";
}

// The document's comparison is the one made by reading both files afresh:
// the same rows, the same lines with their ends, the same formats.
void ExpectAsIfRead(const TComparison& shown, const std::u16string& l, const std::u16string& r,
                    const TMatchOptions& options)
{
    const TComparison full = CompareFiles(l, r, options);
    EXPECT_EQ(shown.Options(), options);
    EXPECT_EQ(shown.Rows().Steps(), full.Rows().Steps());
    EXPECT_EQ(shown.Rows().BlankFlags(), full.Rows().BlankFlags());
    for (const TSide side : {TSide::Left, TSide::Right}) {
        EXPECT_EQ(shown.File(side).Name, full.File(side).Name);
        EXPECT_EQ(shown.File(side).Format, full.File(side).Format);
        const TLineStore &a = shown.Rows().Lines(side), &b = full.Rows().Lines(side);
        ASSERT_EQ(a.Count(), b.Count());
        for (size_t i = 0; i < a.Count(); ++i) {
            EXPECT_TRUE(a[i] == b[i]) << i;
            EXPECT_EQ(a.End(i), b.End(i)) << i;
        }
    }
}

const TLineStore* StoreOf(const TCompareDocument& doc, TSide side)
{
    return &doc.Comparison()->Rows().Lines(side);
}

TEST(CompareDocument, EverySwitchMatchesTheLinesAlreadyReadAsIfTheFilesWereReadAgain)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt");
    // Case, each kind of whitespace, blank lines and a block that can stand
    // in two places; a mark and CR LF on one side, none on the other.
    WriteBytes(l, "\xEF\xBB\xBFint f()\r\n{\r\n  Return 1;  \r\n\r\n}\r\nA b\r\n\r\nx\r\ny\r\n");
    WriteBytes(r, "int F()\n{\n\treturn  1;\n}\n\n\nab\nx\ny\nx\ny\n");
    TWatched w;
    w.Compare(l, r);
    const TLineStore* read[2] = {StoreOf(w.Doc, TSide::Left), StoreOf(w.Doc, TSide::Right)};
    std::vector<TMatchOptions> all;
    for (const TWhitespaceRule rule : {TWhitespaceRule::Compare, TWhitespaceRule::IgnoreTrailing,
                                       TWhitespaceRule::IgnoreChange, TWhitespaceRule::IgnoreAll})
        for (int flags = 0; flags < 8; ++flags) {
            TMatchOptions o;
            o.Whitespace = rule;
            o.IgnoreCase = flags & 1;
            o.IgnoreBlankLines = flags & 2;
            o.Placement = flags & 4 ? TPlacement::Readable : TPlacement::Documented;
            all.push_back(o);
        }
    for (size_t k = 0; k < all.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(w.Doc.SetOptions(all[k])) << "nothing to match again in the document itself";
        w.Compare(l, r);
        EXPECT_EQ(StoreOf(w.Doc, TSide::Left), read[0]) << "not read again";
        EXPECT_EQ(StoreOf(w.Doc, TSide::Right), read[1]) << "not read again";
        ExpectAsIfRead(*w.Doc.Comparison(), l, r, all[k]);
    }
    // Compared again as they are (F5), and the switches of the last few
    // comparisons toggled back: shown at once, no job.
    for (size_t k = all.size(); k-- > all.size() - 4;) {
        SCOPED_TRACE(k);
        w.Doc.SetOptions(all[k]);
        ASSERT_TRUE(w.Doc.Compare(l, r));
        EXPECT_FALSE(w.Doc.Comparing());
        ExpectAsIfRead(*w.Doc.Comparison(), l, r, all[k]);
    }
}

// A switch after switches: each matched from an earlier comparison of the
// same lines (the same key, a finer one, rows kept when nothing new pairs
// up) and still as if read again. A line of spaces and no empty line: under
// -Z it pairs with nothing new, but with -B it is blank only under a
// whitespace rule, so the rows differ all the same.
TEST(CompareDocument, SwitchesAfterSwitchesMatchAsIfTheFilesWereReadAgain)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt");
    WriteBytes(l, "a\n   \nB \nc\nx\n");
    WriteBytes(r, "a\nb\n   \nc\nd\n  x\n");
    TWatched w;
    w.Compare(l, r);
    const TLineStore* read = StoreOf(w.Doc, TSide::Left);
    const auto with = [](TWhitespaceRule rule, bool fold, bool blank, bool readable = false) {
        return TMatchOptions{rule, fold, blank, readable ? TPlacement::Readable : TPlacement::Documented};
    };
    using R = TWhitespaceRule;
    for (const TMatchOptions& o : {with(R::Compare, false, true), with(R::IgnoreTrailing, false, true),
                                   with(R::IgnoreTrailing, false, false), with(R::IgnoreTrailing, true, false),
                                   with(R::IgnoreAll, false, false, true), with(R::IgnoreChange, true, true),
                                   with(R::Compare, true, false, true), with(R::IgnoreAll, true, true)}) {
        SCOPED_TRACE(testing::Message() << int(o.Whitespace) << o.IgnoreCase << o.IgnoreBlankLines
                                        << int(o.Placement));
        w.Doc.SetOptions(o);
        w.Compare(l, r);
        EXPECT_EQ(StoreOf(w.Doc, TSide::Left), read) << "not read again";
        ExpectAsIfRead(*w.Doc.Comparison(), l, r, o);
    }
}

// Only a file that is as its lines were read is not read again: one that
// changed on disk, one saved from the window, another name.
TEST(CompareDocument, AFileChangedSavedOrNamedAnewIsReadAgain)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt"), other = dir.File(u"o.txt");
    WriteBytes(l, "a\nb\nc\nd\n");
    WriteBytes(r, "a\nx\nc\ny\n");
    WriteBytes(other, "a\nb\n");
    TWatched w;
    w.Compare(l, r);
    const TMatchOptions o;
    const TLineStore* left = StoreOf(w.Doc, TSide::Left);

    WriteBytes(r, "a\nx\nc\ny\nz\n");
    w.Compare(l, r);
    EXPECT_EQ(StoreOf(w.Doc, TSide::Left), left);
    ExpectAsIfRead(*w.Doc.Comparison(), l, r, o);
    WriteBytes(r, "a\nx\nc\ny\n");
    w.Doc.FilesChanged();
    w.Doc.WaitForComparison();
    EXPECT_EQ(StoreOf(w.Doc, TSide::Left), left);
    ExpectAsIfRead(*w.Doc.Comparison(), l, r, o);

    // Changes thrown away: the file's lines as read, not the window's.
    const TLineStore* right = StoreOf(w.Doc, TSide::Right);
    ASSERT_TRUE(w.CopyFirstDifference(TSide::Right));
    w.Answers = {TAnswer::No};
    w.Compare(l, r);
    EXPECT_EQ(StoreOf(w.Doc, TSide::Right), right);
    ExpectAsIfRead(*w.Doc.Comparison(), l, r, o);

    // Saved: the file holds what was written, which is read.
    ASSERT_TRUE(w.CopyFirstDifference(TSide::Right));
    ASSERT_TRUE(w.Doc.SaveChanges());
    ASSERT_TRUE(w.CopyFirstDifference(TSide::Left));
    w.Answers = {TAnswer::No};
    w.Compare(l, r);
    ExpectAsIfRead(*w.Doc.Comparison(), l, r, o);

    w.Compare(other, r);
    ExpectAsIfRead(*w.Doc.Comparison(), other, r, o);
    w.Compare(r, other);
    ExpectAsIfRead(*w.Doc.Comparison(), r, other, o);
}

TEST(CompareDocument, CancellingLeavesTheShownComparison)
{
    TTempDir dir;
    const auto small = dir.File(u"s.txt"), big = dir.File(u"b.txt");
    WriteBytes(small, "a\n");
    std::string lines;
    for (int i = 0; i < 400000; ++i)
        lines += "line " + std::to_string(static_cast<unsigned long long>(i) * 7919 % 100003) + "\n";
    WriteBytes(big, lines);
    TWatched w;
    w.Compare(small, small);
    const auto shown = w.Doc.Comparison();
    ASSERT_TRUE(w.Doc.Compare(big, small));
    w.Doc.CancelComparison();
    EXPECT_FALSE(w.Doc.Comparing());
    EXPECT_EQ(w.Doc.Comparison(), shown);
    w.Doc.JobEnded(TCompareDocument::TJob::Compare);  // a late message of the cancelled job
    EXPECT_EQ(w.Doc.Comparison(), shown);
}

// Each step drops the whole alignment the step before started, which stops
// on its own thread while the next step is taken; the last one settles into
// the alignment of the texts as they now are, and a document closed while
// some are still stopping waits for them.
TEST(CompareDocument, StepsInARowLeaveTheirWholeAlignmentsBehindAndTheLastSettles)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt");
    std::string left, right;
    for (int i = 0; i < 100000; ++i) {
        const std::string line = "line " + std::to_string(static_cast<unsigned long long>(i) * 7919 % 100003) + "\n";
        left += line;
        right += i % 500 == 7 ? "other\n" : line;
    }
    WriteBytes(l, left);
    WriteBytes(r, right);
    for (const bool settle : {true, false}) {
        TWatched w;
        w.Compare(l, r);
        for (int k = 0; k < 6; ++k) {
            ASSERT_TRUE(w.CopyFirstDifference(TSide::Right));
            ASSERT_TRUE(w.Doc.Step([](TEditSession& e) { return e.Undo(); }));
            ASSERT_TRUE(w.Doc.Step([](TEditSession& e) { return e.Redo(); }));
        }
        if (!settle)
            continue;  // closed with alignments still running
        w.Doc.WaitForSettled();
        EXPECT_FALSE(w.Doc.Settling());
        const TComparisonRows& shown = w.Doc.Comparison()->Rows();
        EXPECT_FALSE(w.Doc.Edits()->Provisional());
        EXPECT_EQ(shown.Steps(),
                  AlignLines(shown.Lines(TSide::Left), shown.Lines(TSide::Right), TMatchOptions{}).Steps);
    }
}

TEST(CompareDocument, SavingUnderTheOtherSidesNameIsRefused)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt"), other = dir.File(u"new.txt");
    WriteBytes(l, "a\n");
    WriteBytes(r, "b\n");
    TWatched w;
    w.Compare(l, r);
    ASSERT_TRUE(w.CopyFirstDifference(TSide::Left));
    w.Answers = {TAnswer::Ok};
    EXPECT_FALSE(w.Doc.SaveSideAs(TSide::Left, r));
    EXPECT_EQ(ReadBytes(r), "b\n");
    w.Doc.SetAskName([&](TSide, const std::u16string& current) {
        EXPECT_EQ(current, l);
        return other;
    });
    w.Notices.clear();
    w.Doc.SaveSideAsAsked(TSide::Left);
    EXPECT_EQ(ReadBytes(other), "b\n");
    EXPECT_EQ(ReadBytes(l), "a\n");
    EXPECT_EQ(w.Doc.Comparison()->File(TSide::Left).Name, other);
    EXPECT_TRUE(w.Told(TDocumentChange::Files));
}

// The text's bytes in the encoding as iconv writes them (UTF-8 text in).
std::string Iconv(const std::string& utf8, const char* to)
{
#ifdef _WIN32
    (void)utf8;
    (void)to;
    return {};
#else
    TTempDir dir;
    const std::string in = std::filesystem::path(dir.File(u"in")).string();
    WriteBytes(dir.File(u"in"), utf8);
    std::string out;
    FILE* pipe = popen(("iconv -f UTF-8 -t " + std::string(to) + " '" + in + "'").c_str(), "r");
    if (!pipe)
        return {};
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return pclose(pipe) == 0 ? out : std::string();
#endif
}

TEST(CompareDocument, AFileReopenedInACodePageIsReadInItUntilAnotherIsComparedAndSavedInIt)
{
    const std::string before = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n"  // Привет
                               "\xD0\xBC\xD0\xB8\xD1\x80\n";                            // мир
    const std::string after = before + "\xD0\xB5\xD1\x89\xD1\x91\n";                    // ещё
    if (Iconv(before, "CP1251").empty())
        GTEST_SKIP() << "no iconv here";
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt"), other = dir.File(u"o.txt");
    WriteBytes(l, Iconv(before, "CP1251"));
    WriteBytes(r, after);
    WriteBytes(other, "x\n");
    TWatched w;
    w.Compare(l, r);
    EXPECT_EQ(w.Doc.Comparison()->Counts().LChange, 2) << "read by its bytes' guess, no line is the same";

    const TTextEncoding cp1251 = CodePageEncoding(1251);
    ASSERT_TRUE(w.Doc.ReopenAs(TSide::Left, cp1251));
    w.Doc.WaitForComparison();
    const auto readRight = [&] {
        EXPECT_EQ(w.Doc.Comparison()->File(TSide::Left).Format.Encoding, cp1251);
        const TLineStore& lines = w.Doc.Comparison()->Rows().Lines(TSide::Left);
        ASSERT_GT(lines.Count(), 0u);
        EXPECT_EQ(lines[lines.Count() - 1].Str(), u"\u043C\u0438\u0440");
    };
    readRight();
    EXPECT_EQ(w.Doc.Comparison()->Counts().LChange, 0);
    EXPECT_EQ(w.Doc.Comparison()->Counts().RAdd, 1);

    // F5, and the file changed on disk: read in it again.
    w.Compare(l, r);
    readRight();
    WriteBytes(l, Iconv("\xD0\xBC\xD0\xB8\xD1\x80\n", "CP1251"));
    w.Doc.FilesChanged();
    w.Doc.WaitForComparison();
    readRight();
    ASSERT_EQ(w.Doc.Comparison()->Rows().Lines(TSide::Left).Count(), 1u);

    // Saved in it: the bytes are iconv's of the text.
    w.Compare(l, r);
    ASSERT_TRUE(w.Doc.Step([](TEditSession& e) { return e.CopyAllDifferences(TSide::Left); }));
    ASSERT_TRUE(w.Doc.SaveChanges());
    EXPECT_EQ(ReadBytes(l), Iconv(after, "CP1251"));
    EXPECT_TRUE(w.Asked.empty());
    w.Compare(l, r);
    EXPECT_EQ(w.Doc.Comparison()->Counts().RAdd + w.Doc.Comparison()->Counts().LChange, 0);
    // Saved under another name, that file is the one read in it.
    const auto copy = dir.File(u"copy.txt");
    ASSERT_TRUE(w.Doc.SaveSideAs(TSide::Left, copy));
    EXPECT_EQ(ReadBytes(copy), Iconv(after, "CP1251"));
    w.Compare(copy, r);
    EXPECT_EQ(w.Doc.Comparison()->File(TSide::Left).Format.Encoding, cp1251);
    EXPECT_EQ(w.Doc.Comparison()->Counts().RAdd + w.Doc.Comparison()->Counts().LChange, 0);

    // Another file on that side is read as its bytes say, and so is the
    // first one after it.
    w.Compare(other, r);
    EXPECT_EQ(w.Doc.ChosenEncoding(TSide::Left), std::nullopt);
    w.Compare(l, r);
    EXPECT_NE(w.Doc.Comparison()->File(TSide::Left).Format.Encoding, cp1251);
}

TEST(CompareDocument, ReopeningAsksAboutChangesFirstAndSavingAsksAboutWhatTheEncodingCannotHold)
{
    TTempDir dir;
    const auto l = dir.File(u"l.txt"), r = dir.File(u"r.txt");
    WriteBytes(l, "caf\xE9\n");
    WriteBytes(r, "caf\xC3\xA9\n\xE6\x97\xA5\n");  // café, 日
    TWatched w;
    w.Compare(l, r);
    const TTextEncoding latin1 = CodePageEncoding(28591);
    ASSERT_TRUE(w.Doc.ReopenAs(TSide::Left, latin1));
    w.Doc.WaitForComparison();
    ASSERT_EQ(w.Doc.Comparison()->Counts().RAdd, 1);
    ASSERT_TRUE(w.CopyFirstDifference(TSide::Left));

    // Cancelled: nothing is read again, the changes stay.
    w.Answers = {TAnswer::Cancel};
    EXPECT_FALSE(w.Doc.ReopenAs(TSide::Left, TTextEncoding::Utf8));
    ASSERT_EQ(w.Asked.size(), 1u);
    EXPECT_NE(w.Asked[0].Text.find(u"Save the changes to\n" + l), std::u16string::npos);
    EXPECT_TRUE(w.Doc.Modified(TSide::Left));
    EXPECT_EQ(w.Doc.ChosenEncoding(TSide::Left), latin1);
    // Not saved: the changes go and the file is read in the new choice.
    const TTextEncoding cp1252 = CodePageEncoding(1252);
    w.Answers = {TAnswer::No};
    ASSERT_TRUE(w.Doc.ReopenAs(TSide::Left, cp1252));
    w.Doc.WaitForComparison();
    EXPECT_FALSE(w.Doc.AnyModified());
    EXPECT_EQ(w.Doc.ChosenEncoding(TSide::Left), cp1252);
    EXPECT_EQ(w.Doc.Comparison()->Rows().Lines(TSide::Left)[0].Str(), u"caf\u00E9");
    EXPECT_EQ(ReadBytes(l), "caf\xE9\n");

    // 日 is not in the code page: saving asks, and a cancel writes nothing.
    ASSERT_TRUE(w.CopyFirstDifference(TSide::Left));
    w.Asked.clear();
    w.Answers = {TAnswer::Cancel};
    EXPECT_FALSE(w.Doc.SaveChanges());
    ASSERT_EQ(w.Asked.size(), 1u);
    EXPECT_NE(w.Asked[0].Text.find(u"CP1252 cannot hold (first in line 2)"), std::u16string::npos);
    EXPECT_EQ(ReadBytes(l), "caf\xE9\n");
    // Saved as UTF-8 instead, the file says so itself: the choice goes.
    w.Answers = {TAnswer::Ok};
    EXPECT_TRUE(w.Doc.SaveChanges());
    EXPECT_EQ(ReadBytes(l), "\xEF\xBB\xBF" "caf\xC3\xA9\n\xE6\x97\xA5\n");
    EXPECT_EQ(w.Doc.ChosenEncoding(TSide::Left), std::nullopt);
}

} // namespace
} // namespace zw
