// Saving and loading the control through a property bag: only values different from their
// defaults are written, missing keys read as defaults, keys in the store's order.
#include <Velmora/session/property_bag.h>
#include <Velmora/widgets/velmora.h>
#include "support/fake_result_sets.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::KindOnlyResultSet;

// A bag that records what the control asks of it, in order, over an in-memory map.
class RecordingBag : public session::PropertyBag {
public:
    // The key is logged before the lookup, so a key missing from the map still counts as asked for
    // and the order tests see each request. A missing key hands back the caller's own default
    // unchanged.
    QVariant readProperty(const QString& key, const QVariant& defaultValue) override {
        reads << key;
        return values.contains(key) ? values.value(key) : defaultValue;
    }
    // Every request lands in asked, while written takes only values that differ from the default
    // passed with them. A default value also drops any older entry, so a later read falls back to
    // the default instead of finding a stale value.
    void writeProperty(const QString& key, const QVariant& value, const QVariant& defaultValue) override {
        asked << key;
        if (value == defaultValue) {
            values.remove(key);
        } else {
            values.insert(key, value);
            written << key;
        }
    }
    // Lists, because a QMap iterates in key order and could not show the order of the calls.
    QStringList reads, asked, written;
    QMap<QString, QVariant> values;
};

// Uses the floating-point setter because the tests need half sizes such as 10.5, which
// setPointSize(int) cannot hold.
QFont pointFont(const QString& family, double points) {
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

// The fifteen names of propertyKeys() without RdoReslutset, DaoReslutset and DyReslutset, in the
// same relative order. A change to the key list has to be made here and in StoreOrder.
const QStringList kStoredKeys{"fntBT",   "fntBR",   "fntBB",   "ForeColor", "intBYS",      "BackColor", "lonYW",
                              "lonYH",   "strBgBT", "bolBgXH", "AboutEnable", "bolBgJD"};

TEST(PropertyKeys, StoreOrder) {
    EXPECT_EQ(session::propertyKeys(), (QStringList{"fntBT", "fntBR", "fntBB", "ForeColor", "intBYS", "BackColor", "lonYW",
                                           "lonYH", "strBgBT", "bolBgXH", "RdoReslutset", "DaoReslutset",
                                           "DyReslutset", "AboutEnable", "bolBgJD"}));
}

// One bag serves both directions because writing fills only asked and reading only reads. The
// control still has its defaults, so this also shows that unchanged properties are offered to the
// bag and that the bag decides what is kept.
TEST(PropertyBagOrder, ReadAndWriteInKeyOrder) {
    widgets::Velmora control;
    RecordingBag bag;
    control.WriteProperties(bag);
    EXPECT_EQ(bag.asked, kStoredKeys) << "result sets are never written";
    control.ReadProperties(bag);
    EXPECT_EQ(bag.reads, kStoredKeys);
}

TEST(PropertyBagOrder, DefaultsWriteNothing) {
    QWidget host;
    // The host gets its font before the control is created, so the control's fonts and the ambient
    // font used as their default at writing time are equal. The size of 10.5 also covers a
    // fractional one.
    host.setFont(pointFont(QStringLiteral("AR PL UMing CN"), 10.5));
    widgets::Velmora control(&host);
    RecordingBag bag;
    control.WriteProperties(bag);
    EXPECT_TRUE(bag.written.isEmpty()) << bag.written.join(',').toStdString();
}

TEST(PropertyBagOrder, OnlyChangedValuesAreWritten) {
    widgets::Velmora control;
    control.setIntBYS(2);
    control.setStrBgBT(QStringLiteral("月报"));
    QFont body = control.fntBB();
    body.setPointSize(body.pointSize() + 3);
    control.setFntBB(body);
    RecordingBag bag;
    control.WriteProperties(bag);
    // Key order, not the order of the setters: intBYS was set first, yet fntBB comes before it.
    EXPECT_EQ(bag.written, (QStringList{"fntBB", "intBYS", "strBgBT"}));
}

TEST(PropertyBagOrder, FontDefaultIsTheAmbientFontAtTheTimeOfWriting) {
    QWidget host;
    host.setFont(pointFont(QStringLiteral("AR PL UMing CN"), 12));
    widgets::Velmora control(&host);
    host.setFont(pointFont(QStringLiteral("AR PL UMing CN"), 9));
    RecordingBag bag;
    control.WriteProperties(bag);
    // The control still holds the 12-point fonts from its creation, while the default they are
    // compared with is now 9 points, so all three differ and are written.
    EXPECT_EQ(bag.written, (QStringList{"fntBT", "fntBR", "fntBB"}));
    // Reading an empty bag gives the ambient font of that moment.
    widgets::Velmora fresh(&host);
    // An empty bag returns whatever default it is given, so the size read below is the one the
    // control passed in.
    RecordingBag empty;
    fresh.ReadProperties(empty);
    EXPECT_EQ(fresh.fntBT().pointSize(), 9);
}

// Each test gets its own fixture object and so its own temporary folder; no ini file is shared
// between tests.
class QSettingsBag : public ::testing::Test {
protected:
    QString file() const { return dir.filePath(QStringLiteral("host.ini")); }
    QTemporaryDir dir;
};

TEST_F(QSettingsBag, RoundTrip) {
    KindOnlyResultSet set(platform::ResultSet::Kind::Dao);
    {
        // The control, the bag and the first QSettings end with this block. The destructor of
        // QSettings writes pending changes out, so the file is complete before it is opened again
        // below.
        widgets::Velmora control;
        control.setFntBT(pointFont(QStringLiteral("AR PL UKai CN"), 15));
        QFont date = pointFont(QStringLiteral("WenQuanYi Zen Hei Mono"), 9);
        date.setBold(true);
        control.setFntBR(date);
        control.setForeColor(0x000000FF);
        control.setIntBYS(-1);
        // Zero is a real colour here, not an absent one: the default is 0xFFFFFF, so black has to
        // be stored and read back.
        control.setBackColor(0);
        control.setLonYW(11906);
        control.setLonYH(-3);
        control.setStrBgBT(QStringLiteral("销售明细表"));
        control.setBolBgXH(true);
        // Attached so that the key check below proves a result set is skipped even when one is
        // present; the loaded control ends with a null pointer.
        control.setDyReslutset(&set);
        control.setAboutEnable(true);
        control.setBolBgJD(true);
        QSettings settings(file(), QSettings::IniFormat);
        session::QSettingsPropertyBag bag(settings, QStringLiteral("Form1/Velmora1"));
        control.WriteProperties(bag);
    }
    QSettings settings(file(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Form1/Velmora1"));
    // childKeys() gives the keys directly in the group in no order to rely on, so both lists are
    // sorted before they are compared.
    QStringList keys = settings.childKeys();
    keys.sort();
    QStringList want{"AboutEnable", "BackColor", "ForeColor", "bolBgJD", "bolBgXH", "fntBR", "fntBT",
                     "intBYS",      "lonYH",     "lonYW",     "strBgBT"};
    want.sort();
    EXPECT_EQ(keys, want) << "fntBB is the default; result sets are never stored";
    // The group must be closed before the bag uses the same settings object, because QSettings
    // resolves keys relative to the open group and the bag is given the full path itself.
    settings.endGroup();

    widgets::Velmora loaded;
    session::QSettingsPropertyBag bag(settings, QStringLiteral("Form1/Velmora1"));
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.fntBT().family(), QStringLiteral("AR PL UKai CN"));
    EXPECT_EQ(loaded.fntBT().pointSize(), 15);
    EXPECT_TRUE(loaded.fntBR().bold());
    EXPECT_EQ(loaded.fntBB(), loaded.ambientFont());
    EXPECT_EQ(loaded.ForeColor(), 0x000000FFu);
    EXPECT_EQ(loaded.intBYS(), -1);
    EXPECT_EQ(loaded.BackColor(), 0u);
    EXPECT_EQ(loaded.lonYW(), 11906);
    EXPECT_EQ(loaded.lonYH(), -3);
    EXPECT_EQ(loaded.strBgBT(), QStringLiteral("销售明细表"));
    EXPECT_TRUE(loaded.bolBgXH());
    EXPECT_TRUE(loaded.AboutEnable());
    EXPECT_TRUE(loaded.bolBgJD());
    EXPECT_EQ(loaded.DyReslutset(), nullptr);
}

TEST_F(QSettingsBag, MissingKeysReadAsDefaults) {
    QSettings settings(file(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Velmora1/lonYW"), 9000);
    session::QSettingsPropertyBag bag(settings, QStringLiteral("Velmora1"));
    widgets::Velmora control;
    // Non-default values are set first, so the checks prove that a missing key resets a property
    // rather than leaving it alone: intBYS goes from 2 to 0 and the title becomes empty.
    control.setIntBYS(2);
    control.setStrBgBT(QStringLiteral("旧"));
    control.ReadProperties(bag);
    EXPECT_EQ(control.lonYW(), 9000);
    EXPECT_EQ(control.lonYH(), 16032);
    EXPECT_EQ(control.intBYS(), 0);
    EXPECT_TRUE(control.strBgBT().isEmpty());
    EXPECT_EQ(control.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(control.fntBT(), control.ambientFont());
}

TEST_F(QSettingsBag, SavingADefaultAgainRemovesTheOldKey) {
    QSettings settings(file(), QSettings::IniFormat);
    session::QSettingsPropertyBag bag(settings, QStringLiteral("Velmora1"));
    widgets::Velmora control;
    control.setIntBYS(2);
    control.WriteProperties(bag);
    // The second save passes a value equal to its default. If the key stayed in the file, the next
    // load would bring back the old 2.
    control.setIntBYS(0);
    control.WriteProperties(bag);
    EXPECT_FALSE(settings.contains(QStringLiteral("Velmora1/intBYS")));
    widgets::Velmora loaded;
    // Starting from 1 means the 0 below can only come from the read.
    loaded.setIntBYS(1);
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.intBYS(), 0);
}

TEST_F(QSettingsBag, UnreadableValuesReadAsDefaults) {
    QSettings settings(file(), QSettings::IniFormat);
    // The largest signed 16-bit value is 32767. Cutting 70000 down to 16 bits would give 4464, so
    // the expected 0 shows that the value is rejected, not truncated.
    settings.setValue(QStringLiteral("V/intBYS"), 70000);  // not 16-bit
    settings.setValue(QStringLiteral("V/lonYW"), QStringLiteral("wide"));
    settings.setValue(QStringLiteral("V/bolBgXH"), QStringLiteral("perhaps"));
    settings.setValue(QStringLiteral("V/fntBT"), QStringLiteral(""));
    settings.setValue(QStringLiteral("V/BackColor"), -1);  // a negative colour kept bit for bit
    session::QSettingsPropertyBag bag(settings, QStringLiteral("V"));
    widgets::Velmora control;
    control.ReadProperties(bag);
    EXPECT_EQ(control.intBYS(), 0);
    EXPECT_EQ(control.lonYW(), 21000);
    EXPECT_FALSE(control.bolBgXH());
    EXPECT_EQ(control.fntBT(), control.ambientFont());
    EXPECT_EQ(control.BackColor(), 0xFFFFFFFFu);
}

TEST_F(QSettingsBag, ReadingDoesNotNotify) {
    QSettings settings(file(), QSettings::IniFormat);
    // A stored value different from the default makes the read change the property, so the silence
    // being tested is not just the lack of a change.
    settings.setValue(QStringLiteral("V/intBYS"), 1);
    session::QSettingsPropertyBag bag(settings, QStringLiteral("V"));
    widgets::Velmora control;
    int notified = 0;
    QObject::connect(&control, &widgets::Velmora::propertyChanged, [&] { ++notified; });
    control.ReadProperties(bag);
    // intBYS is 1 after the read, so the final 0 is the work of this call, which must not notify
    // either.
    control.InitProperties();
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(control.intBYS(), 0) << "InitProperties gives the creation defaults";
}

}  // namespace
}  // namespace velmora
