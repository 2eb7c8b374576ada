/*
 * Carries the control's properties between a property bag, a VelmoraProperties value and the print
 * state record. readProperties and writeProperties use the same key constants and both derive
 * their defaults from defaults(ambient), so they need the same ambient font to agree on what a
 * default is. A number, flag or font that cannot be read is logged and replaced by its default,
 * and the load goes on. fillPrintState then reduces the value to what the record holds, and
 * fillPrintStateForShow calls it first because its font swap works on the names already in the
 * record.
 */
#include <Velmora/session/velmora_properties.h>

#include <Velmora/output/fonts.h>

#include <QHash>

#include <Velmora/session/font_settings.h>
#include <Velmora/session/property_bag.h>
#include <Velmora/platform/result_set_kind.h>
#include <Velmora/platform/resultset.h>

#include <QStringList>
#include <QtDebug>

#include <cmath>
#include <limits>

namespace velmora::session {

namespace {

// Property keys, in the order the store holds them.
const QString kFntBT = QStringLiteral("fntBT");
const QString kFntBR = QStringLiteral("fntBR");
const QString kFntBB = QStringLiteral("fntBB");
const QString kForeColor = QStringLiteral("ForeColor");
const QString kIntBYS = QStringLiteral("intBYS");
const QString kBackColor = QStringLiteral("BackColor");
const QString kLonYW = QStringLiteral("lonYW");
const QString kLonYH = QStringLiteral("lonYH");
const QString kStrBgBT = QStringLiteral("strBgBT");
const QString kBolBgXH = QStringLiteral("bolBgXH");
const QString kRdoReslutset = QStringLiteral("RdoReslutset");
const QString kDaoReslutset = QStringLiteral("DaoReslutset");
const QString kDyReslutset = QStringLiteral("DyReslutset");
const QString kAboutEnable = QStringLiteral("AboutEnable");
const QString kBolBgJD = QStringLiteral("bolBgJD");

void warnUnreadable(const QString& key, const QVariant& value) {
    qWarning().noquote() << "Velmora: property" << key << "holds an unreadable value" << value.toString()
                         << "- its default is used";
}

// The default is handed over as text, but a bag may return a QFont object, which is taken as it
// is. Everything else goes through its string form, and text that fromString rejects ends as the
// ambient font.
QFont readFont(PropertyBag& bag, const QString& key, const QFont& ambient) {
    const QVariant v = bag.readProperty(key, ambient.toString());
    if (v.metaType().id() == QMetaType::QFont) return v.value<QFont>();
    QFont font;
    if (font.fromString(v.toString())) return font;
    warnUnreadable(key, v);
    return ambient;
}

// The range is checked in 64 bits before the narrowing cast: 40000 for a std::int16_t gives the
// default with a warning, where a bare cast would wrap it to -25536.
template <typename Int>
Int readInteger(PropertyBag& bag, const QString& key, Int defaultValue, long long low, long long high) {
    const QVariant v = bag.readProperty(key, QVariant::fromValue(defaultValue));
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    if (ok && n >= low && n <= high) return static_cast<Int>(n);
    warnUnreadable(key, v);
    return defaultValue;
}

// Colours are 0x00BBGGRR; a negative 32-bit value (as some stores keep colours) is taken bit for bit.
std::uint32_t readColour(PropertyBag& bag, const QString& key, std::uint32_t defaultValue) {
    // The low bound is that of a signed 32-bit number, so -16777216 passes the check and the cast
    // to unsigned turns it into 0xFF000000.
    return readInteger<std::uint32_t>(bag, key, defaultValue, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::uint32_t>::max());
}

// Booleans: true/false in any case, or the numbers -1, 1 and 0.
core::Flag readFlag(PropertyBag& bag, const QString& key) {
    const QVariant v = bag.readProperty(key, false);
    if (v.metaType().id() == QMetaType::Bool) return core::toFlag(v.toBool());
    // Numbers are compared as text too: an integer -1 arrives here as "-1", while a 2 matches
    // neither list and gives kFalse with a warning.
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("-1") || text == QLatin1String("1")) return core::kTrue;
    if (text == QLatin1String("false") || text == QLatin1String("0")) return core::kFalse;
    warnUnreadable(key, v);
    return core::kFalse;
}

}  // namespace

VelmoraProperties VelmoraProperties::defaults(const QFont& ambient) {
    VelmoraProperties p;
    // QFont is a value type: three independent copies of the ambient font.
    p.fntBT = QFont(ambient);
    p.fntBR = QFont(ambient);
    p.fntBB = QFont(ambient);
    return p;
}

