#pragma once
// The font a text surface prints its next text in, as its caller chose it, and the measured forms
// of the fonts it has printed in: each is made once, and the chosen one is looked up again only
// after the choice changed. Every surface (the PDF printer, the text-mode printer, the preview's
// image) keeps one, so a font is chosen, checked and cached the same way on all of them.
#include <Velmora/output/grid_text.h>
#include <Velmora/platform/error.h>

#include <QString>

#include <cmath>
#include <map>

namespace velmora::output {

template <class Form>
class ChosenFont {
public:
    QString name() const { return name_; }
    double size() const { return size_; }
    bool bold() const { return bold_; }
    bool underline() const { return underline_; }

    void setName(const QString& name) { change(name_, name); }
    // Throws platform::Error unless `points` is a finite size above 0.
    void setSize(double points) {
        if (!(points > 0) || !std::isfinite(points))
            throw platform::Error(platform::ErrorCode::FontSizeNotValid, {QString::number(points)});
        change(size_, points);
    }
    void setBold(bool bold) { change(bold_, bold); }
    void setUnderline(bool underline) { change(underline_, underline); }

    // The chosen font as Qt draws it.
    QFont font() const { return surfaceFont(name_, size_, bold_, underline_); }

    // The measured form of the chosen font; `make()` makes it the first time the font is chosen.
    template <class Make>
    Form& form(Make&& make) {
        if (!current_) {
            const QString key =
                QStringLiteral("%1|%2|%3%4").arg(name_).arg(size_, 0, 'g', 17).arg(bold_ ? 'B' : '-').arg(underline_ ? 'U' : '-');
            auto found = forms_.find(key);
            if (found == forms_.end()) found = forms_.emplace(key, make()).first;
            current_ = &found->second;
        }
        return *current_;
    }

private:
    template <class T>
    void change(T& field, const T& value) {
        field = value;
        current_ = nullptr;
    }

    QString name_ = QStringLiteral("宋体");
    double size_ = 9;
    bool bold_ = false;
    bool underline_ = false;
    std::map<QString, Form> forms_;
    Form* current_ = nullptr;
};

}  // namespace velmora::output
