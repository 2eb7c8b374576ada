/*
 * Maps property reads and writes onto QSettings entries; both build their key in path(), so they
 * address the same entry.
 */
#include <Velmora/session/property_bag.h>

#include <QSettings>

namespace velmora::session {

PropertyBag::~PropertyBag() = default;

QSettingsPropertyBag::QSettingsPropertyBag(QSettings& settings, const QString& group)
    : settings_(settings), group_(group) {}

QString QSettingsPropertyBag::path(const QString& key) const {
    return group_.isEmpty() ? key : group_ + QLatin1Char('/') + key;
}

QVariant QSettingsPropertyBag::readProperty(const QString& key, const QVariant& defaultValue) {
    return settings_.value(path(key), defaultValue);
}

void QSettingsPropertyBag::writeProperty(const QString& key, const QVariant& value, const QVariant& defaultValue) {
    // An equal value is not stored, so a later read returns whatever default it passes itself;
    // both calls need the same one.
    if (value == defaultValue) {
        settings_.remove(path(key));
    } else {
        settings_.setValue(path(key), value);
    }
}

}  // namespace velmora::session
