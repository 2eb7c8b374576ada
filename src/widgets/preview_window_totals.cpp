// 打印: the totals panel (汇总) and the sequence-number box (顺序号).
#include <Velmora/widgets/preview_window.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace velmora::widgets {

namespace {

const QString kTotalsHelp = QStringLiteral(
    "    用鼠标左键单击欲选项目、或用光标键移动到欲选项目上按空格键可以选取查询项目，在已经选择的项目上重复以上操作"
    "可以取消选择，选择完毕后确认。");

QFont songti(double points, bool bold = false) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void setRed(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    w->setPalette(p);
}

}  // namespace

void PreviewWindow::setUpTotalsPanel() {
    auto place = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    // The raised backdrop behind the panel; both are placed when the box is ticked.
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->resize(px(3840), px(3640));
    Command2->setFocusPolicy(Qt::NoFocus);
    Command2->hide();

    Frame5 = new QGroupBox(this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setFont(songti(10.5, true));
    setRed(Frame5);
    Frame5->resize(px(3495), px(3385));
    Frame5->hide();

    Label3 = new QLabel(QStringLiteral("选择汇总项目："), Frame5);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(songti(10.5, true));
    setRed(Label3);
    place(Label3, 270, 270, 1590, 255);

    List1 = new QListWidget(Frame5);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(songti(10.5));
    // Simple multiple selection: a click or the space bar toggles one item.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    place(List1, 225, 670, 1605, 2580);

    Label2 = new QLabel(kTotalsHelp, Frame5);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(songti(9));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Label2, 2025, 570, 1260, 2160);

    cmd确认 = new QPushButton(QStringLiteral("确 认"), Frame5);
    cmd确认->setObjectName(QStringLiteral("cmd确认"));
    cmd确认->setFont(songti(10.5, true));
    place(cmd确认, 2070, 2890, 1215, 360);
}

void PreviewWindow::Check2_Click() {
    if (!Check2->isChecked()) {
        doc_.removeTotals();
        return;
    }
    const auto choices = doc_.offerTotals();
    const std::int32_t commandLeft = (outerWidthTwips() - 3840) / 2;
    Command2->move(px(commandLeft), px(450));
    Frame5->move(px(commandLeft + 165), px(450 + 75));

    List1->clear();
    for (const auto& choice : choices) {
        auto* item = new QListWidgetItem(choice.name, List1);
        item->setData(Qt::UserRole, choice.column);
    }

    Command2->show();
    Command2->raise();
    Frame5->show();
    Frame5->raise();
    for (QWidget* f : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3),
                       static_cast<QWidget*>(Frame4), static_cast<QWidget*>(Frame6), static_cast<QWidget*>(Frame7)})
        f->setEnabled(false);
    List1->setFocus();
}

void PreviewWindow::cmd确认_Click() {
    Frame5->hide();
    Command2->hide();
    for (QWidget* f : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame3),
                       static_cast<QWidget*>(Frame4), static_cast<QWidget*>(Frame6), static_cast<QWidget*>(Frame7)})
        f->setEnabled(true);

    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    if (chosen.isEmpty()) {
        Check2->setChecked(false);
        return;
    }
    std::vector<int> columns;
    for (const QListWidgetItem* item : chosen) columns.push_back(item->data(Qt::UserRole).toInt());
    doc_.seqNo = Check1->isChecked();
    try {
        doc_.applyTotals(columns, Check2->isChecked());
    } catch (...) {
        // The table is as it was before the tick: the box follows it, then the failure is reported.
        Check2->setChecked(false);
        throw;
    }
}

void PreviewWindow::Check1_Click() { doc_.setSeqNo(Check1->isChecked()); }

}  // namespace velmora::widgets
