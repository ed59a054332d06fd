// "Reopen as...": a side's file read again in the encoding the user names,
// for a file whose bytes were taken for another one. The box lists the
// Unicode encodings and the system's code pages; a code page's number may
// be typed too.

#include "app/MainForm_win.h"

#include "app/SideDialog_win.h"
#include "base/Decimal.h"
#include "compare/Comparison.h"
#include "text/AnsiCodePage.h"
#include "text/FormatName.h"

#include <cwctype>
#include <string>
#include <vector>

namespace zw {

namespace {

struct TEncodingChoice {
    TTextEncoding Encoding;
    std::u16string Text;
};

std::vector<TEncodingChoice> EncodingChoices()
{
    using enum TTextEncoding;
    std::vector<TEncodingChoice> choices = {
        {Ansi, u"ANSI (code page " + Decimal(GetACP()) + u")"},
        {Utf8, EncodingName(Utf8)},
        {Utf16LE, EncodingName(Utf16LE)},
        {Utf16BE, EncodingName(Utf16BE)},
    };
    for (TCodePageEntry& entry : SystemCodePages())
        choices.push_back({CodePageEncoding(entry.CodePage), std::move(entry.Name)});
    return choices;
}

std::u16string Lower(std::u16string s)
{
    for (char16_t& c : s)
        c = static_cast<char16_t>(std::towlower(c));
    return s;
}

// A listed entry as it stands, its encoding's short name, or the number of
// a listed one first (the rest is not read); none for anything else.
std::optional<TTextEncoding> ChoiceOf(const std::vector<TEncodingChoice>& choices, const std::u16string& typed)
{
    const std::u16string text = Lower(typed);
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9')
        ++digits;
    for (const TEncodingChoice& c : choices) {
        if (Lower(c.Text) == text || Lower(EncodingName(c.Encoding)) == text)
            return c.Encoding;
        // The Unicode ones too have code page numbers (65001 is UTF-8).
        if (digits > 0 && c.Encoding != TTextEncoding::Ansi &&
            std::u16string_view(text).substr(0, digits) == Decimal(static_cast<std::uint16_t>(c.Encoding)))
            return c.Encoding;
    }
    return std::nullopt;
}

} // namespace

void TMainForm::AskReopenAs()
{
    if (!FShown->Document->Comparison())
        return;
    TDialogTemplate t(L"Reopen as", 220, 74);
    t.Item(SS_LEFT, 7, 9, 45, 9, 0xFFFF, 0x0082, L"&Encoding:");
    t.Item(CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 55, 7, 158, 160, kSideDialogValue, 0x0085,
           L"");
    t.Item(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 28, 80, 10, kSideDialogLeft, 0x0080, L"the l&eft file");
    t.Item(BS_AUTORADIOBUTTON, 95, 28, 80, 10, kSideDialogRight, 0x0080, L"the &right file");
    t.Item(BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 109, 52, 50, 14, IDOK, 0x0080, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 163, 52, 50, 14, IDCANCEL, 0x0080, L"Cancel");
    const std::vector<TEncodingChoice> choices = EncodingChoices();
    TSideQuestion question;
    question.Side = FocusedSide();
    // The side's encoding now is where the box starts.
    TTextEncoding encoding = FShown->Document->Comparison()->File(question.Side).Format.Encoding;
    question.Init = [&](HWND box) {
        for (const TEncodingChoice& c : choices) {
            const auto* text = reinterpret_cast<const wchar_t*>(c.Text.c_str());
            const LRESULT at = SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            if (c.Encoding == encoding)
                SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
        SendMessageW(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    };
    question.Take = [&](HWND box) {
        wchar_t text[256] = {};
        GetWindowTextW(box, text, 256);
        const std::optional<TTextEncoding> chosen =
            ChoiceOf(choices, std::u16string(reinterpret_cast<const char16_t*>(text)));
        if (chosen)
            encoding = *chosen;
        return chosen.has_value();
    };
    if (AskWithSide(Handle(), t, question))
        ReopenAs(question.Side, encoding);
}

void TMainForm::ReopenAs(TSide side, TTextEncoding encoding)
{
    if (Editing())
        EndEdit(true);
    if (FShown->Document->ReopenAs(side, encoding, kAtOnceMs))
        FollowProgress();
}

} // namespace zw
