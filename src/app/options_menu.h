#pragma once
// The Options menu (PopupMenuOptions) of the main window: report kind, heading colour, printout
// options, the windows opened with a test, English or metric units, the export formats, the load
// labels, the dispersion figures, and the places of the replay export option and the report
// title, which the report commands fill.
// Every item switches a setting; the settings are written with the others when the program
// closes. The check marks are refreshed from the settings each time the menu opens.

#include <QObject>
#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;

namespace tnx {

struct AppContext;
enum class ExportFormat;

class OptionsMenu : public QObject {
  public:
    OptionsMenu(QMenu* menu, AppContext& ctx);

    // Before the menu shows: check marks from the settings, one report kind, a known colour.
    void PrepareOptionsMenu();

    // The report kind rule: clicking an item that is not selected selects it alone; clicking the
    // selected one clears it and sets the other two in turn, so that the last one set remains.
    void ReportKindClick(QAction* item);
    void HeadingColorClick(int index);
    void UnitsClick(bool english);
    void LoadLabelsClick();
    // An export format checked or cleared; the last one checked stays.
    void ExportFormatClick(ExportFormat format, bool on);

    // The heading colour changed: the testing page and the sample heading redraw.
    std::function<void()> headingColorChanged;
    // A dispersion option changed: the summary and target windows show or drop the figures.
    std::function<void()> dispersionOptionsChanged;
    // The load labels dialog, modal, filled by the main window (returns after the dialog closed).
    std::function<void()> showLoadLabels;
    // Filled by the automatic options: the click of "&Enable report/data export on replay" and
    // whether its check mark shows. Until then the item is shown but not usable.
    std::function<void()> enableExportOnReplayClick;
    std::function<bool()> enableExportOnReplayChecked;
    // Filled by the report jobs: "Set Report &Title..." (shown only with AllowReportTitle).
    std::function<void()> reportTitleClick;

    // Items, named as in the menu's original form.
    QAction* AutoOpenSummary1;
    QAction* AutoOpenTarget1;
    std::array<QAction*, 6> HeadingColor{};  // Gray, Green, Olive, Teal, Yellow, White
    static constexpr std::array<int, 6> kHeadingColorIndex{8, 2, 3, 6, 11, 15};
    QAction* EnableExportOnReplay1;
    QAction* EnglishUnits1;
    QAction* MetricUnits1;
    QAction* ColorPrinter1;
    QAction* MaximizePreview1;
    QAction* PreviewAll1;
    QAction* ShowGroupCenter1;
    QAction* SolidBulletHoles1;
    QAction* UseAltFont1;
    QAction* RawDataReport1;
    QAction* StandardReport1;
    QAction* MultiReportSummary1;
    QAction* ShowDispersion1;
    QAction* ShowCepCircles1;
    QAction* DispersionReport1;
    QAction* DispersionSheet1;
    QAction* SetLoadLabels1;
    QAction* SetReportTitle1;
    std::array<QAction*, 3> ExportFormats{};  // xls, xlsx, csv, as kExportFormats

  private:
    QAction* toggle(QMenu* sub, const char* caption, bool* setting, const char* hint = nullptr);
    void storeReportKinds();
    // The export-on-replay item's check mark, as the option now stands.
    void markExportOnReplay();
    void markExportFormats();

    AppContext& ctx_;
    QActionGroup* reportKinds_;
};

}  // namespace tnx
