// The control as a widget: creation defaults from the ambient font, the Q_PROPERTY interface and
// its descriptions, notifications, design-mode errors 382/383, and the fixed face.
#include <Velmora/widgets/velmora.h>
#include "support/fake_result_sets.h"
#include "support/sqlite_fixture.h"

#include <sqlite3.h>
#include <Velmora/widgets/screen_twips.h>

#include <QApplication>
#include <QImage>
#include <QMetaProperty>
#include <QPainter>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::KindOnlyResultSet;

// Checks the control from the host's side, without opening a preview: values are written through
// setters or the meta-object and read back through getters, signal spies and the stored error. A
// spy has to exist before the writes it is to record. Result sets and AboutEnable are refused in
// design mode, where the control keeps an error number and text instead of throwing. Later tests
// paint the face into an image and open a database that a second SQLite connection holds locked.
QFont pointFont(const QString& family, double points) {
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

// The host's font is set first because the control takes its fonts when it is constructed.
TEST(VelmoraDefaults, FontsComeFromTheParentWidget) {
    QWidget host;
    host.setFont(pointFont(QStringLiteral("AR PL UMing CN"), 10.5));
    widgets::Velmora control(&host);
    EXPECT_EQ(control.fntBT(), host.font());
    EXPECT_EQ(control.fntBR(), host.font());
    EXPECT_EQ(control.fntBB(), host.font());
    // Half points must survive, so the size is compared as a floating-point value and not through
    // pointSize().
    EXPECT_DOUBLE_EQ(control.fntBT().pointSizeF(), 10.5);
}

TEST(VelmoraDefaults, WithoutParentTheApplicationFont) {
    widgets::Velmora control;
    EXPECT_EQ(control.fntBT(), QApplication::font());
    EXPECT_EQ(control.fntBB(), QApplication::font());
}

TEST(VelmoraDefaults, TheThreeFontsAreIndependent) {
    QWidget host;
    host.setFont(pointFont(QStringLiteral("AR PL UMing CN"), 12));
    widgets::Velmora control(&host);
    // This is a copy: changing it does nothing to the control until setFntBT hands it back.
    QFont title = control.fntBT();
    title.setBold(true);
    title.setPointSize(20);
    control.setFntBT(title);
    EXPECT_FALSE(control.fntBR().bold());
    EXPECT_EQ(control.fntBR().pointSize(), 12);
    EXPECT_EQ(control.fntBB().pointSize(), 12);
    // Changing the host's font afterwards leaves the control's fonts alone.
    host.setFont(pointFont(QStringLiteral("AR PL UMing CN"), 8));
    EXPECT_EQ(control.fntBB().pointSize(), 12);
}

// What a host gets when it sets nothing; changing a default here changes every host that relies on
// it.
TEST(VelmoraDefaults, OtherValues) {
    widgets::Velmora control;
    EXPECT_EQ(control.ForeColor(), 0u);
    EXPECT_EQ(control.intBYS(), 0);
    EXPECT_EQ(control.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(control.lonYW(), 21000);
    EXPECT_EQ(control.lonYH(), 16032);
    EXPECT_TRUE(control.strBgBT().isEmpty());
    EXPECT_FALSE(control.bolBgXH());
    EXPECT_FALSE(control.AboutEnable());
    EXPECT_FALSE(control.bolBgJD());
    EXPECT_EQ(control.RdoReslutset(), nullptr);
    EXPECT_EQ(control.DaoReslutset(), nullptr);
    EXPECT_EQ(control.DyReslutset(), nullptr);
}

// Both lists are compared whole and in declaration order, so a member that is added, removed or
// moved fails here.
TEST(VelmoraInterface, MembersInInterfaceOrder) {
    const QMetaObject& mo = widgets::Velmora::staticMetaObject;
    QStringList methods;
    // methodOffset() skips what QWidget and QObject declare, and the Method type filters out
    // signals and slots.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        if (mo.method(i).methodType() == QMetaMethod::Method) methods << QString::fromLatin1(mo.method(i).name());
    }
    EXPECT_EQ(methods, (QStringList{"ShowAbout", "FormShow"}));
    QStringList properties;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) properties << QString::fromLatin1(mo.property(i).name());
    EXPECT_EQ(properties, (QStringList{"fntBT", "fntBR", "fntBB", "ForeColor", "intBYS", "BackColor", "lonYW", "lonYH",
                                       "strBgBT", "bolBgXH", "RdoReslutset", "DaoReslutset", "DyReslutset",
                                       "AboutEnable", "bolBgJD", "busyTimeout"}));
}

