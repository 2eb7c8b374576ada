/*
 * Finds, for a fixed set of Chinese font names, an installed family whose character widths keep
 * table columns aligned, and registers it with Qt as the substitute. Candidates are measured on a
 * PDF device rather than the screen, at several sizes. The first request for the mapping builds
 * it, once per process and only with a QGuiApplication in place; later requests read the stored
 * result.
 */
#include <Velmora/output/fonts.h>

#include <Velmora/platform/error.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QBuffer>
#include <QPdfWriter>
#include <QtGlobal>

#include <mutex>

namespace velmora::output {

namespace {

const QString kUMing = QStringLiteral("AR PL UMing CN");
const QString kUKai = QStringLiteral("AR PL UKai CN");
const QString kZenHeiMono = QStringLiteral("WenQuanYi Zen Hei Mono");

// Families tried after the preferred one, in order, before any other installed Chinese family.
const QStringList kSongFallbacks = {"AR PL UMing TW", "AR PL UMing HK", "AR PL UKai CN", "AR PL UKai TW",
                                    "AR PL UKai HK", "WenQuanYi Zen Hei Mono"};
const QStringList kKaiFallbacks = {"AR PL UKai TW", "AR PL UKai HK", "AR PL UMing CN", "AR PL UMing TW",
                                   "AR PL UMing HK", "WenQuanYi Zen Hei Mono"};
const QStringList kHeiFallbacks = {"Noto Sans Mono CJK SC", "AR PL UMing CN", "AR PL UKai CN",
                                   "AR PL UMing TW", "AR PL UKai TW"};

// One font name to serve and where to look for a replacement; fallbacks points at one of the
// constant lists above and owns nothing.
struct Wanted {
    QString name;
    QString preferred;
    const QStringList* fallbacks;
};

const std::vector<Wanted>& wanted() {
    static const std::vector<Wanted> w = {
        {"宋体", kUMing, &kSongFallbacks},          {"新宋体", kUMing, &kSongFallbacks},
        {"SimSun", kUMing, &kSongFallbacks},        {"NSimSun", kUMing, &kSongFallbacks},
        {"仿宋_GB2312", kUMing, &kSongFallbacks},   {"楷体_GB2312", kUKai, &kKaiFallbacks},
        {"楷体", kUKai, &kKaiFallbacks},            {"黑体", kZenHeiMono, &kHeiFallbacks},
    };
    return w;
}

// Filled by buildMapping inside the call_once of ensureFonts; readers call ensureFonts first, so
// they need no lock.
std::vector<FontMapping>& mappingStore() {
    static std::vector<FontMapping> m;
    return m;
}

// The family names (name IDs 1 and 16, every platform and language) in a font's "name" table.
QStringList ownFamilyNames(const QByteArray& table) {
    // Reads a big-endian 16-bit number, bytes 01 02 giving 258. Past the end it gives 0, so an
    // empty table has a count of 0 and yields no names.
    const auto u16 = [&table](qsizetype at) {
        return at + 2 <= table.size() ? quint16((quint8(table[at]) << 8) | quint8(table[at + 1])) : quint16(0);
    };
    QStringList names;
    const int count = u16(2);
    const qsizetype strings = u16(4);
    for (int i = 0; i < count; ++i) {
        // A 6-byte header precedes records of 12 bytes each, so record 2 starts at byte 30. The
        // loop ends at the first record the table cuts short, whatever count claims.
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (record + 12 > table.size()) break;
        const quint16 platform = u16(record), nameId = u16(record + 6), length = u16(record + 8);
        // String offsets are relative to the string storage, whose own start comes from the
        // header.
        const qsizetype offset = strings + u16(record + 10);
        if ((nameId != 1 && nameId != 16) || offset + length > table.size()) continue;
        if (platform == 0 || platform == 3) {
            QString name;
            // Platforms 0 and 3 store UTF-16, so each pair of bytes is one QChar and surrogate
            // pairs come through intact; an odd last byte is dropped.
            for (qsizetype at = offset; at + 1 < offset + length; at += 2) name += QChar(u16(at));
            names << name;
        } else if (platform == 1) {
            names << QString::fromLatin1(table.constData() + offset, length);
        }
    }
    return names;
}

// Whether `family` is a font of its own, not a name fontconfig substitutes another font for.
// Under a Chinese locale Qt gives a font's Chinese name (WenQuanYi Zen Hei Mono is 文泉驿等宽正黑
// under zh_CN.UTF-8), so the font's own names are asked too.
bool installed(const QString& family) {
    // Cheapest test first; the font's name table is loaded only when the family Qt resolves to has
    // a different name.
    if (!QFontDatabase::hasFamily(family)) return false;
    QFont f(family);
    if (QFontInfo(f).family().compare(family, Qt::CaseInsensitive) == 0) return true;
    const QStringList own = ownFamilyNames(QRawFont::fromFont(f).fontTable("name"));
    return own.contains(family, Qt::CaseInsensitive);
}

// The family to draw for `w`: the name itself when it is installed and passes, else the first
// passing candidate.
QString choose(const Wanted& w, const QStringList& others) {
    if (installed(w.name) && fitsCellGrid(w.name)) return w.name;
    // Order is preference: the first family that passes wins, so the preferred one leads and the
    // wider search comes last. An empty result means that none passed.
    QStringList candidates{w.preferred};
    candidates += *w.fallbacks;
    candidates += others;
    for (const QString& family : candidates)
        if (fitsCellGrid(family)) return family;
    return {};
}

void buildMapping() {
    auto& store = mappingStore();
    // Any other installed Chinese family, measured only when the known ones are all missing.
    QStringList others;
    bool othersListed = false;
    QStringList missing;
    for (const Wanted& w : wanted()) {
        // First pass with the known families only; listing and measuring all other Chinese
        // families is left to names this pass cannot serve.
        QString family = choose(w, {});
        if (family.isEmpty()) {
            if (!othersListed) {
                // Listed at most once and shared by the remaining names.
                others = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
                others += QFontDatabase::families(QFontDatabase::TraditionalChinese);
                othersListed = true;
            }
            family = choose(w, others);
        }
        if (family.isEmpty()) {
            missing << w.name;
        } else if (family != w.name) {
            // insertSubstitution appends to what is already registered for the name, so earlier
            // entries are cleared to put the measured family first.
            QFont::removeSubstitutions(w.name);
            QFont::insertSubstitution(w.name, family);
        }
        // Stored even when family is empty, so the mapping has an entry for each wanted name.
        store.push_back({w.name, family});
    }
    if (missing.size() == int(wanted().size()))
        qWarning("Velmora: no installed font lines up the tables (a digit half as wide as \"田\" and "
                 "box-drawing characters as wide as \"田\"); install fonts-arphic-uming, "
                 "fonts-arphic-ukai or fonts-wqy-zenhei");
    else if (!missing.isEmpty())
        qWarning("Velmora: no installed font lines up the tables for %s",
                 qPrintable(missing.join(QStringLiteral(", "))));
}

}  // namespace

const QPaintDevice& printerMeasuringDevice() {
    // Never painted on, so the buffer stays empty; kept for the life of the process.
    static QPdfWriter* device = [] {
        auto* buffer = new QBuffer;
        auto* writer = new QPdfWriter(buffer);
        // Sets the resolution at which widths are measured, so the grid check sees the printer's
        // rounding of widths and not the screen's.
        writer->setResolution(kPrinterDpi);
        return writer;
    }();
    return *device;
}

const QStringList& gridFontNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const Wanted& w : wanted()) n << w.name;
        return n;
    }();
    return names;
}

