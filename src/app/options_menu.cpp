/*
 * Builds the Options menu items in the constructor and ties each one to a field of the shared
 * ProgramSettings, either directly through toggle or through a click handler. Clicks change the
 * settings at once. PrepareOptionsMenu works the other way: it normalises a few settings and sets
 * every check mark from them, so it has to run before the menu shows. The std::function members
 * let other windows react or supply behaviour; each is tested before it is called, so an unset one
 * is skipped. Report kind, heading colour and export formats follow their own rules rather than a
 * plain toggle.
 */
#include "app/options_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <utility>

#include "app/app_context.h"
#include "core/unit_system.h"
#include "reports/export_formats.h"

namespace tnx {

OptionsMenu::OptionsMenu(QMenu* menu, AppContext& ctx) : QObject(menu), ctx_(ctx) {
    // A reference, not a copy: toggle's lambdas keep pointers into ctx_.Settings, so those
    // settings must outlive the menu's actions.
    ProgramSettings& s = ctx_.Settings;
    // Hints show in the menus' tool tips.
    menu->setToolTipsVisible(true);

    QMenu* windows = menu->addMenu(QStringLiteral("&Auto open/close windows"));
    AutoOpenSummary1 = toggle(windows, "&Summary window", &s.AutoOpenSummary);
    AutoOpenTarget1 = toggle(windows, "&Target window", &s.AutoOpenTarget);

    QMenu* colours = menu->addMenu(QStringLiteral("&Color options"));
    QMenu* heading = colours->addMenu(QStringLiteral("&Heading color"));
    auto* headingGroup = new QActionGroup(this);
    const char* const colourNames[] = {"&Gray", "G&reen", "&Olive", "&Teal", "&Yellow", "&White"};
    // colourNames needs one entry per HeadingColor slot. Item i reports kHeadingColorIndex[i], not
    // i, so the first item sets ColorHeading to 8.
    for (size_t i = 0; i < HeadingColor.size(); ++i) {
        QAction* a = heading->addAction(QString::fromLatin1(colourNames[i]));
        a->setCheckable(true);
        headingGroup->addAction(a);
        const int index = kHeadingColorIndex[i];
        // index is captured by value, so each lambda keeps its own colour index after the loop
        // moves on.
        connect(a, &QAction::triggered, this, [this, index] { HeadingColorClick(index); });
        HeadingColor[i] = a;
    }

    // This item is not a toggle because it has no setting of its own. The click is forwarded to
    // enableExportOnReplayClick, then the mark is re-read through markExportOnReplay, so the mark
    // follows the option rather than the click.
    EnableExportOnReplay1 = menu->addAction(QStringLiteral("&Enable report/data export on replay"));
    EnableExportOnReplay1->setCheckable(true);
    connect(EnableExportOnReplay1, &QAction::triggered, this, [this] {
        if (enableExportOnReplayClick) enableExportOnReplayClick();
        markExportOnReplay();
    });

    QMenu* units = menu->addMenu(QStringLiteral("E&nglish/Metric Units"));
    auto* unitGroup = new QActionGroup(this);
    EnglishUnits1 = units->addAction(QStringLiteral("E&nglish Units"));
    MetricUnits1 = units->addAction(QStringLiteral("&Metric Units"));
    // The exclusive group keeps one unit marked. The handlers pass true for English and false for
    // Metric to UnitsClick.
    for (QAction* a : {EnglishUnits1, MetricUnits1}) {
        a->setCheckable(true);
        unitGroup->addAction(a);
    }
    connect(EnglishUnits1, &QAction::triggered, this, [this] { UnitsClick(true); });
    connect(MetricUnits1, &QAction::triggered, this, [this] { UnitsClick(false); });

    QMenu* printout = menu->addMenu(QStringLiteral("&Printout options"));
    ColorPrinter1 =
        toggle(printout, "&Color printer", &s.ColorPrint, "Check if using a color printer");
    MaximizePreview1 = toggle(printout, "&Maximize preview", &s.PreviewMaximized,
                              "Makes the preview window full screen");
    PreviewAll1 = toggle(printout, "&Preview all printouts", &s.PreviewAll,
                         "Check to preview each selected printout");
    ShowGroupCenter1 = toggle(printout, "Show &group center", &s.ShowGroupCenter,
                              "X marks the shot group's center");
    SolidBulletHoles1 = toggle(printout, "Solid &bullet holes", &s.FillBulletHoles,
                               "Makes bullet holes solid instead of just a ring");
    UseAltFont1 = toggle(printout, "Use &alternate font", &s.UseAltFont,
                         "This font may work better on older printers");

    QMenu* reports = menu->addMenu(QStringLiteral("&Report options"));
    // One of three, with radio marks: the group may be left without a selection for a moment,
    // as our own rule (ReportKindClick) first clears the selected item and then sets another.
    reportKinds_ = new QActionGroup(this);
    reportKinds_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    RawDataReport1 = reports->addAction(QStringLiteral("&Raw data report"));
    StandardReport1 = reports->addAction(QStringLiteral("&Standard report"));
    MultiReportSummary1 = reports->addAction(QStringLiteral("S&tandard with multi-report summary"));
    for (QAction* a : {RawDataReport1, StandardReport1, MultiReportSummary1}) {
        a->setCheckable(true);
        reportKinds_->addAction(a);
        // The action has already flipped its own mark; the rule starts from the state before.
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            // Example: the user clicks the selected StandardReport1. Qt clears its mark, so
            // checked is false; this line sets it back, and ReportKindClick sees it selected and
            // moves the choice to MultiReportSummary1. Clicking an unselected item arrives with
            // checked true, is reset to unchecked, and is then chosen.
            a->setChecked(!checked);
            ReportKindClick(a);
        });
    }

    QMenu* dispersion = menu->addMenu(QStringLiteral("&Dispersion figures"));
    ShowDispersion1 = toggle(dispersion, "In the &summary window", &s.ShowDispersion,
                             "CEP, Rayleigh sigma, figure of merit and angular sizes below the "
                             "summary");
    ShowCepCircles1 = toggle(dispersion, "CEP &circles on the targets", &s.ShowCepCircles,
                             "Circles of CEP 50% and 90% about the group center, on the target "
                             "window and the report");
    DispersionReport1 = toggle(dispersion, "Dispersion page in &reports", &s.DispersionReport,
                               "A page of the figures after the report's summary");
    DispersionSheet1 = toggle(dispersion, "Dispersion sheet in &workbooks", &s.DispersionSheet,
                              "A sheet \"Dispersion\" with the figures as numbers");
    // Only these two items notify dispersionOptionsChanged. The report-page and workbook-sheet
    // items just store their settings through toggle.
    for (QAction* a : {ShowDispersion1, ShowCepCircles1})
        connect(a, &QAction::triggered, this, [this] {
            if (dispersionOptionsChanged) dispersionOptionsChanged();
        });
    // The formats of the export; at least one stays chosen.
    QMenu* formats = menu->addMenu(QStringLiteral("E&xport formats"));
    // The order must match kExportFormats, because markExportFormats marks ExportFormats[i] from
    // kExportFormats[i]. The click handler, however, takes its format from this table.
    const std::pair<ExportFormat, const char*> formatCaptions[] = {
        {ExportFormat::Xls, "Excel &97-2003 workbook (.xls)"},
        {ExportFormat::Xlsx, "E&xcel workbook (.xlsx)"},
        {ExportFormat::Csv, "&CSV files for analysis (.csv)"}};
    for (size_t i = 0; i < ExportFormats.size(); ++i) {
        const ExportFormat format = formatCaptions[i].first;
        QAction* a = formats->addAction(QString::fromLatin1(formatCaptions[i].second));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this,
                [this, format](bool on) { ExportFormatClick(format, on); });
        ExportFormats[i] = a;
    }

    SetLoadLabels1 = menu->addAction(QStringLiteral("&Set Load Labels..."));
    connect(SetLoadLabels1, &QAction::triggered, this, &OptionsMenu::LoadLabelsClick);
    SetReportTitle1 = menu->addAction(QStringLiteral("Set Report &Title..."));
    connect(SetReportTitle1, &QAction::triggered, this, [this] {
        if (reportTitleClick) reportTitleClick();
    });

    // Each item gets a fixed object name so it can be found with QObject::findChild. The export
    // items take names of their own, since they sit in an array.
    const std::pair<QAction*, const char*> names[] = {
        {AutoOpenSummary1, "AutoOpenSummary1"},
        {AutoOpenTarget1, "AutoOpenTarget1"},
        {EnableExportOnReplay1, "EnableExportOnReplay1"},
        {EnglishUnits1, "EnglishUnits1"},
        {MetricUnits1, "MetricUnits1"},
        {ColorPrinter1, "ColorPrinter1"},
        {MaximizePreview1, "MaximizePreview1"},
        {PreviewAll1, "PreviewAll1"},
        {ShowGroupCenter1, "ShowGroupCenter1"},
        {SolidBulletHoles1, "SolidBulletHoles1"},
        {UseAltFont1, "UseAltFont1"},
        {RawDataReport1, "RawDataReport1"},
        {StandardReport1, "StandardReport1"},
        {MultiReportSummary1, "MultiReportSummary1"},
        {ShowDispersion1, "ShowDispersion1"},
        {ShowCepCircles1, "ShowCepCircles1"},
        {DispersionReport1, "DispersionReport1"},
        {DispersionSheet1, "DispersionSheet1"},
        {SetLoadLabels1, "SetLoadLabels1"},
        {SetReportTitle1, "SetReportTitle1"},
        {ExportFormats[0], "ExportXls1"},
        {ExportFormats[1], "ExportXlsx1"},
        {ExportFormats[2], "ExportCsv1"}};
    for (const auto& [action, name] : names) action->setObjectName(QString::fromLatin1(name));
}

