/*
 * Routes the Load and Save items to whichever panel, gun or load, had its button pressed last,
 * then reads a picked template into that panel or stores the panel as a template. Loading goes
 * through PickAndRead and fills the panel only when a record was Chosen. Saving gives
 * SaveGunTemplate or SaveLoadTemplate a callback that first writes the checked text of certain
 * fields back to the page and then copies the panel into the record.
 */
#include "app/template_commands.h"

#include <QLineEdit>

#include "app/app_context.h"
#include "app/busy_cursor.h"
#include "app/record_picks.h"
#include "app/setup_page.h"
#include "core/text_util.h"
#include "library/template_save.h"

namespace tnx {

void TemplateCommands::pmLoadClick() {
    if (page_.lastTemplatePanel() == SetupPage::TemplatePanel::Gun)
        loadGun();
    else
        loadLoad();
}

void TemplateCommands::pmSaveClick() {
    if (page_.lastTemplatePanel() == SetupPage::TemplatePanel::Gun)
        saveGun();
    else
        saveLoad();
}

void TemplateCommands::loadGun() {
    if (PickAndRead(ctx_, picker_, ctx_.Gun) == BrowseResult::Chosen)
        page_.GunRecordToScreen(ctx_.Gun);
}

void TemplateCommands::loadLoad() {
    if (PickAndRead(ctx_, picker_, ctx_.Load) == BrowseResult::Chosen)
        page_.LoadRecordToScreen(ctx_.Load);
}

void TemplateCommands::saveGun() {
    SetupPage& page = page_;
    SaveGunTemplate(
        ctx_.Files, ctx_.Settings.GunFile, page.fieldText(Parameter::GunName), ctx_.Gun,
        [&](GunRecord& gun) {
            // Rate of fire goes through the table's CheckParameter and its checked text replaces
            // the field before GunRecordFromScreen reads the panel, so the record and the page
            // hold the same value.
            page.setFieldText(
                Parameter::RateOfFire,
                ctx_.Table
                    .CheckParameter(Parameter::RateOfFire, page.fieldText(Parameter::RateOfFire))
                    .text);
            page.GunRecordFromScreen(gun);
        },
        BusyCursor::Switch);
}

void TemplateCommands::saveLoad() {
    SetupPage& page = page_;
    SaveLoadTemplate(
        ctx_.Files, ctx_.Settings.LoadFile, page.fieldText(Parameter::LoadName), ctx_.Load,
        [&](LoadRecord& load) {
            // BullWgt, BC and PowderWgt get the same treatment, each rewritten from CheckParameter
            // before LoadRecordFromScreen copies the panel.
            for (Parameter p : {Parameter::BullWgt, Parameter::BC, Parameter::PowderWgt})
                page.setFieldText(p, ctx_.Table.CheckParameter(p, page.fieldText(p)).text);
            page.LoadRecordFromScreen(load);
        },
        BusyCursor::Switch);
}

}  // namespace tnx
