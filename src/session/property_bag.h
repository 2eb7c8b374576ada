#pragma once
// The container's property store as the control sees it: values read by key with a default and
// written unless equal to the default. QSettingsPropertyBag keeps them in a QSettings group, so a
// host can save and load its controls with its own settings.
#include <Velmora/velmora_session_export.h>

#include <QString>
#include <QVariant>

class QSettings;

namespace velmora::session {

class VELMORA_SESSION_EXPORT PropertyBag {
public:
    virtual ~PropertyBag();

    // The value stored under `key`, or `defaultValue` when the key is missing.
    virtual QVariant readProperty(const QString& key, const QVariant& defaultValue) = 0;
    // Stores `value` under `key` unless it equals `defaultValue`; a value equal to its default
    // leaves the key absent afterwards.
    virtual void writeProperty(const QString& key, const QVariant& value, const QVariant& defaultValue) = 0;
};

class VELMORA_SESSION_EXPORT QSettingsPropertyBag : public PropertyBag {
public:
    // Keys live in `group` of `settings` (the whole file when `group` is empty). The settings
    // object must outlive the bag.
    QSettingsPropertyBag(QSettings& settings, const QString& group);

    QVariant readProperty(const QString& key, const QVariant& defaultValue) override;
    // A value equal to its default removes a key saved earlier, so that loading gives the
    // default and not a stale value.
    void writeProperty(const QString& key, const QVariant& value, const QVariant& defaultValue) override;

private:
    QString path(const QString& key) const;

    QSettings& settings_;
    QString group_;
};

}  // namespace velmora::session

namespace velmora {
// The property store's names before each layer had a namespace of its own; they go away in 0.3.
using PropertyBag = session::PropertyBag;
using QSettingsPropertyBag = session::QSettingsPropertyBag;
}  // namespace velmora
