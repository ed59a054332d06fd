/*
 * Turns a hand-over into one flat text and back. The text is a row of fields, each ended by a
 * zero: a tag, the number of pairs, then for each pair its two names, its number of labels and the
 * labels, and last the number of events and their names. TFields takes them off the front in that
 * same order, so a change to the writing needs the same change in the reading.
 */
#include "app/HandOver.h"

#include "base/Decimal.h"

namespace zw {

namespace {

// Read first, so that a text in another form is refused before its fields are taken for counts and
// names.
constexpr std::u16string_view kTag = u"zwilix-tabs-1";

// The fields of a text, each ended by a zero.
class TFields {
public:
    explicit TFields(std::u16string_view text) : FText(text) {}
    bool Next(std::u16string& field)
    {
        const size_t end = FText.find(u'\0');
        if (end == std::u16string_view::npos)
            return false;
        field.assign(FText.substr(0, end));
        FText.remove_prefix(end + 1);
        return true;
    }
    bool Number(size_t& n, size_t most)
    {
        std::u16string field;
        // At most six digits, so n stays within 999999 and cannot overflow before it is held
        // against most.
        if (!Next(field) || field.empty() || field.size() > 6)
            return false;
        n = 0;
        for (const char16_t c : field) {
            if (c < u'0' || c > u'9')
                return false;
            n = n * 10 + static_cast<size_t>(c - u'0');
        }
        return n <= most;
    }
    bool AtEnd() const { return FText.empty(); }

private:
    std::u16string_view FText;
};

// The field must hold no zero itself, or it would read back as two.
void Put(std::u16string& text, std::u16string_view field)
{
    text += field;
    text += u'\0';
}

} // namespace

std::u16string EncodeHandOver(const THandOver& handOver)
{
    std::u16string text;
    Put(text, kTag);
    Put(text, Decimal(static_cast<int>(handOver.Pairs.size())));
    for (const TCommandLine::TPair& pair : handOver.Pairs) {
        Put(text, pair.Left);
        Put(text, pair.Right);
        Put(text, Decimal(static_cast<int>(pair.Labels.size())));
        for (const std::u16string& label : pair.Labels)
            Put(text, label);
    }
    Put(text, Decimal(static_cast<int>(handOver.ClosedEvents.size())));
    for (const std::u16string& name : handOver.ClosedEvents)
        Put(text, name);
    return text;
}

std::optional<THandOver> DecodeHandOver(std::u16string_view text)
{
    TFields fields(text);
    std::u16string tag;
    size_t pairs = 0;
    if (!fields.Next(tag) || tag != kTag || !fields.Number(pairs, 1000))
        return std::nullopt;
    THandOver handOver;
    for (size_t i = 0; i < pairs; ++i) {
        TCommandLine::TPair pair;
        size_t labels = 0;
        if (!fields.Next(pair.Left) || !fields.Next(pair.Right) || !fields.Number(labels, 2))
            return std::nullopt;
        pair.Labels.resize(labels);
        for (std::u16string& label : pair.Labels)
            if (!fields.Next(label))
                return std::nullopt;
        handOver.Pairs.push_back(std::move(pair));
    }
    size_t events = 0;
    // Either no events or one for each pair: with 3 pairs only 0 and 3 pass.
    if (!fields.Number(events, pairs) || (events != 0 && events != pairs))
        return std::nullopt;
    handOver.ClosedEvents.resize(events);
    for (std::u16string& name : handOver.ClosedEvents)
        if (!fields.Next(name))
            return std::nullopt;
    if (!fields.AtEnd())
        return std::nullopt;
    return handOver;
}

} // namespace zw