// Qt Designer neither offers these properties nor saves them in a form, which fits values that
// exist only in a running program.
TEST(VelmoraInterface, RunTimeOnlyPropertiesAreNotDesignable) {
    const QMetaObject& mo = widgets::Velmora::staticMetaObject;
    for (const char* name : {"RdoReslutset", "DaoReslutset", "DyReslutset", "AboutEnable", "busyTimeout"}) {
        const QMetaProperty p = mo.property(mo.indexOfProperty(name));
        EXPECT_FALSE(p.isDesignable()) << name;
        EXPECT_FALSE(p.isStored()) << name;
    }
    for (const char* name : {"fntBT", "ForeColor", "intBYS", "lonYW", "strBgBT", "bolBgXH", "bolBgJD"}) {
        EXPECT_TRUE(mo.property(mo.indexOfProperty(name)).isDesignable()) << name;
    }
}

// Without an argument the control's own description is returned, with a member name that member's;
// a member that has none gives an empty string. The CR LF pairs and the indentation in the intBYS
// text are part of the string.
TEST(VelmoraInterface, Descriptions) {
    EXPECT_EQ(widgets::Velmora::description(), QStringLiteral("Ormilo控件"));
    EXPECT_EQ(widgets::Velmora::description("fntBT"), QStringLiteral("返回/设置表格标题使用的字体对象。"));
    EXPECT_EQ(widgets::Velmora::description("intBYS"),
              QStringLiteral("返回/设置表格的样式。取值为\r\n    0.不分页的连续表格,\r\n    1.分页单标题,\r\n    2.分页多标题。"));
    EXPECT_EQ(widgets::Velmora::description("DyReslutset"), QStringLiteral("需要打印的结果集."));
    EXPECT_EQ(widgets::Velmora::description("bolBgJD"), QStringLiteral("返回/设置是否使用表格简单打印方式。"));
    for (const char* none : {"ShowAbout", "FormShow", "RdoReslutset", "DaoReslutset", "AboutEnable"}) {
        EXPECT_TRUE(widgets::Velmora::description(none).isEmpty()) << none;
    }
}

// Setters do not check ranges: a style of 7 and a negative width are stored as given.
TEST(VelmoraProperties, WritesStoreUncheckedAndNotifyByName) {
    widgets::Velmora control;
    QSignalSpy spy(&control, &widgets::Velmora::propertyChanged);
    control.setIntBYS(7);
    control.setLonYW(-5);
    control.setForeColor(0x00FF0000);
    control.setStrBgBT(QStringLiteral("工资表"));
    control.setBolBgXH(true);
    control.setBolBgXH(true);  // equal writes notify too
    EXPECT_EQ(control.intBYS(), 7);
    EXPECT_EQ(control.lonYW(), -5);
    EXPECT_EQ(control.ForeColor(), 0x00FF0000u);
    EXPECT_EQ(control.strBgBT(), QStringLiteral("工资表"));
    // The setter takes a bool, but the record stores the core's own truth value.
    EXPECT_EQ(control.properties().bolBgXH, core::kTrue);
    QStringList names;
    // Argument 0 of the signal is the property's name, so the list shows the writes in call order.
    for (const auto& call : spy) names << call.at(0).toString();
    EXPECT_EQ(names, (QStringList{"intBYS", "lonYW", "ForeColor", "strBgBT", "bolBgXH", "bolBgXH"}));
}

// These writes go through QVariant conversion, the path taken by Designer and other generic
// callers, instead of calling the setters directly.
TEST(VelmoraProperties, MetaObjectReadsAndWrites) {
    widgets::Velmora control;
    EXPECT_TRUE(control.setProperty("intBYS", 2));
    EXPECT_TRUE(control.setProperty("lonYH", 12000));
    EXPECT_TRUE(control.setProperty("BackColor", 0x00C0FFFFu));
    EXPECT_EQ(control.intBYS(), 2);
    EXPECT_EQ(control.property("lonYH").toInt(), 12000);
    EXPECT_EQ(control.property("BackColor").toUInt(), 0x00C0FFFFu);
    // intBYS is 16-bit: a wider value is refused, not truncated.
    control.setProperty("intBYS", 70000);
    EXPECT_EQ(control.intBYS(), 2);
}

