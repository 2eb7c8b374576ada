// Fuzzes velmora-print's command line reader: the input, split at NUL bytes, is the argument list
// (a first byte below 32 turns the arguments into a single "--font-*" or "--paper" value instead,
// read by the font and paper readers directly).
// Checks: no crash or sanitizer report; a command line is either read or refused with a
// reason that says what is wrong; what is read is in range (copies, pages, paper, fonts).
#include "options.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace velmora::print_cli;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void checkFont(const std::optional<FontOption>& font) {
    if (font) check(!font->name.isEmpty() && font->size > 0);
}

QStringList splitAtNul(std::string_view bytes) {
    QStringList args;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        args << QString::fromUtf8(bytes.data() + start, qsizetype(end - start));
        start = end + 1;
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (data[0] < 32) {
        const QString value = QString::fromUtf8(bytes.data() + 1, qsizetype(size - 1));
        Usage usage;
        if (data[0] % 2 == 0) {
            const auto font = parseFont(QStringLiteral("--font-body"), value, usage);
            checkFont(font);
            check(font.has_value() != usage.refused());
        } else {
            const auto paper = parsePaper(value, usage);
            if (paper) check(paper->first > 0 && paper->second > 0);
            check(paper.has_value() != usage.refused());
        }
        return 0;
    }
    const CommandLine line = parseCommandLine(splitAtNul(bytes));
    if (line.request == Request::Refused) {
        check(!line.refusal.isEmpty());
        return 0;
    }
    const Options& o = line.options;
    check(o.copies >= 1);
    if (o.fromPage) check(*o.fromPage >= 1);
    if (o.fromPage && o.toPage) check(*o.fromPage <= *o.toPage);
    if (o.paper) check(o.paper->first > 0 && o.paper->second > 0);
    checkFont(o.fontTitle);
    checkFont(o.fontDate);
    checkFont(o.fontBody);
    return 0;
}
