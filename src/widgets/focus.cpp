/*
 * Walks the circular focus chain once, starting after the given widget; if no other widget
 * qualifies, the focus stays where it is.
 */
#include <Velmora/widgets/focus.h>

#include <QWidget>

namespace velmora::widgets {

void focusNext(QWidget* from) {
    if (!from) return;
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window())) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace velmora::widgets
