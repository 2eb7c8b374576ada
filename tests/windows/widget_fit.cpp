/*
 * Measures where a control's style draws its text and reports, as lines of text, what does not fit
 * or is covered. unfitTexts takes the visible descendants of a window and puts those that carry
 * text through checks of size hint, contents rectangle, enclosing containers and neighbours. The
 * placeOf functions supply the text rectangle in the control's own coordinates, which is then
 * mapped to a container or to the window before rectangles are compared. Positions and visibility
 * are read as they stand, so the window must be built and laid out before the call. Nothing is
 * kept between calls.
 */
#include "windows/widget_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>

#include <optional>

namespace velmora::testing {

namespace {

QString nameOf(const QWidget& w) {
    // An unnamed control goes by its class name. The text follows in quotes, as in: narrow "打 印 份
    // 数：".
    QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) name += QStringLiteral(" \"%1\"").arg(b->text());
    if (const auto* l = qobject_cast<const QLabel*>(&w)) name += QStringLiteral(" \"%1\"").arg(l->text());
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) name += QStringLiteral(" \"%1\"").arg(g->title());
    return name;
}

QString sizeText(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// The size the text takes as the control draws it (mnemonic ampersands hidden).
QSize textSize(const QWidget& w, const QString& text) {
    // Line breaks in the text count, so a two-line caption is measured two lines high.
    return QFontMetrics(w.font()).size(Qt::TextShowMnemonic, text);
}

// The text's rectangle in the control, where its style puts the text, and the room it has.
struct TextPlace {
    QRect text;
    QRect room;
};

// Gives no place for an empty or a word-wrapping label; a wrapping one is judged in unfitTexts by
// the height it needs at its present width.
std::optional<TextPlace> placeOfLabel(const QLabel& l) {
    if (l.text().isEmpty() || l.wordWrap()) return std::nullopt;
    // Rich text has to be laid out as a document: measured as a plain string, its tags would count
    // as visible characters.
    if (l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()))) {
        QTextDocument doc;
        doc.setDefaultFont(l.font());
        doc.setHtml(l.text());
        // A QTextDocument has a margin of its own by default, which would make the text seem
        // larger than the label draws it.
        doc.setDocumentMargin(0);
        const QSize s = doc.size().toSize();
        const QRect room = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
        return TextPlace{QStyle::alignedRect(l.layoutDirection(), l.alignment(), s, room), room};
    }
    const QRect room = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
    const QSize s = textSize(l, l.text());
    // alignedRect keeps the size it is given even when the room is smaller, so text that is too
    // large sticks out of room and the later comparisons can see it.
    return TextPlace{QStyle::alignedRect(l.layoutDirection(), l.alignment(), s, room), room};
}

std::optional<TextPlace> placeOfButton(const QAbstractButton& b) {
    if (b.text().isEmpty()) return std::nullopt;
    // The option is filled by hand because the buttons' own initStyleOption is protected. The
    // style needs it to work out the contents rectangle.
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = b.text();
    opt.icon = b.icon();
    opt.iconSize = b.iconSize();
    QStyle::SubElement element;
    if (qobject_cast<const QRadioButton*>(&b))
        element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(&b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QPushButton*>(&b))
        element = QStyle::SE_PushButtonContents;
    else
        return std::nullopt;  // tool buttons: their sizeHint says it all
    const QRect room = b.style()->subElementRect(element, &opt, &b);
    QSize s = textSize(b, b.text());
    // The icon shares the contents with the text, so text 50 wide beside a 16-wide icon needs 50 +
    // 16 + 4 = 70.
    if (!b.icon().isNull()) s.rwidth() += b.iconSize().width() + 4;
    const Qt::Alignment align = element == QStyle::SE_PushButtonContents ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    return TextPlace{QStyle::alignedRect(b.layoutDirection(), align, s, room), room};
}

std::optional<TextPlace> placeOfTitle(const QGroupBox& g) {
    if (g.title().isEmpty()) return std::nullopt;
    QStyleOptionGroupBox opt;
    opt.initFrom(&g);
    opt.text = g.title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = Qt::Alignment(g.alignment());
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // A checkable box draws an indicator beside its title, so the style must know of it to place
    // the label correctly.
    if (g.isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    opt.features = g.isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QRect label = g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
    const QSize s = textSize(g, g.title());
    // The style supplies the position and the font the size, so a title wider than the label
    // rectangle is still measured in full.
    return TextPlace{QRect(label.topLeft(), s), label};
}

bool checked(const QWidget& w) {
    return qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QGroupBox*>(&w);
}

bool hasText(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) return !l->text().isEmpty();
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return !b->text().isEmpty();
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) return !g->title().isEmpty();
    return false;
}

// Can be empty even when hasText is true: a tool button or a word-wrapping label has text but no
// computed place.
std::optional<TextPlace> placeOf(const QWidget& w) {
    if (const auto* l = qobject_cast<const QLabel*>(&w)) return placeOfLabel(*l);
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return placeOfButton(*b);
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) return placeOfTitle(*g);
    return std::nullopt;
}

