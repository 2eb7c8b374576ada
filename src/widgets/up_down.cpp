/*
 * Steps the number in a text box with two arrows. A click takes the typed number, or the stored
 * value when the text is no number, adds or subtracts the step, clamps it and passes it to
 * setValue(), which itself does not clamp.
 */
#include <Velmora/widgets/up_down.h>

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace velmora::widgets {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    for (auto* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { stepDown(); });
}

void UpDown::setBuddy(QLineEdit* buddy) { buddy_ = buddy; }

void UpDown::setRange(double minimum, double maximum) {
    min_ = minimum;
    max_ = maximum;
}

double UpDown::start() const {
    if (buddy_) {
        bool ok = false;
        const double typed = buddy_->text().trimmed().toDouble(&ok);
        if (ok) return typed;
    }
    return value_;
}

void UpDown::setValue(double value) {
    bool changed = value != value_;
    value_ = value;
    if (buddy_) {
        const QString text = QString::number(value, 'g', 15);
        if (buddy_->text() != text) {
            buddy_->setText(text);
            changed = true;  // the box showed another number than the value
        }
    }
    // Runs last, so the callback reads the new value and text.
    if (changed && onChange) onChange();
}

// std::clamp needs its upper bound no lower than its lower one; with minimum 5 and maximum 2,
// std::max makes each step give 5.
void UpDown::stepUp() { setValue(std::clamp(start() + step_, min_, std::max(min_, max_))); }
void UpDown::stepDown() { setValue(std::clamp(start() - step_, min_, std::max(min_, max_))); }

void UpDown::resizeEvent(QResizeEvent*) {
    // An odd height leaves the spare pixel to the lower button: 21 splits into 10 and 11.
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

}  // namespace velmora::widgets
