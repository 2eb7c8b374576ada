// 打印: the totals panel (汇总) and the sequence-number box (顺序号).
#include <Velmora/widgets/preview_window.h>
#include <Velmora/widgets/preview_window_private.h>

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
    d->Command2 = new QPushButton(this);
    d->Command2->setObjectName(QStringLiteral("Command2"));
    d->Command2->resize(px(3840), px(3640));
    d->Command2->setFocusPolicy(Qt::NoFocus);
    d->Command2->hide();

    d->Frame5 = new QGroupBox(this);
    d->Frame5->setObjectName(QStringLiteral("Frame5"));
    d->Frame5->setFont(songti(10.5, true));
    setRed(d->Frame5);
    d->Frame5->resize(px(3495), px(3385));
    d->Frame5->hide();

    d->Label3 = new QLabel(QStringLiteral("选择汇总项目："), d->Frame5);
    d->Label3->setObjectName(QStringLiteral("Label3"));
    d->Label3->setFont(songti(10.5, true));
    setRed(d->Label3);
    place(d->Label3, 270, 270, 1590, 255);

    d->List1 = new QListWidget(d->Frame5);
    d->List1->setObjectName(QStringLiteral("List1"));
    d->List1->setFont(songti(10.5));
    // Simple multiple selection: a click or the space bar toggles one item.
    d->List1->setSelectionMode(QAbstractItemView::MultiSelection);
    place(d->List1, 225, 670, 1605, 2580);

    d->Label2 = new QLabel(kTotalsHelp, d->Frame5);
    d->Label2->setObjectName(QStringLiteral("Label2"));
    d->Label2->setFont(songti(9));
    d->Label2->setWordWrap(true);
    d->Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(d->Label2, 2025, 570, 1260, 2160);

    d->cmd确认 = new QPushButton(QStringLiteral("确 认"), d->Frame5);
    d->cmd确认->setObjectName(QStringLiteral("cmd确认"));
    d->cmd确认->setFont(songti(10.5, true));
    place(d->cmd确认, 2070, 2890, 1215, 360);
}

void PreviewWindow::Check2_Click() {
    if (!d->Check2->isChecked()) {
        doc_.removeTotals();
        return;
    }
    const auto choices = doc_.offerTotals();
    const std::int32_t commandLeft = (outerWidthTwips() - 3840) / 2;
    d->Command2->move(px(commandLeft), px(450));
    d->Frame5->move(px(commandLeft + 165), px(450 + 75));

    d->List1->clear();
    for (const auto& choice : choices) {
        auto* item = new QListWidgetItem(choice.name, d->List1);
        item->setData(Qt::UserRole, choice.column);
    }

    d->Command2->show();
    d->Command2->raise();
    d->Frame5->show();
    d->Frame5->raise();
    for (QWidget* f : {static_cast<QWidget*>(d->Frame1), static_cast<QWidget*>(d->Frame2), static_cast<QWidget*>(d->Frame3),
                       static_cast<QWidget*>(d->Frame4), static_cast<QWidget*>(d->Frame6), static_cast<QWidget*>(d->Frame7)})
        f->setEnabled(false);
    d->List1->setFocus();
}

void PreviewWindow::cmd确认_Click() {
    d->Frame5->hide();
    d->Command2->hide();
    for (QWidget* f : {static_cast<QWidget*>(d->Frame1), static_cast<QWidget*>(d->Frame2), static_cast<QWidget*>(d->Frame3),
                       static_cast<QWidget*>(d->Frame4), static_cast<QWidget*>(d->Frame6), static_cast<QWidget*>(d->Frame7)})
        f->setEnabled(true);

    const QList<QListWidgetItem*> chosen = d->List1->selectedItems();
    if (chosen.isEmpty()) {
        d->Check2->setChecked(false);
        return;
    }
    std::vector<int> columns;
    for (const QListWidgetItem* item : chosen) columns.push_back(item->data(Qt::UserRole).toInt());
    doc_.setSeqNoBox(d->Check1->isChecked());
    try {
        doc_.applyTotals(columns, d->Check2->isChecked());
    } catch (...) {
        // The table is as it was before the tick: the box follows it, then the failure is reported.
        d->Check2->setChecked(false);
        throw;
    }
}

void PreviewWindow::Check1_Click() { doc_.setSeqNo(d->Check1->isChecked()); }

}  // namespace velmora::widgets
