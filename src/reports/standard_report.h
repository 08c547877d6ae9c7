#pragma once
// The report of one group (the standard report) and its raw-data variant, each drawn on a canvas
// page after page, and the multi-report summary page.

#include "reports/report_pages.h"

namespace tnx {

// Page 1 holds the header, the test block and the target picture; shot rows follow on the pages
// after it, R to a page, with one more page for the summary when the last page has no room.
PagePlan PlanStandardReport(int shotCount, double pageHeight, double lineHeight);
// Rows fit on page 1 below the test block (ending at y1), then on later pages; one more page when
// the closing block has no room.
PagePlan PlanRawReport(int shotCount, double pageHeight, double lineHeight, double y1);

// Draws every page of the plan (the first on the page the device is on; `newPage` before each
// further one). A group of 0 shots draws nothing, in either kind. Returns the number of pages
// drawn.
int DrawStandardReport(ReportCanvas& canvas, const ReportEnvironment& env, const ReportGroup& group,
                       const NewPage& newPage);
int DrawRawReport(ReportCanvas& canvas, const ReportEnvironment& env, const TestRecord& record,
                  const NewPage& newPage);
// One page, no footer; a list of groups too long for it goes on over further pages (`newPage`
// before each), followed by the statistics. Returns the number of pages drawn.
int DrawSummaryPage(ReportCanvas& canvas, const ReportEnvironment& env, const SummaryInput& in,
                    const NewPage& newPage);

// The target picture of page 1 with the top of its square at `top`.
void DrawTargetPicture(ReportPages& pages, const ReportGroup& group, double top);

}  // namespace tnx
