#include "session/ui.h"

#include "platform/error.h"

namespace velmora::platform {
Ui::~Ui() = default;

QString Ui::choosePdfFile(const QString&, QWidget*) {
    throw Error("there is no printer, and choosing a PDF file needs a person");
}
}  // namespace velmora::platform