// One row per property that may be written only at run time, shared by the three tests below.
struct RunTimeOnlyCase {
    // Also used as the property name in setProperty and in the signal check, so it must match the
    // declared name exactly.
    const char* name;
    int error;
    // The result set setters take a QObject pointer; the AboutEnable row ignores the argument.
    std::function<void(widgets::Velmora&, QObject*)> set;
    std::function<bool(const widgets::Velmora&)> isSet;
    friend void PrintTo(const RunTimeOnlyCase& c, std::ostream* os) { *os << c.name; }
};

class RunTimeOnly : public ::testing::TestWithParam<RunTimeOnlyCase> {};

// A refused write leaves three traces to check: the control turns invalid, the error number and
// its message are kept, and neither the value nor a signal gets through.
TEST_P(RunTimeOnly, FailsInDesignModeStoringNothing) {
    const auto& c = GetParam();
    widgets::Velmora control;
    control.setDesignMode(true);
    KindOnlyResultSet set(platform::ResultSet::Kind::Dao);
    QSignalSpy spy(&control, &widgets::Velmora::propertyChanged);
    EXPECT_NO_THROW(c.set(control, &set));
    EXPECT_FALSE(control.isValid());
    EXPECT_EQ(control.lastErrorNumber(), c.error);
    // The number chooses the message: 382 says the property can be set only at run time, 383 that
    // it is read-only at design time.
    EXPECT_EQ(control.lastError(), QString::fromUtf8(c.error == 382 ? "只能在运行时设置该属性" : "该属性在设计时为只读"));
    EXPECT_FALSE(c.isSet(control));
    EXPECT_EQ(spy.count(), 0);
}

// The same refusal by way of the meta-object, where an exception would have to pass through Qt's
// own call code.
TEST_P(RunTimeOnly, MetaCallInDesignModeIsRefusedWithoutThrowing) {
    const auto& c = GetParam();
    widgets::Velmora control;
    control.setDesignMode(true);
    KindOnlyResultSet set(platform::ResultSet::Kind::Dao);
    // The variant is made to hold a QObject pointer, the type the properties take, and not one to
    // the derived class.
    const QVariant value = std::string_view(c.name) == "AboutEnable" ? QVariant(true) : QVariant::fromValue<QObject*>(&set);
    EXPECT_NO_THROW(control.setProperty(c.name, value));
    EXPECT_FALSE(c.isSet(control));
}

