/*
 * Builds the failure message from a fixed first line and an optional reason; an exception is
 * turned into words first.
 */
#include <Velmora/core/load_failure.h>

#include <Velmora/platform/error.h>

namespace velmora::core {

QString loadFailedText() { return platform::errorText(platform::ErrorCode::LoadFailed, {}, platform::Language::Chinese); }

QString loadFailedMessage(const std::exception& failure) { return loadFailedMessage(platform::userWords(failure)); }

QString loadFailedMessage(const QString& reason) {
    // A reason of only blanks counts as none, avoiding an empty second line.
    const QString words = reason.trimmed();
    return words.isEmpty() ? loadFailedText() : loadFailedText() + QLatin1Char('\n') + words;
}

}  // namespace velmora::core
