#pragma once
// What the preview window shows while a long print runs: a small window beside it saying which
// page of how many is being printed ("正在打印：第 3/12 页"), shown once the print has taken a
// moment, and gone when the print ends. The job's own questions stay in front of it.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/platform/progress.h>

#include <QPointer>
#include <QString>

#include <cstdint>

class QProgressDialog;
class QWidget;

namespace velmora::widgets {

// "正在打印：第 N/M 页", or without a total (style 0) "正在打印：第 N 页".
VELMORA_WIDGETS_EXPORT QString printProgressText(std::int64_t page, std::int64_t pages);

// While it lives, the job's page reports go to a progress window over `owner` (other reports to
// the sink installed before, which keeps windows repainting).
class VELMORA_WIDGETS_EXPORT PrintProgress {
public:
    explicit PrintProgress(QWidget* owner);
    ~PrintProgress();
    PrintProgress(const PrintProgress&) = delete;
    PrintProgress& operator=(const PrintProgress&) = delete;

    // The progress window, once a page was reported (null before).
    QProgressDialog* dialog() const;

private:
    void pageBegun(std::int64_t page, std::int64_t pages);

    QWidget* owner_;
    QPointer<QProgressDialog> dialog_;
    platform::ProgressSink previous_;
};

}  // namespace velmora::widgets
