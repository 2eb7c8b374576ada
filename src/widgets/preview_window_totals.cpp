// 打印: the totals panel (汇总) and the sequence-number box (顺序号).
#include <Velmora/widgets/preview_window.h>
#include <Velmora/widgets/preview_window_private.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace velmora::widgets {

// The panel's controls come from the window's form; here what they do.
void PreviewWindow::setUpTotalsPanel() {
    d->Command2->setFocusPolicy(Qt::NoFocus);
    // Simple multiple selection: a click or the space bar toggles one item.
    d->List1->setSelectionMode(QAbstractItemView::MultiSelection);
}

void PreviewWindow::Check2_Click() {
    // Also reached from code: cmd确认_Click clears the tick when nothing is chosen or the totals
    // fail, and the totals are then taken off here.
    if (!d->Check2->isChecked()) {
        doc_.removeTotals();
        return;
    }
    const auto choices = doc_.offerTotals();
    // Centres the backdrop across the outer width: 12000 twips give (12000 - 3840) / 2 = 4080, and
    // the panel starts 165 further in, at 4245.
    const std::int32_t commandLeft = (outerWidthTwips() - 3840) / 2;
    d->Command2->move(px(commandLeft), px(450));
    d->Frame5->move(px(commandLeft + 165), px(450 + 75));

    // The list owns its items, so clear() deletes those of the last tick. Without it they would be
    // offered twice.
    d->List1->clear();
    for (const auto& choice : choices) {
        auto* item = new QListWidgetItem(choice.name, d->List1);
        // The column travels with the item, since its name alone does not say which column it
        // stands for. cmd确认_Click reads it back.
        item->setData(Qt::UserRole, choice.column);
    }

    d->Command2->show();
    // The order matters: the backdrop is raised first and the panel after it, otherwise the
    // backdrop would cover the panel.
    d->Command2->raise();
    d->Frame5->show();
    d->Frame5->raise();
    // The panel behaves as if modal while these frames are disabled. cmd确认_Click enables the same
    // six again, so the two lists must stay alike.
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
