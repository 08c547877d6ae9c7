/*
 * Runs a report job inside a modal status window. The constructor lays out the caption, status
 * list, progress bar and Cancel button. The first showEvent places the window and queues
 * FormActivate, which runs the job through ReportJob; the job calls back into report, addStatus
 * and showRecord as it goes. When the job returns, the window marks itself finished and the
 * single-shot timer accepts it 250 ms later, ending the caller's exec. Until finished_ is set,
 * Escape and the close box become a Cancel click instead of closing the window.
 */
#include "app/report_job_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/app_context.h"
#include "display/colors.h"

namespace tnx {

ReportJobWindow::ReportJobWindow(AppContext& ctx, const ReportJobFlags& flags, ReportOutput& output,
                                 ReportGroups groups, QWidget* parent)
    : QDialog(parent), ctx_(ctx), flags_(flags), output_(output), groups_(std::move(groups)) {
    setObjectName(QStringLiteral("TFormRptCtrl"));
    // Modal over the main window; not kept above every window, since the output options, the
    // preview and the job's questions open over it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(Qs(ReportJobCaption(flags_)));

    auto* sv = new QVBoxLayout(this);
    sv->setContentsMargins(6, 6, 6, 10);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    sv->addWidget(Label1);
    ListBoxStatus = new QListWidget(this);
    ListBoxStatus->setObjectName(QStringLiteral("ListBoxStatus"));
    sv->addWidget(ListBoxStatus, 1);
    auto* row = new QHBoxLayout;
    ProgressJob = new QProgressBar(this);
    ProgressJob->setObjectName(QStringLiteral("ProgressJob"));
    // A job with no groups still gets a range of 0 to 1, since a 0-to-0 range makes QProgressBar
    // show a busy indicator.
    ProgressJob->setRange(0, std::max<int>(1, int(groups_.size())));
    ProgressJob->setValue(0);
    bbnStop = new QPushButton(QStringLiteral("Cancel"), this);
    bbnStop->setObjectName(QStringLiteral("bbnStop"));
    bbnStop->setAutoDefault(false);
    row->addWidget(ProgressJob, 1);
    row->addWidget(bbnStop);
    sv->addLayout(row);
    // A long job stops before its next group; the group in hand is finished first.
    connect(bbnStop, &QPushButton::clicked, this, [this] {
        requestCancel();
        bbnStop->setEnabled(false);
        Label1->setText(QStringLiteral("Cancelling..."));
    });

    TimerAutoClose.setInterval(kAutoCloseMs);
    TimerAutoClose.setSingleShot(true);
    connect(&TimerAutoClose, &QTimer::timeout, this, &ReportJobWindow::TimerAutoCloseTimer);
    resize(350, 200);
}

void ReportJobWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the guard keeps the placement and the job start to the
    // first show.
    if (activated_) return;
    activated_ = true;
    // Centred on the screen of the window it reports for, then 100 pixels down, clear of it.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        const int x = area.center().x() - width() / 2;
        // Example: an available area 1920 by 1080 at the origin and the 350 by 200 window give x =
        // 960 - 175 = 785 and y = min(540 - 100 + 100, 1079 - 200) = 540. The min keeps the bottom
        // edge on screen and the max below keeps the top-left corner on it.
        const int y = std::min(area.center().y() - height() / 2 + 100, area.bottom() - height());
        move(std::max(area.left(), x), std::max(area.top(), y));
    }
    // The job runs once the window is on screen, so its status shows as it grows.
    QTimer::singleShot(0, this, &ReportJobWindow::FormActivate);
}

void ReportJobWindow::reject() {
    if (finished_) {
        QDialog::reject();
        return;
    }
    // After the first cancel the button is disabled, so further Escapes do nothing until the job
    // ends.
    if (bbnStop->isEnabled()) bbnStop->click();
}

void ReportJobWindow::FormActivate() {
    // With none of the three job flags set no job runs, yet the window still finishes and closes
    // itself.
    if (flags_.PrintRequested || flags_.SaveReports || flags_.ExportData) RunJob();
    finished_ = true;
    bbnStop->setEnabled(false);
    TimerAutoClose.start();
}

void ReportJobWindow::RunJob() {
    ReportJobContext jc{ctx_.Files, ctx_.Codes, ctx_.prompt,        ctx_.Settings,
                        ctx_.Table, ctx_.Units, ctx_.ProgramFolder, ctx_.Settings.TestFile};
    ReportJob job(jc, flags_, output_, *this);
    // When record numbers are given they alone are run, and the listed groups are ignored.
    if (groups_.byNumber.empty())
        job.RunListed(groups_.listed);
    else
        job.Run(groups_.byNumber);
    written_ = job.written();
    ProgressJob->setValue(ProgressJob->maximum());
}

void ReportJobWindow::report(int64_t done, int64_t total, const std::string& text) {
    Label1->setText(Qs(text));
    ProgressJob->setRange(0, std::max<int>(1, int(total)));
    ProgressJob->setValue(int(done));
    // The job runs on the GUI thread, so events are processed here; without this the window would
    // not repaint and a Cancel click would not be seen until the job ended.
    QCoreApplication::processEvents();
}

void ReportJobWindow::addStatus(const std::string& line) {
    ListBoxStatus->addItem(Qs(line));
    ListBoxStatus->scrollToBottom();
    QCoreApplication::processEvents();
}

void ReportJobWindow::showRecord(const TestRecord& rec) {
    if (showRecordOnPage) showRecordOnPage(rec);
}

void ReportJobWindow::TimerAutoCloseTimer() {
    TimerAutoClose.stop();
    accept();
}

}  // namespace tnx