// Shows the hint both as a tool tip, visible because of setToolTipsVisible, and as a status tip.
// An item without a hint gets neither.
QAction* OptionsMenu::toggle(QMenu* sub, const char* caption, bool* setting, const char* hint) {
    QAction* a = sub->addAction(QString::fromLatin1(caption));
    a->setCheckable(true);
    if (hint) {
        a->setToolTip(QString::fromLatin1(hint));
        a->setStatusTip(QString::fromLatin1(hint));
    }
    // toggled also fires on setChecked from PrepareOptionsMenu, which writes back the value just
    // read, so setting and mark stay equal.
    connect(a, &QAction::toggled, this, [setting](bool on) { *setting = on; });
    return a;
}

void OptionsMenu::PrepareOptionsMenu() {
    ProgramSettings& s = ctx_.Settings;
    // One report kind, standard first.
    if (s.StandardReport) {
        s.RawDataReport = s.LargeSampleReport = false;
    } else if (s.RawDataReport) {
        s.LargeSampleReport = false;
    } else if (!s.LargeSampleReport) {
        s.StandardReport = true;
    }
    RawDataReport1->setChecked(s.RawDataReport);
    StandardReport1->setChecked(s.StandardReport);
    MultiReportSummary1->setChecked(s.LargeSampleReport);

    // A ColorHeading not found in kHeadingColorIndex, such as 5, leaves every item unmarked. It is
    // then reset to the first entry, its palette colour is stored and listeners are told.
    bool known = false;
    for (size_t i = 0; i < HeadingColor.size(); ++i) {
        const bool on = s.ColorHeading == kHeadingColorIndex[i];
        HeadingColor[i]->setChecked(on);
        known = known || on;
    }
    if (!known) {
        s.ColorHeading = kHeadingColorIndex[0];
        s.HeadingColor = PaletteColor(s.ColorHeading);
        HeadingColor[0]->setChecked(true);
        if (headingColorChanged) headingColorChanged();
    }

    AutoOpenSummary1->setChecked(s.AutoOpenSummary);
    AutoOpenTarget1->setChecked(s.AutoOpenTarget);
    ColorPrinter1->setChecked(s.ColorPrint);
    MaximizePreview1->setChecked(s.PreviewMaximized);
    PreviewAll1->setChecked(s.PreviewAll);
    ShowGroupCenter1->setChecked(s.ShowGroupCenter);
    SolidBulletHoles1->setChecked(s.FillBulletHoles);
    UseAltFont1->setChecked(s.UseAltFont);
    ShowDispersion1->setChecked(s.ShowDispersion);
    ShowCepCircles1->setChecked(s.ShowCepCircles);
    DispersionReport1->setChecked(s.DispersionReport);
    DispersionSheet1->setChecked(s.DispersionSheet);
    EnglishUnits1->setChecked(s.UseEnglishUnits);
    MetricUnits1->setChecked(!s.UseEnglishUnits);
    markExportFormats();

    // The export-on-replay item is enabled only once enableExportOnReplayClick is set, and is read
    // after ReadAutoOptions has run with the program folder.
    ReadAutoOptions(s, ctx_.ProgramFolder);
    EnableExportOnReplay1->setEnabled(static_cast<bool>(enableExportOnReplayClick));
    markExportOnReplay();
    // Hidden without AllowReportTitle; when shown, it stays disabled until reportTitleClick is
    // set.
    SetReportTitle1->setVisible(s.AllowReportTitle);
    SetReportTitle1->setEnabled(static_cast<bool>(reportTitleClick));
}