bool hasVisibleChildWidget(const QWidget& w, const QWidget& window) {
    for (const QObject* o : w.children())
        if (const auto* c = qobject_cast<const QWidget*>(o); c && !c->isWindow() && c->isVisibleTo(&window)) return true;
    return false;
}

// Whether `b` is painted above `a`: among the children of their nearest common ancestor, the one
// holding `b` comes later (a widget's own children always stand above it).
bool paintedAbove(const QWidget& b, const QWidget& a) {
    if (a.isAncestorOf(&b)) return true;
    if (b.isAncestorOf(&a)) return false;
    const QWidget* branchA = &a;
    // Climbs from a until up also holds b; branchA trails one step behind, so it ends as the child
    // of up that contains a.
    for (const QWidget* up = a.parentWidget(); up; branchA = up, up = up->parentWidget()) {
        if (!up->isAncestorOf(&b)) continue;
        const QWidget* branchB = &b;
        while (branchB->parentWidget() != up) branchB = branchB->parentWidget();
        const QObjectList& order = up->children();
        // Qt paints siblings in the order of children(), and raise() moves a widget to the end.
        // With "from" at index 0 and "field" at 1, the field is above.
        return order.indexOf(const_cast<QWidget*>(branchB)) > order.indexOf(const_cast<QWidget*>(branchA));
    }
    return false;
}

// A rectangle of `w` in the window's coordinates.
QRect inWindow(const QWidget& w, const QRect& r, const QWidget& window) {
    return QRect(w.mapTo(&window, r.topLeft()), r.size());
}

}  // namespace

QStringList unfitTexts(const QWidget& window) {
    QStringList problems;
    // The search is recursive and leaves out the window itself, whose own text is therefore not
    // examined.
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    for (const QWidget* w : all) {
        if (!w->isVisibleTo(&window) || !checked(*w) || !hasText(*w)) continue;
        const QString name = nameOf(*w);

        // Group boxes without a layout have no useful sizeHint; their title is checked below.
        if (!qobject_cast<const QGroupBox*>(w)) {
            QSize hint = w->sizeHint();
            // A wrapping label can take many widths, so the width is set to 0, which cannot fail,
            // and the height is the one needed at its present width.
            if (const auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap()) hint = QSize(0, l->heightForWidth(w->width()));
            if (qobject_cast<const QPushButton*>(w)) hint.setWidth(0);
            if (hint.width() > w->width() || hint.height() > w->height())
                problems << QStringLiteral("%1: sizeHint %2 > size %3").arg(name, sizeText(hint), sizeText(w->size()));
        }

        const std::optional<TextPlace> place = placeOf(*w);
        // Controls without a computed place end here, judged by their hint alone.
        if (!place) continue;
        if (place->text.width() > place->room.width() || place->text.height() > place->room.height())
            problems << QStringLiteral("%1: text %2 > contents %3")
                            .arg(name, sizeText(place->text.size()), sizeText(place->room.size()));
        if (!w->rect().contains(place->text)) problems << QStringLiteral("%1: text runs outside the control").arg(name);
        if (w->isWindow()) continue;

        // Every container on the way up to the window shows only what lies inside it.
        for (const QWidget* up = w->parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget()) {
            const QRect text = QRect(w->mapTo(up, place->text.topLeft()), place->text.size());
            if (!up->rect().contains(text)) problems << QStringLiteral("%1: text is cut by %2").arg(name, nameOf(*up));
        }
        // Placed after the clipping checks, so a disabled control is excused from being covered
        // but must still fit.
        if (!w->isEnabled()) continue;

        // The text must stay clear of the text of every other control, and of every control without
        // children (a box, a scroll bar) painted above it; containers count by their title only. A
        // group box's own children must not cover its title.
        const QRect text = inWindow(*w, place->text, window);
        for (const QWidget* other : all) {
            if (other == w || other->isWindow() || !other->isVisibleTo(&window)) continue;
            // A group title under a child is caught when the group is w and the child is other, so
            // the reverse pair is skipped.
            if (other->isAncestorOf(w)) continue;
            const bool ownChild = w->isAncestorOf(other);
            if (ownChild && !qobject_cast<const QGroupBox*>(w)) continue;
            QRect occupied;
            // For a control with text, the text rectangle alone counts, so blank parts may
            // overlap, and paint order is not considered.
            if (checked(*other)) {
                if (!hasText(*other)) continue;
                const auto otherPlace = placeOf(*other);
                if (!otherPlace) continue;
                occupied = inWindow(*other, otherPlace->text, window);
            } else if (hasVisibleChildWidget(*other, window) || !paintedAbove(*other, *w)) {
                continue;
            } else {
                occupied = inWindow(*other, other->rect(), window);
            }
            // Touching edges do not intersect: a text at x = 10 that is 30 wide ends at pixel 39,
            // clear of a box starting at 40.
            if (occupied.intersects(text))
                problems << QStringLiteral("%1: %2 %3").arg(name, ownChild ? "title covered by" : "text overlaps", nameOf(*other));
        }
    }
    return problems;
}

}  // namespace velmora::testing
