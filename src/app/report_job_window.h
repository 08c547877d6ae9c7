#pragma once
// The report job's status window (object name TFormRptCtrl): a caption by job kind, the line
// "Printing report i of n", the status list growing by one line per group, a progress bar and a
// Cancel that stops the job between groups. It runs the job once it is first on screen and closes
// itself through its auto-close timer, so a modal caller resumes when the job is done. (The
// report title is edited in ReportTitleDialog.)

#include <QDialog>
#include <QTimer>
#include <functional>
#include <vector>

#include "library/picked_records.h"
#include "reports/report_job.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tnx {

struct AppContext;

// The groups of a job: as the data browser listed them (each checked again when the job reads
// it), or by record number (the group a test has just stored).
struct ReportGroups {
    std::vector<PickedRecord> listed;
    std::vector<int> byNumber;

    size_t size() const { return listed.size() + byNumber.size(); }
};

class ReportJobWindow : public QDialog, public ReportJobScreen {
    Q_OBJECT
  public:
    static constexpr int kAutoCloseMs = 250;

    ReportJobWindow(AppContext& ctx, const ReportJobFlags& flags, ReportOutput& output,
                    ReportGroups groups, QWidget* parent = nullptr);

    // Shows a loaded record on the setup page; the main window fills it.
    std::function<void(const TestRecord&)> showRecordOnPage;

    // ReportJobScreen
    void report(int64_t done, int64_t total, const std::string& text) override;
    void addStatus(const std::string& line) override;
    void showRecord(const TestRecord& rec) override;

    const std::vector<std::string>& written() const { return written_; }

    QLabel* Label1;
    QListWidget* ListBoxStatus;
    QProgressBar* ProgressJob;
    QPushButton* bbnStop;
    QTimer TimerAutoClose;

  protected:
    void showEvent(QShowEvent* e) override;
    // The window closes by itself when the job is done; until then Escape and the close box ask
    // the job to stop after the group in hand.
    void reject() override;

  private:
    void FormActivate();
    void RunJob();
    void TimerAutoCloseTimer();

    AppContext& ctx_;
    ReportJobFlags flags_;
    ReportOutput& output_;
    ReportGroups groups_;
    std::vector<std::string> written_;
    bool activated_ = false;
    bool finished_ = false;
};

}  // namespace tnx
