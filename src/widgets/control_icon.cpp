/*
 * Draws the icon as vector shapes placed by fractions of the target rectangle, from back to front:
 * sheet, fold, title bar, table. The pixmap function runs the same drawing on a transparent
 * pixmap, and the painter's state is restored at the end.
 */
#include <Velmora/widgets/control_icon.h>

#include <QPainter>
#include <QPainterPath>

namespace velmora::widgets {

void drawControlIcon(QPainter& painter, const QRectF& target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double w = target.width();
    const double h = target.height();
    // Maps fractions to the target: for a target at 225, 255 sized 360 by 345, (0.5, 0.5) gives
    // 405, 427.5.
    auto at = [&](double fx, double fy) { return QPointF(target.left() + fx * w, target.top() + fy * h); };
    // A fortieth of the shorter side, but at least 1 painter unit: a side of 32 would give 0.8 and
    // gets 1.
    const double line = std::max(1.0, std::min(w, h) / 40.0);

    // The sheet, its top right corner folded.
    QPainterPath sheet;
    sheet.moveTo(at(0.12, 0.04));
    sheet.lineTo(at(0.74, 0.04));
    sheet.lineTo(at(0.88, 0.18));
    sheet.lineTo(at(0.88, 0.96));
    sheet.lineTo(at(0.12, 0.96));
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(64, 64, 64), line));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    // Left open on purpose of the stroke: filling closes the path, but the diagonal is not stroked
    // again, as the sheet's outline already has it.
    QPainterPath fold;
    fold.moveTo(at(0.74, 0.04));
    fold.lineTo(at(0.74, 0.18));
    fold.lineTo(at(0.88, 0.18));
    painter.setBrush(QColor(208, 208, 208));
    painter.drawPath(fold);

    // Title bar.
    painter.setPen(QPen(QColor(0, 0, 160), line * 2.2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(at(0.28, 0.16), at(0.60, 0.16));

    // The ruled table: outer frame, header rule and column rules.
    const QRectF table(at(0.20, 0.28), at(0.80, 0.88));
    painter.setPen(QPen(Qt::black, line));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(table);
    painter.fillRect(QRectF(table.topLeft(), QPointF(table.right(), table.top() + table.height() / 5)),
                     QColor(192, 192, 192));
    // The header fill covers the inner half of the frame's stroke, so the frame is drawn again.
    painter.drawRect(table);
    // Four rules divide the table into five rows; the first is the lower edge of the header.
    for (int row = 1; row < 5; ++row) {
        const double y = table.top() + row * table.height() / 5;
        painter.drawLine(QPointF(table.left(), y), QPointF(table.right(), y));
    }
    for (int col = 1; col < 3; ++col) {
        const double x = table.left() + col * table.width() / 3;
        painter.drawLine(QPointF(x, table.top()), QPointF(x, table.bottom()));
    }
    painter.restore();
}

QPixmap controlIconPixmap(int width, int height, double devicePixelRatio) {
    QPixmap pixmap(qRound(width * devicePixelRatio), qRound(height * devicePixelRatio));
    // Set before the painter opens, so drawing uses logical units: 32 by 32 at ratio 1.5 has 48 by
    // 48 pixels but is still drawn as 32 by 32.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawControlIcon(painter, QRectF(0, 0, width, height));
    return pixmap;
}

}  // namespace velmora::widgets
