#include "app/template_commands.h"

#include <QLineEdit>

#include "app/app_context.h"
#include "app/busy_cursor.h"
#include "app/main_window.h"
#include "app/setup_page.h"
#include "core/text_util.h"

namespace tnx {

namespace {

// The texts of one panel.
struct PanelTexts {
    const char* tooShort;
    const char* accessError;  // followed by the path
    const char* notSaved;
    const char* errorNo;
    const char* exists;
    const char* saved;
};

const PanelTexts kGunTexts = {
    "The Gun template must have a unique name\r\nof at least two characters in length",
    "Errors trying to access gun file:\r\n",
    "The Gun template is NOT saved!",
    "Error No: 0014",
    "This gun template name already exists!\r\n\r\nDo you want to overwrite existing template?",
    "Gun template saved.\r\n\r\nNo errors reported."};

const PanelTexts kLoadTexts = {
    "The Load template must have a unique name\r\nof at least two characters in length",
    "Errors trying to access load file:\r\n",
    "The Load template is NOT saved!",
    "Error No: 0015",
    "This load template name already exists!\r\n\r\nDo you want to overwrite existing template?",
    "Load template saved.\r\n\r\nNo errors reported."};

// The common steps of both saves; `find`, `store` and `write` are the panel's own.
template <typename Find, typename Store, typename Write>
void saveTemplate(AppContext& ctx, const PanelTexts& t, const std::string& name,
                  const std::string& path, Find find, Store store, Write write) {
    if (CharCount(Trim(name)) < 2) {
        ctx.prompt.warning(t.tooShort);
        return;
    }
    BusyCursor busy;
    ctx.Codes.FileErrorState = 0;
    const bool found = find(path, name);
    if (ctx.Codes.FileErrorState != 0) {
        ctx.prompt.message(
            MessageKind::Error,
            std::string(t.accessError) + path + "\r\n" + t.notSaved + "\r\n" + t.errorNo,
            Buttons::Abort);
        return;
    }
    int target = 0;
    if (found) {
        target = ctx.Codes.LastRecordNo;
        if (ctx.prompt.message(MessageKind::Warning, t.exists, Buttons::YesNo) != Answer::Yes)
            return;
    }
    store();
    ctx.Codes.FileErrorState = 0;
    write(path, target);
    if (ctx.Codes.FileErrorState != 0)
        ctx.prompt.warning("Error reported while saving template.\r\n\r\nError Code: " +
                           std::to_string(ctx.Codes.FileErrorState));
    else
        ctx.prompt.information(t.saved);
}

}  // namespace

void TemplateCommands::pmLoadClick() {
    if (win_.setupPage().lastTemplatePanel() == SetupPage::TemplatePanel::Gun)
        loadGun();
    else
        loadLoad();
}

void TemplateCommands::pmSaveClick() {
    if (win_.setupPage().lastTemplatePanel() == SetupPage::TemplatePanel::Gun)
        saveGun();
    else
        saveLoad();
}

void TemplateCommands::loadGun() {
    if (win_.picker().pickGun(ctx_.Gun) == BrowseResult::Chosen)
        win_.setupPage().GunRecordToScreen(ctx_.Gun);
}

void TemplateCommands::loadLoad() {
    if (win_.picker().pickLoad(ctx_.Load) == BrowseResult::Chosen)
        win_.setupPage().LoadRecordToScreen(ctx_.Load);
}

void TemplateCommands::saveGun() {
    SetupPage& page = win_.setupPage();
    saveTemplate(
        ctx_, kGunTexts, page.fieldText(Parameter::GunName), ctx_.Settings.GunFile,
        [this](const std::string& path, const std::string& name) {
            return ctx_.Files.FindGunRecord(path, name);
        },
        [&] {
            page.setFieldText(
                Parameter::RateOfFire,
                ctx_.Table
                    .CheckParameter(Parameter::RateOfFire, page.fieldText(Parameter::RateOfFire))
                    .text);
            page.GunRecordFromScreen(ctx_.Gun);
        },
        [this](const std::string& path, int target) {
            ctx_.Files.WriteGunRecord(path, target, ctx_.Gun);
        });
}

void TemplateCommands::saveLoad() {
    SetupPage& page = win_.setupPage();
    saveTemplate(
        ctx_, kLoadTexts, page.fieldText(Parameter::LoadName), ctx_.Settings.LoadFile,
        [this](const std::string& path, const std::string& name) {
            return ctx_.Files.FindLoadRecord(path, name);
        },
        [&] {
            for (Parameter p : {Parameter::BullWgt, Parameter::BC, Parameter::PowderWgt})
                page.setFieldText(p, ctx_.Table.CheckParameter(p, page.fieldText(p)).text);
            page.LoadRecordFromScreen(ctx_.Load);
        },
        [this](const std::string& path, int target) {
            ctx_.Files.WriteLoadRecord(path, target, ctx_.Load);
        });
}

}  // namespace tnx