// All fifteen keys are listed, including the three result-set ones that readProperties never asks
// the bag for.
const QStringList& propertyKeys() {
    static const QStringList keys{kFntBT,   kFntBR,        kFntBB,        kForeColor,    kIntBYS,
                                  kBackColor, kLonYW,      kLonYH,        kStrBgBT,      kBolBgXH,
                                  kRdoReslutset, kDaoReslutset, kDyReslutset, kAboutEnable, kBolBgJD};
    return keys;
}

// Properties are read independently of one another, so one bad value costs only its own setting.
VelmoraProperties readProperties(PropertyBag& bag, const QFont& ambient) {
    const VelmoraProperties d = VelmoraProperties::defaults(ambient);
    VelmoraProperties p = d;
    p.fntBT = readFont(bag, kFntBT, ambient);
    p.fntBR = readFont(bag, kFntBR, ambient);
    p.fntBB = readFont(bag, kFntBB, ambient);
    p.ForeColor = readColour(bag, kForeColor, d.ForeColor);
    // The whole 16-bit range is accepted here. A style of 7 stays in the value, and
    // writeProperties would store it again; only fillPrintState turns it into 0 for the record.
    p.intBYS = readInteger<std::int16_t>(bag, kIntBYS, d.intBYS, std::numeric_limits<std::int16_t>::min(),
                                         std::numeric_limits<std::int16_t>::max());
    p.BackColor = readColour(bag, kBackColor, d.BackColor);
    p.lonYW = readInteger<std::int32_t>(bag, kLonYW, d.lonYW, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
    p.lonYH = readInteger<std::int32_t>(bag, kLonYH, d.lonYH, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
    p.strBgBT = bag.readProperty(kStrBgBT, d.strBgBT).toString();
    p.bolBgXH = readFlag(bag, kBolBgXH);
    // A saved result set cannot come back: a live object of the host is never in the store.
    p.RdoReslutset = nullptr;
    p.DaoReslutset = nullptr;
    p.DyReslutset = nullptr;
    p.AboutEnable = readFlag(bag, kAboutEnable);
    p.bolBgJD = readFlag(bag, kBolBgJD);
    return p;
}

void writeProperties(const VelmoraProperties& p, PropertyBag& bag, const QFont& ambient) {
    const VelmoraProperties d = VelmoraProperties::defaults(ambient);
    // Fonts in QFont's stable text form, compared in that form.
    bag.writeProperty(kFntBT, p.fntBT.toString(), ambient.toString());
    bag.writeProperty(kFntBR, p.fntBR.toString(), ambient.toString());
    bag.writeProperty(kFntBB, p.fntBB.toString(), ambient.toString());
    bag.writeProperty(kForeColor, QVariant::fromValue(p.ForeColor), QVariant::fromValue(d.ForeColor));
    // The 16-bit style goes out as an int, value and default alike. readInteger takes whatever
    // toLongLong can convert, so the stored type need not match the field.
    bag.writeProperty(kIntBYS, QVariant::fromValue<int>(p.intBYS), QVariant::fromValue<int>(d.intBYS));
    bag.writeProperty(kBackColor, QVariant::fromValue(p.BackColor), QVariant::fromValue(d.BackColor));
    bag.writeProperty(kLonYW, QVariant::fromValue<int>(p.lonYW), QVariant::fromValue<int>(d.lonYW));
    bag.writeProperty(kLonYH, QVariant::fromValue<int>(p.lonYH), QVariant::fromValue<int>(d.lonYH));
    bag.writeProperty(kStrBgBT, p.strBgBT, d.strBgBT);
    bag.writeProperty(kBolBgXH, core::isTrue(p.bolBgXH), false);
    // RdoReslutset, DaoReslutset, DyReslutset: live objects, never stored (their default, none,
    // is what every load gives).
    bag.writeProperty(kAboutEnable, core::isTrue(p.AboutEnable), false);
    bag.writeProperty(kBolBgJD, core::isTrue(p.bolBgJD), false);
}

// A font set in pixels reports no point size, so its size is worked out from the pixels: 16 pixels
// at 96 dpi are 12 points. A dpi that is not positive falls back to the standard one. Rounding to
// four decimals makes 11.99999 into 12.0 before the one-argument overload reduces it to whole
// points.
std::int16_t wholePoints(const QFont& font, double dpi) {
    double size = font.pointSizeF();
    if (size <= 0 && font.pixelSize() > 0) size = font.pixelSize() * platform::kPointsPerInch / (dpi > 0 ? dpi : platform::kStandardDpi);
    // Written as a negation so that NaN also ends here as 0.
    if (!(size > 0)) return 0;
    // Font sizes are fixed-point with four decimals; take that value, then whole points.
    return wholePoints(core::roundHalfEven(size * 10000.0) / 10000.0);
}

void fillPrintState(const VelmoraProperties& p, core::打印专用& s, double dpi) {
    // 1. The kind of the result set; the reference of the other kind keeps its earlier value.
    QObject* set = p.DyReslutset.data();
    const QString kind = platform::resultSetKind(set);
    if (kind == QLatin1String("RDO")) {
        // The cast gives null for an object that is no platform::ResultSet, so a kind being named
        // does not promise a usable reference.
        s.objRdoSet = qobject_cast<platform::ResultSet*>(set);
        s.strSetKind = kind;
    } else if (kind == QLatin1String("DAO")) {
        s.objDaoSet = qobject_cast<platform::ResultSet*>(set);
        s.strSetKind = kind;
    } else {
        // Only the kind is cleared. Both references keep their earlier values, so readers must go
        // by strSetKind and not by which reference is set.
        s.strSetKind.clear();
    }
    // 2.
    s.bolAbout = core::toFlag(core::isTrue(p.AboutEnable));
    // 3. Only these font attributes are taken.
    s.strBtName = p.fntBT.family();
    s.intBtSize = wholePoints(p.fntBT, dpi);
    s.bolBtBold = core::toFlag(p.fntBT.bold());
    s.bolBtUnder = core::toFlag(p.fntBT.underline());
    s.strBrName = p.fntBR.family();
    s.intBrSize = wholePoints(p.fntBR, dpi);
    s.bolBrBold = core::toFlag(p.fntBR.bold());
    s.strBbName = p.fntBB.family();
    s.intBbSize = wholePoints(p.fntBB, dpi);
    // 4. The fonts as launched.
    s.strBtName0 = s.strBtName;
    // These copies have to follow step 3, or they would hold the fonts of the previous session.
    s.intBtSize0 = s.intBtSize;
    s.bolBtBold0 = s.bolBtBold;
    s.bolBtUnder0 = s.bolBtUnder;
    s.strBrName0 = s.strBrName;
    s.intBrSize0 = s.intBrSize;
    s.bolBrBold0 = s.bolBrBold;
    s.strBbName0 = s.strBbName;
    s.intBbSize0 = s.intBbSize;
    // 5.
    s.lonFore = p.ForeColor;
    s.lonBack = p.BackColor;
    // 6.
    s.intStyle = (p.intBYS >= 0 && p.intBYS <= 2) ? p.intBYS : std::int16_t{0};
    // 7.
    s.lonPaperW = p.lonYW > 0 ? p.lonYW : 0;
    // A negative height becomes 0, as the width does above, so -5 never reaches the record as a
    // paper size.
    s.lonPaperH = p.lonYH > 0 ? p.lonYH : 0;
    // 8. Flags are normalised to -1/0 so readers comparing with -1 see them.
    s.strTitle = p.strBgBT;
    s.bolSeqNo = core::toFlag(core::isTrue(p.bolBgXH));
    s.bolSimple = core::toFlag(core::isTrue(p.bolBgJD));
}

namespace {

const QString kGridFallbackFont = QStringLiteral("宋体");

// True when the table lines up in `family`: one of the mapped Chinese names, or an installed
// family that passes the grid measurement. Measured once per family.
bool bodyFontLinesUp(const QString& family) {
    // Mapped names are settled first, which spares them the measurement. The cache lasts as long
    // as the process, so a family keeps its first answer even if the installed fonts change later.
    // It has no lock, so calls must come from one thread.
    if (!output::mappedFamily(family).isEmpty()) return true;
    static QHash<QString, bool> measured;
    auto it = measured.find(family);
    if (it == measured.end()) it = measured.insert(family, output::fitsCellGrid(family));
    return *it;
}

}  // namespace

// The swap is limited to a body font whose family is the ambient one; another family stays even
// when its table does not line up. A host that picked the ambient family itself cannot be told
// apart from one that set nothing, and gets the same treatment.
void fillPrintStateForShow(const VelmoraProperties& props, core::打印专用& s, double dpi, const QString& ambientFamily) {
    fillPrintState(props, s, dpi);
    if (s.strBbName != ambientFamily) return;
    // The name also stays when the fallback has no mapped family here, since swapping would then
    // gain nothing.
    if (bodyFontLinesUp(s.strBbName) || output::mappedFamily(kGridFallbackFont).isEmpty()) return;
    // Both names change together so that the font in use and the font as launched still agree; the
    // size is left as it was.
    s.strBbName = kGridFallbackFont;
    s.strBbName0 = kGridFallbackFont;
}

}  // namespace velmora::session