void OptionsMenu::markExportOnReplay() {
    // The short circuit leaves the mark cleared when no query function is set.
    EnableExportOnReplay1->setChecked(enableExportOnReplayChecked && enableExportOnReplayChecked());
}

void OptionsMenu::ReportKindClick(QAction* item) {
    // The selected item gives way: the standard and raw data reports to the multi-report
    // summary, the multi-report summary to the raw data report.
    QAction* chosen = item;
    // Example: clicking the selected RawDataReport1 chooses MultiReportSummary1. Clicking the
    // selected summary chooses RawDataReport1, and clicking the selected StandardReport1 chooses
    // the summary.
    if (item->isChecked())
        chosen = item == MultiReportSummary1 ? RawDataReport1 : MultiReportSummary1;
    // Every action is set explicitly, so exactly one stays marked. The three settings are then
    // copied from those marks.
    for (QAction* a : reportKinds_->actions()) a->setChecked(a == chosen);
    storeReportKinds();
}

void OptionsMenu::storeReportKinds() {
    ProgramSettings& s = ctx_.Settings;
    s.RawDataReport = RawDataReport1->isChecked();
    s.StandardReport = StandardReport1->isChecked();
    s.LargeSampleReport = MultiReportSummary1->isChecked();
}

void OptionsMenu::ExportFormatClick(ExportFormat format, bool on) {
    // Works on the stored set, not on the marks. Example: only Csv is set and the user clears it.
    // The set comes out empty, the setting is kept, and markExportFormats checks Csv again,
    // undoing the click.
    ExportFormatSet set = ParseExportFormats(ctx_.Settings.ExportFormats);
    set.set(format, on);
    // The last format cannot be cleared: an export with no format would write nothing.
    if (!set.empty()) ctx_.Settings.ExportFormats = ExportFormatsText(set);
    markExportFormats();
}

void OptionsMenu::markExportFormats() {
    const ExportFormatSet set = ParseExportFormats(ctx_.Settings.ExportFormats);
    for (size_t i = 0; i < ExportFormats.size(); ++i)
        ExportFormats[i]->setChecked(set.has(kExportFormats[i]));
}

void OptionsMenu::HeadingColorClick(int index) {
    // Both the index and its palette colour are stored, so readers of either see the same choice.
    ctx_.Settings.ColorHeading = index;
    ctx_.Settings.HeadingColor = PaletteColor(index);
    if (headingColorChanged) headingColorChanged();
}

void OptionsMenu::UnitsClick(bool english) {
    ctx_.Settings.UseEnglishUnits = english;
    // The setting is stored first; AnnounceUnitChange then gets the unit object, the new choice
    // and the prompt.
    AnnounceUnitChange(ctx_.Units, english, ctx_.prompt);
}

void OptionsMenu::LoadLabelsClick() {
    // Without a callback the click does nothing.
    if (showLoadLabels) showLoadLabels();
}

}  // namespace tnx
