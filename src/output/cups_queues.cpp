/*
 * Asks libcups for its destinations and turns the answers into Qt types. Two owning holders
 * release what libcups allocates: one the full list, read for names and the default, the other a
 * single destination with its capabilities, read for the paper. Nothing is kept between calls, so
 * each one asks CUPS afresh.
 */
#include <Velmora/output/cups_queues.h>

#include <Velmora/platform/units.h>

#include <QPageSize>
#include <QSizeF>

#include <cups/cups.h>

#include <memory>

namespace velmora::output {

namespace {

// CUPS gives media sizes and margins in hundredths of a millimetre: at 72 points an inch a margin
// of 635 becomes 18 points.
constexpr double kPointsPerHundredthMm = platform::kPointsPerInch / (platform::kMillimetresPerInch * 100);

QString destName(const cups_dest_t& dest) {
    QString name = QString::fromLocal8Bit(dest.name);
    if (dest.instance) name += u'/' + QString::fromLocal8Bit(dest.instance);
    return name;
}

// All destinations, freed when the list goes.
class Destinations {
public:
    Destinations() : count_(cupsGetDests(&dests_)) {}
    ~Destinations() { cupsFreeDests(count_, dests_); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
    const cups_dest_t* begin() const { return dests_; }
    const cups_dest_t* end() const { return dests_ + count_; }

private:
    // Must stay declared before count_: members initialise in this order, and the null would
    // otherwise overwrite the list cupsGetDests has just stored here.
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

// One named destination with what the scheduler says it supports.
class NamedDest {
public:
    explicit NamedDest(const QString& name) {
        // Undoes destName: "office/duplex" asks for queue "office", instance "duplex"; without a
        // slash the instance is passed as null.
        const qsizetype slash = name.indexOf(u'/');
        const QByteArray queue = (slash < 0 ? name : name.left(slash)).toLocal8Bit();
        const QByteArray instance = slash < 0 ? QByteArray() : name.mid(slash + 1).toLocal8Bit();
        dest_ = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
        // Info is fetched only for a destination that was found, so a non-null info() implies a
        // non-null dest().
        if (dest_) info_ = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest_);
    }
    ~NamedDest() {
        if (info_) cupsFreeDestInfo(info_);
        if (dest_) cupsFreeDests(1, dest_);
    }
    NamedDest(const NamedDest&) = delete;
    NamedDest& operator=(const NamedDest&) = delete;
    cups_dest_t* dest() const { return dest_; }
    cups_dinfo_t* info() const { return info_; }

private:
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

}  // namespace

QStringList cupsQueueNames() {
    QStringList names;
    for (const cups_dest_t& dest : Destinations()) names << destName(dest);
    return names;
}

QString cupsDefaultQueue() {
    // The temporary list lives until the loop ends, and destName copies the text before a return
    // frees it.
    for (const cups_dest_t& dest : Destinations())
        if (dest.is_default) return destName(dest);
    return {};
}

bool cupsQueueExists(const QString& name) { return !name.isEmpty() && cupsQueueNames().contains(name); }

QPageLayout cupsQueueDefaultLayout(const QString& name) {
    const NamedDest dest(name);
    if (!dest.info()) return {};
    cups_size_t size{};
    if (!cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest.dest(), dest.info(), CUPS_MEDIA_FLAGS_DEFAULT, &size) ||
        size.width <= 0 || size.length <= 0)
        return {};
    // Hundredths become millimetres, 21000 by 29700 giving 210 by 297; the fuzzy match lets a
    // slightly different size still count as a standard one.
    const QPageSize paper(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter, QString(),
                          QPageSize::FuzzyMatch);
    const QMarginsF margins(size.left * kPointsPerHundredthMm, size.top * kPointsPerHundredthMm,
                            size.right * kPointsPerHundredthMm, size.bottom * kPointsPerHundredthMm);
    return QPageLayout(paper, QPageLayout::Portrait, margins, QPageLayout::Point);
}

}  // namespace velmora::output