TEST_P(RunTimeOnly, WorksAtRunTime) {
    const auto& c = GetParam();
    widgets::Velmora control;
    // One Rdo set serves every row, DaoReslutset included, so storing a result set does not depend
    // on its kind. Run time is the default, which is why design mode is not touched here.
    KindOnlyResultSet set(platform::ResultSet::Kind::Rdo);
    QSignalSpy spy(&control, &widgets::Velmora::propertyChanged);
    c.set(control, &set);
    EXPECT_TRUE(c.isSet(control));
    EXPECT_TRUE(control.isValid());
    EXPECT_EQ(control.lastErrorNumber(), 0);
    // An assertion, because the next line reads the first recorded signal and there must be one.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Properties, RunTimeOnly,
    ::testing::Values(
        RunTimeOnlyCase{"DyReslutset", 383, [](widgets::Velmora& v, QObject* s) { v.setDyReslutset(s); },
                        [](const widgets::Velmora& v) { return v.DyReslutset() != nullptr; }},
        RunTimeOnlyCase{"RdoReslutset", 383, [](widgets::Velmora& v, QObject* s) { v.setRdoReslutset(s); },
                        [](const widgets::Velmora& v) { return v.RdoReslutset() != nullptr; }},
        RunTimeOnlyCase{"DaoReslutset", 383, [](widgets::Velmora& v, QObject* s) { v.setDaoReslutset(s); },
                        [](const widgets::Velmora& v) { return v.DaoReslutset() != nullptr; }},
        RunTimeOnlyCase{"AboutEnable", 382, [](widgets::Velmora& v, QObject*) { v.setAboutEnable(true); },
                        [](const widgets::Velmora& v) { return v.AboutEnable(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the refusals above: design mode blocks the run-time properties, not ordinary
// settings.
TEST(VelmoraProperties, DesignTimePropertiesWorkInDesignMode) {
    widgets::Velmora control;
    control.setDesignMode(true);
    control.setIntBYS(1);
    control.setBolBgJD(true);
    EXPECT_EQ(control.intBYS(), 1);
    EXPECT_TRUE(control.bolBgJD());
}

// The control does not own its result set. Once the host deletes it the getter returns null
// instead of a dangling pointer.
TEST(VelmoraProperties, AResultSetDestroyedByTheHostReadsAsNone) {
    widgets::Velmora control;
    auto* set = new KindOnlyResultSet(platform::ResultSet::Kind::Dao);
    control.setDyReslutset(set);
    delete set;
    EXPECT_EQ(control.DyReslutset(), nullptr);
}

// A resize is ignored, while setGeometry still moves the control: the position (5, 5) is taken and
// the 10 by 10 size is not.
TEST(VelmoraFace, KeepsItsSizeWhateverIsAsked) {
    QWidget host;
    widgets::Velmora control(&host);
    // The expected size is worked out from twips with the control's own resolution, so the test
    // holds on screens of any DPI.
    const QSize fixed(widgets::twipsToPxX(450, &control), widgets::twipsToPxY(420, &control));
    EXPECT_EQ(control.size(), fixed);
    control.resize(400, 300);
    EXPECT_EQ(control.size(), fixed);
    control.setGeometry(5, 5, 10, 10);
    EXPECT_EQ(control.size(), fixed);
    EXPECT_EQ(control.pos(), QPoint(5, 5));
    host.resize(800, 600);
    host.show();
    // Asked once more after the host is shown, when a resize acts at once instead of being held
    // back until the first show.
    control.resize(1000, 1000);
    EXPECT_EQ(control.size(), fixed);
}

// An inch has 1440 twips, so a pixel at 96 DPI is 15 of them: 450 / 15 = 30 wide and 420 / 15 = 28
// high.
TEST(VelmoraFace, FifteenTwipsAPixelAt96Dpi) {
    widgets::Velmora control;
    if (widgets::logicalDpiX(&control) != 96.0) GTEST_SKIP() << "screen is not 96 DPI";
    EXPECT_EQ(control.size(), QSize(30, 28));
}

TEST(VelmoraFace, GreyFramedFaceWithTheIcon) {
    widgets::Velmora control;
    // Rendered eight times enlarged so that single twips positions can be sampled.
    constexpr int zoom = 8;
    QImage face(control.size() * zoom, QImage::Format_RGB32);
    // A colour the face does not use, so a pixel that is still magenta was not painted.
    face.fill(Qt::magenta);
    {
        // The painter lives in its own block because it must be finished before the image's pixels
        // are read.
        QPainter painter(&face);
        painter.scale(zoom, zoom);
        control.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background
    }
    // At 96 DPI the image is 240 pixels wide, so k is 240 / 450, about 0.533. The height gives the
    // same ratio, 224 / 420, so one factor serves both axes.
    const double k = face.width() / 450.0;  // image pixels per twip
    auto at = [&](double x, double y) { return face.pixelColor(int(x * k), int(y * k)); };
    EXPECT_EQ(at(411, 200), QColor(0xC0, 0xC0, 0xC0)) << "grey inside the rectangle, off the icon";
    // The rectangle starts 15 twips in. Twip 16 falls on image pixel 8, the first one of the
    // control's second pixel column, while twip 5 further down falls on pixel 2, outside the
    // frame.
    EXPECT_EQ(at(15 + 1, 200), QColor(Qt::black)) << "black border at the left edge";
    EXPECT_EQ(at(200, 16), QColor(Qt::black)) << "black border at the top edge";
    EXPECT_EQ(at(5, 200), QColor(Qt::magenta)) << "nothing drawn left of the rectangle";
    bool white = false;
    // Searches a whole row across the icon, as the test only needs the white sheet to show
    // somewhere. Two twips are about one image pixel.
    for (double x = 45; x < 405; x += 2) white |= at(x, 215) == QColor(Qt::white);
    EXPECT_TRUE(white) << "the icon's sheet";
    bool light = false;
    // Half-twip steps are finer than an image pixel, so no column between the border and twip 40
    // is skipped.
    for (double x = 16; x < 40; x += 0.5) light |= at(x, 200) == QColor(0xF0, 0xF0, 0xF0);
    EXPECT_TRUE(light) << "a light line inside the left border";
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Each property's NOTIFY signal fires when a write changed the value, not on an equal write; the
// container's propertyChanged follows every write.
TEST(VelmoraNotify, ChangedSignalsFireOnlyWhenTheValueChanged) {
    // Each property is written twice with the same value, so its own signal must count 1 while
    // propertyChanged counts 3 x 2 = 6.
    widgets::Velmora control;
    QSignalSpy title(&control, &widgets::Velmora::strBgBTChanged);
    QSignalSpy style(&control, &widgets::Velmora::intBYSChanged);
    QSignalSpy wait(&control, &widgets::Velmora::busyTimeoutChanged);
    QSignalSpy any(&control, &widgets::Velmora::propertyChanged);
    control.setStrBgBT(QStringLiteral("工资表"));
    control.setStrBgBT(QStringLiteral("工资表"));
    control.setIntBYS(2);
    control.setIntBYS(2);
    control.setBusyTimeout(250);
    control.setBusyTimeout(250);
    ASSERT_EQ(title.count(), 1);
    EXPECT_EQ(title.at(0).at(0).toString(), QStringLiteral("工资表"));
    ASSERT_EQ(style.count(), 1);
    EXPECT_EQ(style.at(0).at(0).toInt(), 2);
    ASSERT_EQ(wait.count(), 1);
    EXPECT_EQ(control.busyTimeout(), 250);
    EXPECT_EQ(any.count(), 6);
    // Every property names its signal in the meta-object, so bindings and Designer see changes.
    const QMetaObject& mo = widgets::Velmora::staticMetaObject;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        const QMetaProperty p = mo.property(i);
        EXPECT_TRUE(p.hasNotifySignal()) << p.name();
        // The signal's name is derived from the property's, as intBYSChanged from intBYS; a new
        // property has to follow this pattern.
        EXPECT_EQ(QByteArray(p.notifySignal().name()), QByteArray(p.name()) + "Changed");
    }
}

// The host's lock wait reaches the SQLite open: a database another program holds locked fails
// after the host's short wait, not after the default five seconds.
TEST(VelmoraBusyTimeout, TheHostsWaitIsTheOpensWait) {
    testing::SqliteFixture db("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1);");
    // A second connection plays the other program. It bypasses the control, so its lock is a real
    // one between connections.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &writer), SQLITE_OK);
    // An exclusive transaction also keeps readers out in SQLite's default journal mode, so even a
    // plain SELECT has to wait.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    widgets::Velmora control;
    EXPECT_EQ(control.busyTimeout(), widgets::Velmora::kDefaultBusyTimeoutMs);
    // Set before openSqlite, since the wait applies to the open itself.
    control.setBusyTimeout(100);
    QElapsedTimer clock;
    clock.start();
    // A failed open returns false and leaves SQLite's message in lastError.
    EXPECT_FALSE(control.openSqlite(db.path(), QStringLiteral("SELECT a FROM t")));
    const qint64 waited = clock.elapsed();
    EXPECT_TRUE(control.lastError().contains(QStringLiteral("locked"))) << control.lastError().toStdString();
    // The limit is the default wait and not the 100 ms asked for, which leaves a slow machine
    // plenty of room and still shows which wait was used.
    EXPECT_LT(waited, widgets::Velmora::kDefaultBusyTimeoutMs) << "the default wait was used";
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // With the lock released the same control opens the same query, so a failed open does not
    // leave it unusable.
    EXPECT_TRUE(control.openSqlite(db.path(), QStringLiteral("SELECT a FROM t"))) << control.lastError().toStdString();
}

}  // namespace
}  // namespace velmora
