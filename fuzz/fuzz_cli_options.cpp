// Fuzzes velmora-print's command line reader: the input, split at NUL bytes, is the argument list
// (a first byte below 32 turns the arguments into a single "--font-*" or "--paper" value instead,
// read by the font and paper readers directly).
// Checks: no crash or sanitizer report; a command line is either read or refused with a
// UsageError that says what is wrong; what is read is in range (copies, pages, paper, fonts).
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
    try {
        if (data[0] < 32) {
            const QString value = QString::fromUtf8(bytes.data() + 1, qsizetype(size - 1));
            if (data[0] % 2 == 0) {
                checkFont(parseFont(QStringLiteral("--font-body"), value));
            } else {
                const auto [width, height] = parsePaper(value);
                check(width > 0 && height > 0);
            }
            return 0;
        }
        const CommandLine line = parseCommandLine(splitAtNul(bytes));
        const Options& o = line.options;
        check(o.copies >= 1);
        if (o.fromPage) check(*o.fromPage >= 1);
        if (o.fromPage && o.toPage) check(*o.fromPage <= *o.toPage);
        if (o.paper) check(o.paper->first > 0 && o.paper->second > 0);
        checkFont(o.fontTitle);
        checkFont(o.fontDate);
        checkFont(o.fontBody);
    } catch (const UsageError& e) {
        check(!e.message.isEmpty());
    }
    return 0;
}
