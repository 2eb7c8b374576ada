/*
 * Maps the Chinese family names that tables ask for to installed families whose glyph widths fit a
 * two-cells-per-ideograph grid. ensureFonts() runs buildMapping() once; for each wanted name
 * choose() walks an ordered candidate list and gridFontFault() measures each candidate on a PDF
 * device that is never painted on. The results go into Qt's substitution table, so a QFont built
 * with the asked-for name draws the chosen family, and into a shared store that fontMapping() and
 * mappedFamily() read after calling ensureFonts() themselves.
 */
#include <Velmora/output/fonts.h>

#include <Velmora/platform/error.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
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
// Order is preference: the other UKai variants keep the same style, and UMing and the monospaced
// sans follow only when none of those passes.
const QStringList kKaiFallbacks = {"AR PL UKai TW", "AR PL UKai HK", "AR PL UMing CN", "AR PL UMing TW",
                                   "AR PL UMing HK", "WenQuanYi Zen Hei Mono"};
const QStringList kHeiFallbacks = {"Noto Sans Mono CJK SC", "AR PL UMing CN", "AR PL UKai CN",
                                   "AR PL UMing TW", "AR PL UKai TW"};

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

std::vector<FontMapping>& mappingStore() {
    static std::vector<FontMapping> m;
    return m;
}

// Qt silently resolves an unknown or substituted name to another family, so the resolved family
// must carry the same name. A mapped name that exists only as a substitution therefore counts as
// not installed.
bool installed(const QString& family) {
    if (!QFontDatabase::hasFamily(family)) return false;
    QFont f(family);
    return QFontInfo(f).family().compare(family, Qt::CaseInsensitive) == 0;
}

// The family to draw for `w`: the name itself when it is installed and passes, else the first
// passing candidate.
QString choose(const Wanted& w, const QStringList& others) {
    if (installed(w.name) && fitsCellGrid(w.name)) return w.name;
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
    // The installed families are listed at most once, and only after a name has failed with its
    // known candidates; later failing names reuse the list.
    bool othersListed = false;
    QStringList missing;
    for (const Wanted& w : wanted()) {
        QString family = choose(w, {});
        if (family.isEmpty()) {
            if (!othersListed) {
                others = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
                others += QFontDatabase::families(QFontDatabase::TraditionalChinese);
                othersListed = true;
            }
            family = choose(w, others);
        }
        if (family.isEmpty()) {
            missing << w.name;
        } else if (family != w.name) {
            // insertSubstitution() appends to the existing substitutes, so older ones are cleared
            // first to make the chosen family the one Qt tries.
            QFont::removeSubstitutions(w.name);
            QFont::insertSubstitution(w.name, family);
        }
        // A name without a passing family is stored too, with an empty family, so the store keeps
        // the order of wanted().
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

// Each character is a single UTF-16 unit, which gridFontFault() relies on when it walks the string
// one QChar at a time.
const QString& boxDrawingCharacters() {
    static const QString box = QStringLiteral("┏━┯┓┃│┠─┼┨┗┷┛");
    return box;
}

const std::vector<double>& gridCheckSizes() {
    static const std::vector<double> sizes = {9, 10, 10.5, 12};
    return sizes;
}

// Returns the first fault found and measures nothing further. It must not call ensureFonts(),
// because buildMapping() reaches it from inside the call_once.
QString gridFontFault(const QString& family) {
    if (!installed(family)) return QStringLiteral("%1 is not installed").arg(family);
    for (double size : gridCheckSizes()) {
        QFont font(family);
        font.setPointSizeF(size);
        QFontMetricsF fm(font, &printerMeasuringDevice());
        const qreal ideograph = fm.horizontalAdvance(QStringLiteral("田"));
        const qreal digit = fm.horizontalAdvance(QStringLiteral("2"));
        // Compared exactly, with no tolerance. At 9 pt and 1200 dpi the em is 9 × 1200 / 72 = 150
        // units, so an ideograph filling it needs a digit of exactly 75.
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
    // If the lambda throws, the flag stays unset and the next call tries again, so a call made
    // before the application object exists does not block a later one.
    std::call_once(once, [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw platform::Error("the fonts need a QGuiApplication");
        buildMapping();
    });
}

std::vector<FontMapping> fontMapping() {
    ensureFonts();
    return mappingStore();
}

// The match is exact and case-sensitive: "SimSun" is found, "simsun" is not. An empty result can
// also mean a mapped name for which no family passed.
QString mappedFamily(const QString& name) {
    ensureFonts();
    for (const FontMapping& m : mappingStore())
        if (m.name == name) return m.family;
    return {};
}

}  // namespace velmora::output