const QString& boxDrawingCharacters() {
    static const QString box = QStringLiteral("┏━┯┓┃│┠─┼┨┗┷┛");
    return box;
}

const std::vector<double>& gridCheckSizes() {
    static const std::vector<double> sizes = {9, 10, 10.5, 12};
    return sizes;
}

// Returns an empty string when the family passes, otherwise a description of the first failure
// found, with the measured widths if it is installed.
QString gridFontFault(const QString& family) {
    if (!installed(family)) return QStringLiteral("%1 is not installed").arg(family);
    // Widths can round differently from size to size, so passing at one size does not settle the
    // others.
    for (double size : gridCheckSizes()) {
        QFont font(family);
        font.setPointSizeF(size);
        QFontMetricsF fm(font, &printerMeasuringDevice());
        const qreal ideograph = fm.horizontalAdvance(QStringLiteral("田"));
        const qreal digit = fm.horizontalAdvance(QStringLiteral("2"));
        // Compared exactly, without tolerance: if "田" is 20 wide, a digit of 10 passes and one of
        // 10.5 fails. A small difference would add up along a row and push its columns out of
        // line.
        if (2 * digit != ideograph)
            return QStringLiteral("%1 %2 pt: digit %3, \"田\" %4").arg(family).arg(size).arg(digit).arg(ideograph);
        for (QChar box : boxDrawingCharacters()) {
            const qreal w = fm.horizontalAdvance(box);
            if (w != ideograph)
                return QStringLiteral("%1 %2 pt: \"%3\" %4, \"田\" %5")
                    .arg(family)
                    .arg(size)
                    .arg(box)
                    .arg(w)
                    .arg(ideograph);
        }
    }
    return {};
}

void ensureFonts() {
    static std::once_flag once;
    // Concurrent first callers wait here until the mapping is complete. Nothing that buildMapping
    // reaches may call ensureFonts, or it would wait on itself.
    std::call_once(once, [] {
        // The cast also gives null when there is no application at all. Throwing leaves the
        // once_flag unset, so a later call made with a QGuiApplication still builds the mapping.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw platform::Error(platform::ErrorCode::FontsNeedGui, {});
        buildMapping();
    });
}

// Hands out a copy, so callers cannot alter the shared store.
std::vector<FontMapping> fontMapping() {
    ensureFonts();
    return mappingStore();
}

// The name must match exactly, including case. An empty result means either a name outside the
// wanted set or one for which no family passed.
QString mappedFamily(const QString& name) {
    ensureFonts();
    for (const FontMapping& m : mappingStore())
        if (m.name == name) return m.family;
    return {};
}

}  // namespace velmora::output
