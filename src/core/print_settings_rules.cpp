/*
 * Holds the print dialog's decisions as functions of plain values, so that the dialog only passes
 * texts in and shows results. formLoadState gives the starting state, and the key and paste
 * filters keep the fields to digits. fieldNumber is the shared parser behind both the from-page
 * rule and checkSettings. A verdict from checkSettings changes nothing by itself: applySettings
 * writes it to the print state, and only when it was accepted.
 */
#include <Velmora/core/print_settings_rules.h>

#include <Velmora/core/key_codes.h>

#include <limits>

namespace velmora::core {

SettingsLoadState formLoadState(std::int16_t intPages, Flag bolFanfold) {
    SettingsLoadState st;
    st.intRangeMode = 0;
    const bool fanfold = isTrue(bolFanfold);
    // Single sheets are always printed with a pause between pages.
    st.intPauseMode = fanfold ? 0 : 1;
    st.frame2Enabled = fanfold;
    st.option1Caption = QStringLiteral("全部") + QString::number(intPages) + QStringLiteral("页");
    // With a single fanfold page there is no range to choose and no gap to pause in, so both
    // options are disabled.
    const bool onePageFanfold = intPages <= 1 && fanfold;
    st.option1_1Enabled = !onePageFanfold;
    st.option2_1Enabled = !onePageFanfold;
    st.pageFieldsEnabled = false;
    st.copiesText = QStringLiteral("1");
    return st;
}

KeyAction filterKey(int keyAscii) {
    if (keyAscii == kKeyBack || (keyAscii >= '0' && keyAscii <= '9')) return KeyAction::Pass;
    if (keyAscii == kKeyEnter) return KeyAction::Tab;
    return KeyAction::Refuse;
}

// Only ASCII digits are kept, so full-width digits are dropped too.
QString digitsOnly(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

std::int64_t fieldNumber(const QString& text) {
    // Far above every page count and copies limit, and far below overflow.
    constexpr std::int64_t kSaturated = std::int64_t(1) << 40;
    // Starting at -1 keeps a field without digits apart from one holding 0: "12a" gives 12, "0"
    // gives 0, and "a12" gives -1.
    std::int64_t value = -1;
    for (QChar c : text.trimmed()) {
        if (c < u'0' || c > u'9') break;
        if (value < 0) value = 0;
        value = value * 10 + (c.unicode() - u'0');
        // Capping on every pass keeps the next multiplication by ten within 64 bits, however long
        // the text is.
        if (value > kSaturated) value = kSaturated;
    }
    return value;
}

QString toPageAfterLeavingFrom(const QString& fromText, const QString& toText) {
    const std::int64_t from = fieldNumber(fromText);
    if (from < 0) return toText;
    const std::int64_t to = fieldNumber(toText);
    // From "5" turns to "3" into "5" but leaves "7" alone. The text itself is copied, not the
    // parsed number.
    if (to < 0 || to < from) return fromText;
    return toText;
}

// The first failing check decides the message and the focus. Both page fields are checked even
// when intRangeMode is 0, although the range then becomes 1 to intPages and their numbers go
// unused.
SettingsVerdict checkSettings(const SettingsInput& input, std::int16_t intPages) {
    SettingsVerdict v;
    auto refuse = [&v](platform::ErrorCode code, SettingsField field, const QStringList& args = {}) {
        v.accepted = false;
        v.refusal = code;
        v.refusalArgs = args;
        v.message = platform::errorText(code, args, platform::Language::Chinese);
        v.focus = field;
        return v;
    };
    using platform::ErrorCode;
    const std::int64_t from = fieldNumber(input.fromText);
    const std::int64_t to = fieldNumber(input.toText);
    const std::int64_t copies = fieldNumber(input.copiesText);
    const QStringList pages{QString::number(intPages)};

    if (from < 0) return refuse(ErrorCode::NoFromPage, SettingsField::From);
    if (from < 1 || from > intPages) return refuse(ErrorCode::FromPageOutOfRange, SettingsField::From, pages);
    if (to < 0) return refuse(ErrorCode::NoToPage, SettingsField::To);
    if (to < 1 || to > intPages) return refuse(ErrorCode::ToPageOutOfRange, SettingsField::To, pages);
    if (to < from) return refuse(ErrorCode::ToPageBeforeFromPage, SettingsField::To);
    if (copies < 0) return refuse(ErrorCode::NoCopies, SettingsField::Copies);
    if (copies > std::numeric_limits<std::int16_t>::max()) return refuse(ErrorCode::CopiesOutOfRange, SettingsField::Copies);

    v.accepted = true;
    if (input.intRangeMode == 0) {
        v.intFromPage = 1;
        v.intToPage = intPages;
    } else {
        // The checks above have bounded both numbers by intPages, so the narrowing casts lose
        // nothing; the copies limit does the same for intCopies.
        v.intFromPage = std::int16_t(from);
        v.intToPage = std::int16_t(to);
    }
    // A one-page range never pauses.
    v.intPrnMode = input.intPauseMode != 0 && v.intFromPage != v.intToPage ? 1 : 0;
    v.intCopies = std::int16_t(copies);
    return v;
}

void applySettings(打印专用& state, const SettingsVerdict& verdict) {
    // A refused verdict leaves the whole record as it was, including an intSetupOK set by an
    // earlier confirmation.
    if (!verdict.accepted) return;
    state.intFromPage = verdict.intFromPage;
    state.intToPage = verdict.intToPage;
    state.intPrnMode = verdict.intPrnMode;
    state.intCopies = verdict.intCopies;
    state.intSetupOK = kTrue;
}

}  // namespace velmora::core
