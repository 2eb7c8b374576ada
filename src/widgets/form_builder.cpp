/*
 * Turns a table of form rows into live widgets under one window. For each row buildForm finds the
 * parent, creates the widget, names it, applies font and look, places it in pixels and sets its
 * initial state, then records it under its form name. Because parents are looked up among the
 * widgets already recorded, a parent's row must stand before those of its children.
 */
#include <Velmora/widgets/form_builder.h>

#include <Velmora/widgets/canvas.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/widgets/up_down.h>

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

namespace velmora::widgets {

namespace {

// The Qt parent owns the new widget. Kinds without a caption, such as scroll bars, lists and
// picture boxes, ignore `text`. A value outside the enumeration gives null, which buildForm would
// dereference, so a new kind needs its case here.
QWidget* create(ControlKind kind, const QString& text, QWidget* parent) {
    switch (kind) {
    case ControlKind::Label: return new QLabel(text, parent);
    case ControlKind::Button: return new QPushButton(text, parent);
    case ControlKind::PictureButton: {
        auto* b = new QToolButton(parent);
        b->setText(text);
        return b;
    }
    case ControlKind::OptionButton: return new QRadioButton(text, parent);
    case ControlKind::CheckBox: return new QCheckBox(text, parent);
    case ControlKind::TextBox: return new QLineEdit(text, parent);
    case ControlKind::Frame: return new QGroupBox(text, parent);
    case ControlKind::PlainFrame: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::NoFrame);
        return f;
    }
    case ControlKind::HorizontalLine:
    case ControlKind::VerticalLine: {
        auto* l = new QFrame(parent);
        l->setFrameShape(QFrame::NoFrame);
        // The line is a filled rectangle as large as its place, not a drawn frame; its direction
        // is kept in the "lineShape" property.
        l->setAutoFillBackground(true);
        l->setProperty("lineShape", int(kind == ControlKind::HorizontalLine ? QFrame::HLine : QFrame::VLine));
        return l;
    }
    case ControlKind::VerticalScrollBar: return new QScrollBar(Qt::Vertical, parent);
    case ControlKind::HorizontalScrollBar: return new QScrollBar(Qt::Horizontal, parent);
    case ControlKind::PictureBox: return new Canvas(parent);
    case ControlKind::List: return new QListWidget(parent);
    case ControlKind::UpDown: return new UpDown(parent);
    }
    return nullptr;
}

// "Option1(0)" as the object "Option1" with the index 0, or as "Option1_0".
void name(QWidget& w, const QString& formName, ArrayNaming naming) {
    // Matches a trailing number in parentheses: "Command3(2)" splits into "Command3" and 2. A name
    // without one is used unchanged.
    static const QRegularExpression member(QStringLiteral("^(.+)\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = member.match(formName);
    if (!m.hasMatch()) {
        w.setObjectName(formName);
    } else if (naming == ArrayNaming::Suffix) {
        w.setObjectName(m.captured(1) + QLatin1Char('_') + m.captured(2));
    } else {
        // Members of one array then share an object name, and the "Index" property tells them
        // apart.
        w.setObjectName(m.captured(1));
        w.setProperty("Index", m.captured(2).toInt());
    }
}

}  // namespace

// An unknown name gives null. Names are those of the form table, such as "Label3(4)", whichever
// object naming was chosen.
QWidget* FormControls::widget(const QString& name) const { return controls_.value(name); }

// A wrong name or kind is a programming error in the form, so the process stops here instead of
// going on with a null control.
void FormControls::missing(const char* name) {
    std::fprintf(stderr, "velmora: the form has no control %s of that kind\n", name);
    std::abort();
}

FormControls buildForm(QWidget& window, std::span<const FormRow> rows, ArrayNaming naming, const FormLook& look) {
    FormControls built;
    for (const FormRow& row : rows) {
        QWidget* parent = row.parent ? built.get<QWidget>(row.parent) : &window;
        const QString formName = QString::fromUtf8(row.name);
        QWidget* w = create(row.kind, row.text ? QString::fromUtf8(row.text) : QString(), parent);
        name(*w, formName, naming);
        // A row without a family leaves the font inherited from the parent. Sizes are set as
        // fractions, so 10.5 points is kept.
        if (row.font.family) {
            QFont f(QString::fromUtf8(row.font.family));
            f.setPointSizeF(row.font.points);
            f.setBold(row.font.bold);
            w->setFont(f);
        }
        // Look 0 means none. The look runs after the font and can read the parent's or window's
        // palette, as the widget is already in the tree.
        if (row.look && look) look(*w, row.look);
        const core::TwipsRect& r = row.place;
        // Size-only wins if both placement flags are set; a widget placed later gets neither
        // position nor size here. At 96 DPI, 1680 × 375 twips become 112 × 25 pixels.
        if (row.flags & form::kSizeOnly)
            w->resize(twipsToPxX(r.width, w), twipsToPxY(r.height, w));
        else if (!(row.flags & form::kPlacedLater))
            w->setGeometry(twipsToPxX(r.left, w), twipsToPxY(r.top, w), twipsToPxX(r.width, w), twipsToPxY(r.height, w));
        // An explicit hide keeps the widget hidden when its window is shown later.
        if (row.flags & form::kHidden) w->hide();
        if (row.flags & form::kDisabled) w->setEnabled(false);
        // The flag has no effect on widgets that are not buttons, and setChecked none on a button
        // that is not checkable.
        if (row.flags & form::kSelected)
            if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(true);
        // Keeps the place in twips, free of pixel rounding, and makes the widget available as a
        // parent to later rows.
        built.add(formName, w, row.place);
    }
    return built;
}

}  // namespace velmora::widgets
