#pragma once
// An up-down control bound to a text box: two arrow buttons that step the number in the box
// between a minimum and a maximum. The change callback runs whenever the value changes, by the
// arrows or by setValue() from code, as the window's handlers expect.
#include <Velmora/velmora_widgets_export.h>

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace velmora::widgets {

class VELMORA_WIDGETS_EXPORT UpDown : public QWidget {
public:
    explicit UpDown(QWidget* parent = nullptr);

    // The box the value is written to. Its number, when it holds one, is where the next step starts.
    void setBuddy(QLineEdit* buddy);
    QLineEdit* buddy() const { return buddy_; }

    void setRange(double minimum, double maximum);
    void setMinimum(double minimum) { setRange(minimum, max_); }
    void setMaximum(double maximum) { setRange(min_, maximum); }
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    void setIncrement(double step) { step_ = step; }
    double increment() const { return step_; }

    double value() const { return value_; }
    // Writes the value to the box and runs the change callback when it differs from the last one.
    void setValue(double value);

    // One step up or down, as the arrow buttons do; clamped into the range.
    void stepUp();
    void stepDown();

    std::function<void()> onChange;

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double start() const;
    QLineEdit* buddy_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    double min_ = 0, max_ = 10, step_ = 1, value_ = 0;
};

}  // namespace velmora::widgets
