/*
 * Shows page reports in a progress window while a PrintProgress object lives. The constructor puts
 * its sink before the installed one and the destructor restores that one, so nested objects must
 * end in reverse order. The window is created at the first page report.
 */
#include <Velmora/widgets/print_progress.h>

#include <Velmora/session/print_job.h>

#include <QProgressDialog>

#include <string_view>

namespace velmora::widgets {

namespace {
// A print shorter than this shows no progress window at all.
constexpr int kShowAfterMs = 800;
}  // namespace

QString printProgressText(std::int64_t page, std::int64_t pages) {
    return QStringLiteral("正在打印：") + session::pagesProgressText(page, pages);
}

PrintProgress::PrintProgress(QWidget* owner) : owner_(owner) {
    previous_ = platform::setProgressSink([this](const char* task, std::int64_t done, std::int64_t total) {
        if (std::string_view(task) == session::kPagesProgressTask) pageBegun(done, total);
        // Page reports are handed on too, after they are shown.
        if (previous_) previous_(task, done, total);
    });
}

PrintProgress::~PrintProgress() {
    // The sink holds this object's address, so it must be gone before the object is.
    platform::setProgressSink(std::move(previous_));
    if (dialog_) delete dialog_.data();
}

QProgressDialog* PrintProgress::dialog() const { return dialog_.data(); }

void PrintProgress::pageBegun(std::int64_t page, std::int64_t pages) {
    if (!dialog_) {
        dialog_ = new QProgressDialog(owner_);
        dialog_->setObjectName(QStringLiteral("打印进度"));
        dialog_->setWindowTitle(QStringLiteral("打印"));
        dialog_->setWindowModality(Qt::NonModal);
        // The job stops only at its own prompts: there is nothing to cancel here.
        dialog_->setCancelButton(nullptr);
        dialog_->setMinimumDuration(kShowAfterMs);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
    }
    // Capped at 2^30 to fit an int. Without a total the range is 0 to 0, which Qt shows as a busy
    // bar.
    dialog_->setMaximum(pages > 0 ? int(std::min<std::int64_t>(pages, 1 << 30)) : 0);
    dialog_->setValue(pages > 0 ? int(std::min<std::int64_t>(page, 1 << 30)) : 0);
    dialog_->setLabelText(printProgressText(page, pages));
}

}  // namespace velmora::widgets
