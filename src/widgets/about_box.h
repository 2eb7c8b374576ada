#pragma once
// dlgAbout: the control's About box. A fixed-border box with the control's icon at the left, the
// product name and version and the maker's lines in the middle, and "确 定" at the right. The
// maker's lines are deployment settings: QSettings of organisation "Velmora", group "about",
// keys "maker", "address" and "phone" (user scope first, then system scope), empty by default; a
// line whose setting is empty is hidden.
#include <Velmora/velmora_widgets_export.h>

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace velmora::session {
class Ui;
}  // namespace velmora::session

namespace velmora::widgets {

class VELMORA_WIDGETS_EXPORT AboutBox : public QDialog {
    Q_OBJECT
public:
    // Its closing sets the normal cursor on `ui`; without one, on the process-wide UI seam.
    explicit AboutBox(QWidget* parent = nullptr);
    explicit AboutBox(session::Ui& ui, QWidget* parent = nullptr);
    ~AboutBox() override;

    // Client area, twips.
    static constexpr int kWidthTwips = 6195;
    static constexpr int kHeightTwips = 1245;

    QLabel* Label1 = nullptr;  // product name and version
    QLabel* Label2 = nullptr;  // 制作单位
    QLabel* Label3 = nullptr;  // 联系地址
    QLabel* Label4 = nullptr;  // 联系电话
    QPushButton* cmdOK = nullptr;  // "确 定"

    // Unloading, however the box closes: the normal cursor.
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int pxX(double twips) const;
    int pxY(double twips) const;

    session::Ui* ui_ = nullptr;  // null: the process-wide seam
};

// Shows a new About box modally; `holder`, when given, points at it while it is shown. When it has
// closed, unloads it. The box resets the cursor on `ui` (the first form: the process-wide seam).
VELMORA_WIDGETS_EXPORT void showAboutBox(QWidget* parent = nullptr, QPointer<AboutBox>* holder = nullptr);
VELMORA_WIDGETS_EXPORT void showAboutBox(session::Ui& ui, QWidget* parent = nullptr,
                                         QPointer<AboutBox>* holder = nullptr);

// The product line of the box: name and version.
VELMORA_WIDGETS_EXPORT QString aboutProductLine();

}  // namespace velmora::widgets
