#pragma once
// Walks a window and reports every visible text that does not fit: each label, push button,
// check box, option button, tool button and group box title must have its sizeHint() within its
// size(), its text within its contents rectangle and inside every container up to the window, and
// its text clear of the other controls of the window: of their texts, and of the controls painted
// above it (boxes, scroll bars, a group box's children over its title). One line per problem,
// naming the control by its object name.
//
// Two allowances: a push button's hint is at least 80 pixels wide in Qt's Fusion style whatever its
// text, so its width is judged by its text against its contents rectangle alone; and a disabled
// control may be covered, as the preview window covers its switched-off frames with a panel.
#include <QString>
#include <QStringList>

class QWidget;

namespace velmora::testing {

QStringList unfitTexts(const QWidget& window);

}  // namespace velmora::testing
